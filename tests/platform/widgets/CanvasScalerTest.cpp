// CanvasScaler scale factors for the match modes, and the root canvas mapped onto the screen.

#include <cmath>

#include "WidgetFixture.h"
#include "platform/widgets/CanvasScaler.h"

namespace widgettest {
namespace {

using engine::CanvasScaler;
using engine::ScreenMatchMode;

// Checks scale factors against an independent calculation, then checks what those factors do to a
// laid-out canvas. The mode and screen tables are crossed in two tests: one queries a standalone
// scaler, the other builds a canvas and runs a frame before reading its geometry. The remaining
// tests resize the screen under an existing canvas and nest one canvas inside another.
class CanvasScalerTest : public WidgetTest {};

struct Screen {
  float w, h;
};
struct Mode {
  const char* what;
  ScreenMatchMode mode;
  float match;
};

// The first two screens share the reference's 9:16 shape, so every mode must agree on them
// (720x1280 gives 2/3). The others make the height ratio larger (1080x2340, 540x1200) or the width
// ratio larger (1536x2048), so Expand and Shrink have to pick different sides.
const Screen kScreens[] = {{1080, 1920}, {720, 1280}, {1080, 2340}, {1536, 2048}, {540, 1200}};
const Mode kModes[] = {{"match width", ScreenMatchMode::MatchWidthOrHeight, 0},
                       {"match height", ScreenMatchMode::MatchWidthOrHeight, 1},
                       {"match halfway", ScreenMatchMode::MatchWidthOrHeight, 0.5f},
                       {"expand", ScreenMatchMode::Expand, 0},
                       {"shrink", ScreenMatchMode::Shrink, 0}};

// Width ratio rx and height ratio ry against 1080 × 1920: matching blends them
// geometrically (rx^(1-m) · ry^m), Expand takes the smaller, Shrink the larger.
float expectedScale(const Mode& m, const Screen& s) {
  float rx = s.w / 1080, ry = s.h / 1920;
  switch (m.mode) {
    // A match of 0 or 1 turns one factor into 1 and leaves the other ratio alone. On 1080x2340, rx
    // is 1 and ry 1.21875, so 0.5 gives about 1.104.
    case ScreenMatchMode::MatchWidthOrHeight: return std::pow(rx, 1 - m.match) * std::pow(ry, m.match);
    case ScreenMatchMode::Expand: return std::min(rx, ry);
    case ScreenMatchMode::Shrink: return std::max(rx, ry);
  }
  return 0;
}

TEST_F(CanvasScalerTest, ScaleFactorForEachMatchModeAndScreen) {
  CanvasScaler scaler;
  // expectedScale hard-codes 1080x1920, so the comparisons below hold only while this is the
  // default reference.
  EXPECT_EQ(scaler.referenceResolution(), (Vector2{1080, 1920}));
  for (const Mode& m : kModes) {
    for (const Screen& s : kScreens) {
      SCOPED_TRACE(testing::Message() << m.what << " on " << s.w << "x" << s.h);
      scaler.SetScreenMatchMode(m.mode);
      scaler.SetMatchWidthOrHeight(m.match);
      EXPECT_NEAR(scaler.ComputeScaleFactor({s.w, s.h}), expectedScale(m, s), 1e-5f);
    }
  }
  // Spot checks that do not lean on the formula above.
  scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
  scaler.SetMatchWidthOrHeight(0.5f);
  // The ratios 0.5 and 2 cancel in a geometric blend; an arithmetic mean would give 1.25.
  EXPECT_NEAR(scaler.ComputeScaleFactor({540, 3840}), 1.0f, 1e-5f);  // half as wide, twice as tall
  EXPECT_NEAR(scaler.ComputeScaleFactor({2160, 3840}), 2.0f, 1e-5f);
  scaler.SetUiScaleMode(engine::ScaleMode::ConstantPixelSize);
  scaler.SetScaleFactor(1.5f);
  // In this mode the set factor comes back whatever the screen; scaling by size would give 2/3
  // here.
  EXPECT_EQ(scaler.ComputeScaleFactor({720, 1280}), 1.5f);
}

// The canvas rectangle covers the screen exactly: its corners land on the screen's corners
// and a child pinned to the top-right corner sits there.
TEST_F(CanvasScalerTest, RootCanvasCoversTheScreen) {
  for (const Mode& m : kModes) {
    for (const Screen& s : kScreens) {
      SCOPED_TRACE(testing::Message() << m.what << " on " << s.w << "x" << s.h);
      engine::Device::SetScreenSize(static_cast<int>(s.w), static_cast<int>(s.h));
      Node* canvasNode = MakeCanvas("canvas");
      auto* scaler = canvasNode->AddComponent<CanvasScaler>();
      scaler->SetScreenMatchMode(m.mode);
      scaler->SetMatchWidthOrHeight(m.match);
      Node* corner = MakeRect("corner", canvasNode, {0, 0}, {10, 10});
      // With anchors and pivot both at the top-right and a zero offset, position() is the canvas
      // corner itself, whatever the child's size.
      corner->rect().SetAnchors({1, 1}, {1, 1});
      corner->rect().SetPivot({1, 1});
      Frames(1);
      float scale = expectedScale(m, s);
      auto* canvas = canvasNode->GetComponent<engine::Canvas>();
      EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-5f);
      // Canvas size is in canvas units: Expand on 1536x2048 has scale 1.0667, giving 1440x1920.
      EXPECT_NEAR(canvas->size().x, s.w / scale, 1e-2f);
      EXPECT_NEAR(canvas->size().y, s.h / scale, 1e-2f);
      Vector2 c[4];
      canvasNode->rect().GetWorldCorners(c);
      EXPECT_NEAR(c[0].x, 0, 1e-2f);
      EXPECT_NEAR(c[0].y, 0, 1e-2f);
      EXPECT_NEAR(c[2].x, s.w, 1e-2f);
      EXPECT_NEAR(c[2].y, s.h, 1e-2f);
      Vector2 pinned = corner->rect().position();
      EXPECT_NEAR(pinned.x, s.w, 1e-2f);
      EXPECT_NEAR(pinned.y, s.h, 1e-2f);
      EXPECT_NEAR(corner->rect().lossyScale().x, scale, 1e-5f);
      Node::Destroy(canvasNode);
      Frames(1);
    }
  }
}

TEST_F(CanvasScalerTest, CanvasFollowsAScreenSizeChangeInTheLayoutPass) {
  Node* canvasNode = MakeCanvas("canvas");
  canvasNode->AddComponent<CanvasScaler>()->SetScreenMatchMode(ScreenMatchMode::Expand);
  Frames(1);
  EXPECT_EQ(canvasNode->rect().size(), (Vector2{1080, 1920}));
  engine::Device::SetScreenSize(720, 1920);  // narrower: width decides, scale 2/3
  // Nothing on the canvas is touched after the resize, so this frame alone must bring in the new
  // size.
  Frames(1);
  EXPECT_NEAR(canvasNode->rect().size().x, 1080, 1e-2f);
  EXPECT_NEAR(canvasNode->rect().size().y, 2880, 1e-2f);
}

TEST_F(CanvasScalerTest, NestedCanvasUsesItsRootsMapping) {
  Node* root = MakeCanvas("root");
  root->GetComponent<engine::Canvas>()->SetScaleFactor(2);
  Node* inner = MakeRect("inner", root, {10, 20}, {100, 100});
  auto* nested = inner->AddComponent<engine::Canvas>();
  Frames(1);
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root->GetComponent<engine::Canvas>());
  EXPECT_EQ(nested->scaleFactor(), 2);
  // The offset {10, 20} doubles under the root's factor of 2, measured from the screen centre.
  EXPECT_EQ(inner->rect().position(), (Vector2{540 + 20, 960 + 40}));
  // Size stays in canvas units, so the factor doesn't show here.
  EXPECT_EQ(inner->rect().size(), (Vector2{100, 100}));
}

}  // namespace
}  // namespace widgettest
