// Filled images: the covered part for a fill amount, for bars and radial sweeps; aspect.

#include <cmath>

#include "WidgetFixture.h"

namespace widgettest {
namespace {

using engine::FillMethod;
using engine::Image;
using engine::ImageType;

// Checks how much of a filled image is covered, which points the fill contains, and where a sprite
// is drawn when its aspect is kept. Expected areas for radial fills come from a separate geometric
// formula worked out on a square, so the image's own arithmetic is compared with an independent
// result. The fixture builds a filled image on its own canvas; the tests then set method, origin,
// direction and amount, and read the result back straight away. The aspect test uses an ordinary
// image with a sprite instead.
constexpr float kPi = 3.14159265358979323846f;

// The share of a square swept from an edge's midpoint direction through `degrees`: each
// eighth of a turn covers an eighth of the square; within one, a sweep leaving an edge's
// midpoint covers tan(φ)/8 and one leaving a corner (1 - tan(45° - φ))/8.
float sweptShare(float degrees) {
  // k counts the whole eighths already swept. For 72°, k is 1 and phi is 27°, so the share is 1/8
  // + (1 - tan 18°)/8, about 0.209.
  int k = static_cast<int>(std::floor(degrees / 45));
  // A full turn or more is capped here; past 360° the formula below would go on adding area beyond
  // 1.
  if (k >= 8) return 1;
  float phi = (degrees - 45.0f * static_cast<float>(k)) * kPi / 180;
  // Even eighths start at an edge's midpoint and odd ones at a corner, so the uncovered triangle
  // is subtracted in the odd case. Both forms give 0 at phi = 0 and 1/8 at 45°, so the share has
  // no jump between eighths.
  float partial = k % 2 == 0 ? std::tan(phi) / 8 : (1 - std::tan(kPi / 4 - phi)) / 8;
  return static_cast<float>(k) / 8 + partial;
}

class ImageFillTest : public WidgetTest {
protected:
  // Each call makes a new canvas as well, so a caller that loops has to destroy the image's parent
  // and not just the image.
  Image* MakeFilled(Vector2 size) {
    Image* image = MakeImage("fill", MakeCanvas("canvas"), {0, 0}, size);
    image->SetType(ImageType::Filled);
    return image;
  }
};

TEST_F(ImageFillTest, FillAmountGivesTheCoveredArea) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float share;
  };
  // The radial rows differ in origin and direction, yet their expected share depends on the amount
  // alone: a sweep starts at an edge's midpoint, and a square looks the same from any of them,
  // either way round. An amount of 0.125 is 45°, which ends exactly in a corner and covers an
  // exact eighth.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f},  {FillMethod::Horizontal, 1, true, 0.75f, 0.75f},
      {FillMethod::Vertical, 0, true, 0.1f, 0.1f},    {FillMethod::Vertical, 1, true, 1, 1},
      {FillMethod::Horizontal, 0, true, 0, 0},        {FillMethod::Radial360, 2, true, 0.125f, 0.125f},
      {FillMethod::Radial360, 0, true, 1.0f / 16, sweptShare(22.5f)},
      {FillMethod::Radial360, 1, false, 0.1f, sweptShare(36)},
      {FillMethod::Radial360, 3, true, 0.2f, sweptShare(72)},
      {FillMethod::Radial360, 2, false, 0.55f, sweptShare(198)},
      {FillMethod::Radial360, 0, true, 0.9f, sweptShare(324)},
      {FillMethod::Radial360, 2, true, 0, 0},
  };
  // A square and a stretched rectangle: the share of the area is the same.
  for (Vector2 size : {Vector2{100, 100}, Vector2{300, 120}}) {
    // Stretching a square scales the swept part and the whole by the same factor. The shares
    // therefore hold for 300 × 120 only if the sweep is stretched with the rectangle; true angles
    // measured in the rectangle would give other areas.
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
                                      << " size " << size.x << "x" << size.y);
      Image* image = MakeFilled(size);
      image->SetFillMethod(c.method);
      image->SetFillOrigin(c.origin);
      image->SetFillClockwise(c.clockwise);
      image->SetFillAmount(c.amount);
      EXPECT_NEAR(image->FilledArea(), c.share * size.x * size.y, 1e-2f);
      // Removes the canvas that MakeFilled built for this case, and lets a frame pass before the
      // next one is built.
      Node::Destroy(image->node()->parent());
      Frames(1);
    }
  }
}

TEST_F(ImageFillTest, FillContainsTheSweptPointsOnly) {
  Image* image = MakeFilled({200, 200});  // local square from -100 to 100
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 point;
    bool inside;
  };
  // A quarter bar on this 200-wide square covers 50 units: from the left it ends at x = -50, so
  // -60 is inside and -40 is not. Origin 0 of a vertical bar is the bottom and 1 the top, so the
  // same point (0, -10) flips between the two.
  const Case cases[] = {
      {"bar from the left, within", FillMethod::Horizontal, 0, true, 0.25f, {-60, 0}, true},
      {"bar from the left, beyond", FillMethod::Horizontal, 0, true, 0.25f, {-40, 0}, false},
      {"bar from the right", FillMethod::Horizontal, 1, true, 0.25f, {80, 90}, true},
      {"bar from the top, beyond", FillMethod::Vertical, 1, true, 0.5f, {0, -10}, false},
      {"bar from the bottom", FillMethod::Vertical, 0, true, 0.5f, {0, -10}, true},
      // 108° clockwise from twelve o'clock: past three o'clock, short of half past four.
      {"clockwise, top right", FillMethod::Radial360, 2, true, 0.3f, {50, 50}, true},
      {"clockwise, just past three", FillMethod::Radial360, 2, true, 0.3f, {80, -10}, true},
      {"clockwise, bottom right", FillMethod::Radial360, 2, true, 0.3f, {50, -50}, false},
      {"clockwise, top left", FillMethod::Radial360, 2, true, 0.3f, {-50, 50}, false},
      {"anticlockwise, top left", FillMethod::Radial360, 2, false, 0.3f, {-50, 50}, true},
      {"anticlockwise, top right", FillMethod::Radial360, 2, false, 0.3f, {50, 50}, false},
      {"from the bottom, three quarters", FillMethod::Radial360, 0, true, 0.75f, {-50, 50}, true},
      {"from the bottom, three quarters, last quarter", FillMethod::Radial360, 0, true, 0.75f, {50, -50}, false},
      {"outside the rectangle", FillMethod::Radial360, 0, true, 1, {120, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One image serves the whole table, so all four settings are written again for each case and
    // nothing carries over from the one before.
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    EXPECT_EQ(image->FillContains(c.point), c.inside);
  }
}

TEST_F(ImageFillTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->rect = {0, 0, 200, 100};
  Image* image = MakeImage("pic", MakeCanvas("canvas"), {0, 0}, {100, 100});
  image->SetSprite(sprite);
  EXPECT_EQ(image->DrawRect(), (engine::Rect{-50, -50, 100, 100}));
  image->SetPreserveAspect(true);
  // The sprite is 2:1, so the 100-wide square limits the width: 100 × 50, centred, which puts the
  // lower edge at -25.
  EXPECT_EQ(image->DrawRect(), (engine::Rect{-50, -25, 100, 50}));
  image->node()->rect().SetSizeDelta({300, 100});
  // At 300 × 100 the rectangle is wider than the sprite's 2:1, so now the height is the limit: 200
  // × 100, with 50 units left free on either side.
  EXPECT_EQ(image->DrawRect(), (engine::Rect{-100, -50, 200, 100}));
  image->SetNativeSize();
  // The node's own rectangle changes here, from 300 × 100 to the sprite's 200 × 100; the aspect
  // steps before it altered just the drawn part.
  EXPECT_EQ(image->node()->rect().size(), (Vector2{200, 100}));
  EXPECT_EQ(image->preferredWidth(), 200);
}

}  // namespace
}  // namespace widgettest
