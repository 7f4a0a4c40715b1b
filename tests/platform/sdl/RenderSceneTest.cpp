// The renderer on an offscreen software target: images, rotation, 9-slices, fills, masks,
// tint and alpha, camera culling, particles, checked at sampled pixels.

#include <cmath>

#include "RenderFixture.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/RectMask2D.h"

namespace rendertest {
namespace {

using engine::FillMethod;

using engine::ImageType;

// Expected wherever nothing was drawn. It is a Pixel, not a Color like those below, because it is
// compared with samples directly, while the colours also go into SetColor and texture painting and
// pass through ToPixel to be compared.
const Pixel kBlack{0, 0, 0, 255};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kYellow{1, 1, 0, 1};

TEST_F(RenderTest, TexturedImageCoversItsRectangleOnly) {
  Node* canvas = MakeCanvas("canvas");
  Image* image = MakeImage("picture", canvas, {-200, 300}, {400, 300});
  image->SetSprite(ColourSprite(kRed));
  Draw();
  // The canvas centre is the screen centre (540, 960): the image spans x 140..540, y 1110..1410.
  for (Vector2 inside : {Vector2{150, 1120}, Vector2{340, 1260}, Vector2{530, 1400}})
    EXPECT_TRUE(Near(At(inside), ToPixel(kRed))) << inside.x << "," << inside.y << " " << Show(At(inside));
  // Each point lies 10 pixels beyond one of the four edges, in the order left, right, bottom, top,
  // so a failure names the edge that spilled.
  for (Vector2 outside : {Vector2{130, 1260}, Vector2{550, 1260}, Vector2{340, 1100}, Vector2{340, 1420}})
    EXPECT_TRUE(Near(At(outside), kBlack)) << outside.x << "," << outside.y << " " << Show(At(outside));
}

// The expected colour is worked out by hand as source-over blending and compared with the centre
// pixel. For the yellow sprite the tint gives (1, 0.5, 0), the group makes alpha 0.5, and over red
// the result is (1, 0.25, 0), or about (255, 64, 0).
TEST_F(RenderTest, ColourTintAndGroupAlphaBlendOverWhatIsBelow) {
  struct Case {
    Color sprite;  // the texture's colour; alpha 0 means no sprite (a flat colour image)
    Color color;
    float groupAlpha;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {0, 0, 1, 0.5f}, 1},      // white sprite tinted half-transparent blue
      {{1, 1, 0, 1}, {1, 0.5f, 1, 1}, 0.5f},   // yellow sprite, green halved, faded by its group
      {{0, 0, 0, 0}, {0.2f, 0.8f, 0.4f, 1}, 1},  // no sprite: flat colour
      {{0, 0, 0, 0}, {1, 1, 1, 1}, 0},        // faded out entirely
      {{0, 1, 0, 0.5f}, {1, 1, 1, 1}, 1},      // a half-transparent texture
  };
  const Color under{1, 0, 0, 1};
  for (const Case& c : cases) {
    Restart();
    Node* canvas = MakeCanvas("canvas");
    MakeImage("under", canvas, {0, 0}, {600, 600})->SetColor(under);
    // The group holds only the top image. The red one is its sibling, so the group's alpha must
    // leave it at full strength.
    Node* groupNode = MakeRect("group", canvas, {0, 0}, {600, 600});
    groupNode->AddComponent<engine::CanvasGroup>()->SetAlpha(c.groupAlpha);
    Image* top = MakeImage("top", groupNode, {0, 0}, {200, 200});
    if (c.sprite.a > 0) top->SetSprite(ColourSprite(c.sprite));
    top->SetColor(c.color);
    Draw();
    // Without a sprite the image's own colour is the source; with one, texture and tint are
    // multiplied channel by channel, alpha included. The group's alpha then scales only the
    // coverage, not the colour.
    Color src = c.sprite.a > 0 ? engine::Multiply(c.sprite, c.color) : c.color;
    float a = src.a * c.groupAlpha;
    Color expected{src.r * a + under.r * (1 - a), src.g * a + under.g * (1 - a), src.b * a + under.b * (1 - a), 1};
    EXPECT_TRUE(Near(At({540, 960}), ToPixel(expected))) << Show(At({540, 960})) << " wanted " << Show(ToPixel(expected));
    // The top image spans x 440 to 640, so x 740 is inside the group's rectangle but beside its
    // child. It stays plain red, as the group node itself draws nothing.
    EXPECT_TRUE(Near(At({540 + 200, 960}), ToPixel(under)));
  }
}

TEST_F(RenderTest, RotatedImageIsDrawnThroughItsFourCorners) {
  Node* canvas = MakeCanvas("canvas");
  Image* image = MakeImage("turned", canvas, {0, 0}, {600, 200});
  image->SetColor(kGreen);
  image->node()->rect().SetLocalRotation(30);
  Draw();
  const engine::Rect r = image->node()->rect().rect();
  Vector2 center = ScreenOf(image->node(), {0, 0});
  for (Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
                         Vector2{r.xMax(), r.yMin()}}) {
    Vector2 screen = ScreenOf(image->node(), corner);
    Vector2 towardCentre = (center - screen) / Vector2::Distance(center, screen);
    // Six pixels along the diagonal is less far from the edges than it seems: with half sizes 300
    // and 100 the sample is only about 1.9 pixels from the long edge. A smaller step would land in
    // the anti-aliased rim.
    Vector2 inside = screen + towardCentre * 6, outside = screen - towardCentre * 6;
    EXPECT_TRUE(Near(At(inside), ToPixel(kGreen))) << "inside corner " << corner.x << "," << corner.y;
    EXPECT_TRUE(Near(At(outside), kBlack)) << "outside corner " << corner.x << "," << corner.y;
  }
  // Where the unrotated rectangle's corners were there is nothing.
  EXPECT_TRUE(Near(At({540 + 290, 960 - 90}), kBlack));
  // These two corners also fix the direction of the turn. Undoing an anticlockwise 30 degrees
  // takes the offset (290, -90) to about (206, -223), beyond the half height of 100; had the image
  // turned clockwise, the same point would be at about (296, 67), still inside it.
  EXPECT_TRUE(Near(At({540 - 290, 960 + 90}), kBlack));
}

TEST_F(RenderTest, LargePictureTurnedIsDrawnWhole) {
  // Large on the target and in the texture: triangles SDL's software filler cannot take whole.
  Image* picture = MakeImage("picture", MakeCanvas("canvas"), {0, 0}, {900, 900});
  picture->SetSprite(WholeSprite(MakeTexture(1024, 1024, [](int, int) { return kBlue; })));
  picture->node()->rect().SetLocalRotation(10);
  Draw();
  const engine::Rect r = picture->node()->rect().rect();
  // Whichever diagonal splits the quad into two triangles, at least one of these samples lies well
  // inside each half, so losing either triangle fails the test.
  for (Vector2 local : {Vector2{r.xMin() + 8, r.yMin() + 8}, Vector2{r.xMax() - 8, r.yMax() - 8}, Vector2{0, 0},
                        Vector2{r.xMin() + 8, r.yMax() - 8}, Vector2{r.xMax() - 8, 0}})
    EXPECT_TRUE(Near(At(ScreenOf(picture->node(), local)), ToPixel(kBlue))) << local.x << "," << local.y;
  EXPECT_TRUE(Near(At(ScreenOf(picture->node(), {r.xMax() + 8, 0})), kBlack));
}

TEST_F(RenderTest, MirroredImageShowsItsTextureTheOtherWayRound) {
  // Left half red, right half blue; top half bright, bottom half dark.
  auto sprite = WholeSprite(MakeTexture(8, 8, [](int x, int y) {
    // The four quarters get four different colours, so a flip along one axis cannot be mistaken
    // for a flip along the other or for both.
    float k = y < 4 ? 1.0f : 0.4f;
    return x < 4 ? Color{k, 0, 0, 1} : Color{0, 0, k, 1};
  }));
  for (Vector2 scale : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{-1, -1}}) {
    // The sprite is made once before the loop and used in every pass; only the world and the frame
    // are new.
    Restart();
    Image* image = MakeImage("picture", MakeCanvas("canvas"), {0, 0}, {400, 400});
    image->SetSprite(sprite);
    image->node()->rect().SetLocalScale(scale);
    Draw();
    // Screen left/right and top/bottom of the drawn picture.
    Pixel topLeft = At({540 - 100, 960 + 100}), bottomRight = At({540 + 100, 960 - 100});
    // A negative x scale swaps red and blue, a negative y scale swaps bright and dark. For (-1, 1)
    // the top left is bright blue and the bottom right dark red, at 0.4 or 102 of 255.
    bool redLeft = scale.x > 0, brightTop = scale.y > 0;
    EXPECT_TRUE(Near(topLeft, ToPixel(redLeft ? Color{brightTop ? 1.0f : 0.4f, 0, 0, 1}
                                              : Color{0, 0, brightTop ? 1.0f : 0.4f, 1})))
        << scale.x << "," << scale.y << " " << Show(topLeft);
    EXPECT_TRUE(Near(bottomRight, ToPixel(redLeft ? Color{0, 0, brightTop ? 0.4f : 1.0f, 1}
                                                  : Color{brightTop ? 0.4f : 1.0f, 0, 0, 1})))
        << scale.x << "," << scale.y << " " << Show(bottomRight);
  }
}

// A 30 × 30 sprite with a 10-pixel blue frame around a yellow middle.
std::shared_ptr<engine::Sprite> FramedSprite() {
  auto sprite = WholeSprite(MakeTexture(30, 30, [](int x, int y) {
    bool frame = x < 10 || y < 10 || x >= 20 || y >= 20;
    return frame ? kBlue : kYellow;
  }));
  // The borders match the painted frame exactly, so the slice cuts fall on the change of colour
  // and the middle piece is pure yellow. If the painted width changes, these must change with it.
  sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = 10;
  return sprite;
}

TEST_F(RenderTest, SlicedPanelKeepsItsBordersWhileSimpleStretchesThem) {
  struct Case {
    ImageType type;
    bool fillCenter;
    float inset;  // from the panel's left edge, at mid height
    Pixel expected;
  };
  // The panel is 600 wide and the sprite 30, so a simple image is stretched 20 times across and
  // its 10-pixel frame becomes 200 wide: inset 150 is still blue. Sliced, the frame ends at 10, so
  // inset 15 is already yellow. Without the centre, inset 300 shows the background.
  const Case cases[] = {
      {ImageType::Sliced, true, 5, ToPixel(kBlue)},    {ImageType::Sliced, true, 15, ToPixel(kYellow)},
      {ImageType::Sliced, true, 300, ToPixel(kYellow)}, {ImageType::Sliced, false, 300, kBlack},
      {ImageType::Sliced, false, 5, ToPixel(kBlue)},    {ImageType::Simple, true, 150, ToPixel(kBlue)},
      {ImageType::Simple, true, 300, ToPixel(kYellow)},
  };
  for (const Case& c : cases) {
    Restart();
    Image* panel = MakeImage("panel", MakeCanvas("canvas"), {0, 0}, {600, 300});
    panel->SetSprite(FramedSprite());
    panel->SetType(c.type);
    panel->SetFillCenter(c.fillCenter);
    Draw();
    // The left edge is at 540 - 300 = 240. Mid height falls in the sprite's middle rows, so only
    // the left and right borders affect this sample.
    EXPECT_TRUE(Near(At({240 + c.inset, 960}), c.expected))
        << "type " << static_cast<int>(c.type) << " inset " << c.inset << " got " << Show(At({240 + c.inset, 960}));
    // The frame at the top and bottom stays 10 pixels thick when sliced.
    if (c.type == ImageType::Sliced) {
      // The panel spans y 810 to 1110. These samples hold with the centre left out too, since that
      // drops only the middle piece.
      EXPECT_TRUE(Near(At({540, 810 + 5}), ToPixel(kBlue)));
      EXPECT_TRUE(Near(At({540, 1110 - 5}), ToPixel(kBlue)));
    }
  }
}

TEST_F(RenderTest, StretchedTranslucentPiecesFollowTheirTintSizeAndAreLetGo) {
  Image* panel = MakeImage("panel", MakeCanvas("canvas"), {0, 0}, {600, 300});
  panel->SetSprite(FramedSprite());
  panel->SetType(ImageType::Sliced);
  // The steps run on one panel in one world, without a restart, so anything kept from an earlier
  // draw is put to the test: first the same values twice, then a new tint at the same width, then
  // a new width at the same tint.
  struct Step {
    Color tint;
    float width;
  };
  // Over black: the yellow middle times the tint and its alpha; the blue frame stays 10 thick.
  for (const Step& s : {Step{{1, 0.5f, 0.5f, 0.8f}, 600}, Step{{1, 0.5f, 0.5f, 0.8f}, 600}, Step{{0.5f, 1, 1, 0.6f}, 600},
                        Step{{0.5f, 1, 1, 0.6f}, 400}}) {
    panel->SetColor(s.tint);
    panel->node()->rect().SetSizeDelta({s.width, 300});
    Draw();
    // Yellow has no blue, so the tint's blue cannot show here. The second tint gives (0.5 × 0.6, 1
    // × 0.6, 0) = (0.3, 0.6, 0), while the frame shows blue 0.6.
    const Color middle{s.tint.r * s.tint.a, s.tint.g * s.tint.a, 0, 1};
    EXPECT_TRUE(Near(At({540, 960}), ToPixel(middle))) << Show(At({540, 960}));
    // At width 600 the left edge is 240 and at 400 it is 340. In the last step the black sample at
    // 335 would catch the wider panel still being drawn.
    const float left = 540 - s.width / 2;
    EXPECT_TRUE(Near(At({left + 5, 960}), ToPixel(Color{0, 0, s.tint.b * s.tint.a, 1}))) << Show(At({left + 5, 960}));
    EXPECT_TRUE(Near(At({left + 15, 960}), ToPixel(middle)));
    EXPECT_TRUE(Near(At({left - 5, 960}), kBlack));
  }
  // The count must be above zero first, or the zero checked at the end would prove nothing.
  EXPECT_GT(Frame().renderer().preparedPieces(), 0u);
  panel->node()->SetActive(false);
  // Two frames pass with the panel hidden before the count is read, so pieces may outlast the
  // first of them but not the second.
  Draw();
  Draw();
  EXPECT_EQ(Frame().renderer().preparedPieces(), 0u);
}

TEST_F(RenderTest, FilledImageCoversOnlyItsFilledPart) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    bool textured;
  };
  const Case cases[] = {
      {FillMethod::Radial360, 0, 0.5f, true, true},   {FillMethod::Radial360, 2, 0.3f, false, false},
      {FillMethod::Radial360, 1, 0.8f, true, true},   {FillMethod::Horizontal, 1, 0.25f, true, true},
      {FillMethod::Vertical, 0, 0.6f, true, false},
      // A complete fill is the whole sprite (drawn as one quad).
      {FillMethod::Radial360, 0, 1.0f, true, true},   {FillMethod::Horizontal, 0, 1.0f, true, false},
  };
  for (const Case& c : cases) {
    Restart();
    Image* ring = MakeImage("ring", MakeCanvas("canvas"), {0, 0}, {400, 400});
    if (c.textured) ring->SetSprite(ColourSprite(kYellow));
    // The yellow comes from the texture under a white tint or from the tint alone, so both ways of
    // drawing share one expected colour.
    ring->SetColor(c.textured ? Color::White() : kYellow);
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(c.method);
    ring->SetFillOrigin(c.origin);
    ring->SetFillAmount(c.amount);
    ring->SetFillClockwise(c.clockwise);
    Draw();
    int drawn = 0, checked = 0;
    for (float x = -190; x <= 190; x += 20) {
      for (float y = -190; y <= 190; y += 20) {
        Vector2 p{x, y};
        // FillContains supplies the expectation, which ties the drawn shape to the image's own
        // geometry query: changing the fill rule in one place only makes them disagree here.
        bool in = ring->FillContains(p);
        // Points near the edge of the filled part are left out: anti-aliasing decides them.
        bool clear = true;
        // A point counts only if its four neighbours 4 pixels away agree with it. The outermost
        // points, at 190, reach 194 and stay within the half size of 200, so a complete fill
        // leaves none out.
        for (Vector2 d : {Vector2{4, 0}, Vector2{-4, 0}, Vector2{0, 4}, Vector2{0, -4}})
          clear = clear && ring->FillContains(p + d) == in;
        if (!clear) continue;
        ++checked;
        drawn += in;
        Pixel got = At(ScreenOf(ring->node(), p));
        EXPECT_TRUE(Near(got, in ? ToPixel(kYellow) : kBlack))
            << "method " << static_cast<int>(c.method) << " at " << x << "," << y << " filled " << in << " got "
            << Show(got);
      }
    }
    // These counts keep the loop from passing emptily: some checked points must be filled, and a
    // partial fill must also have unfilled ones.
    EXPECT_GT(drawn, 0);
    if (c.amount < 1)
      EXPECT_LT(drawn, checked);
    else
      EXPECT_EQ(drawn, checked);
  }
}

TEST_F(RenderTest, MaskClipsItsChildrenToItsRectangle) {
  struct Case {
    float rotation;  // of the child: turned children are drawn as triangles, not blits
    bool textured;
  };
  for (Case c : {Case{0, false}, Case{0, true}, Case{10, false}, Case{10, true}}) {
    Restart();
    Node* canvas = MakeCanvas("canvas");
    Node* viewport = MakeRect("viewport", canvas, {0, 0}, {300, 300});
    viewport->AddComponent<engine::RectMask2D>();
    // The child spans x 290 to 990 and y 710 to 1410, more than the mask's 390 to 690 and 810 to
    // 1110 on every side, so it covers the whole mask even when turned by 10 degrees.
    Image* content = MakeImage("content", viewport, {100, 100}, {700, 700});
    if (c.textured) content->SetSprite(ColourSprite(kGreen));
    content->SetColor(c.textured ? Color::White() : kGreen);
    content->node()->rect().SetLocalRotation(c.rotation);
    // Its parent is the canvas, not the viewport, which puts it outside the mask's reach.
    Image* outsideMask = MakeImage("free", canvas, {-400, 0}, {100, 100});
    outsideMask->SetColor(kBlue);
    Draw();
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " textured " << c.textured);
    EXPECT_TRUE(Near(At({540, 960}), ToPixel(kGreen)));
    EXPECT_TRUE(Near(At({540 + 145, 960 + 145}), ToPixel(kGreen)));
    // The child reaches past x 940 and y 1360; the mask stops it at 690 and 1110.
    EXPECT_TRUE(Near(At({540 + 155, 960}), kBlack));
    // This point and the next lie within the child's own area, turned or not, so black here can
    // only come from clipping.
    EXPECT_TRUE(Near(At({540, 960 + 155}), kBlack));
    EXPECT_TRUE(Near(At({540 + 300, 960 + 300}), kBlack));
    // What is not under the mask is not clipped by it.
    EXPECT_TRUE(Near(At({540 - 400, 960}), ToPixel(kBlue)));
  }
}

TEST_F(RenderTest, CameraDrawsOnlyCanvasesOnLayersItSees) {
  for (bool sees : {true, false}) {
    Restart();
    Node* cameraNode = Node::Create("Main Camera");
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    Node* canvas = MakeCanvas("canvas");
    canvas->SetLayer(5);
    auto* c = canvas->GetComponent<engine::Canvas>();
    c->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(camera);
    // Bit n of the mask stands for layer n: 1 << 5 includes the canvas and its image, 1 << 3
    // leaves out both.
    camera->SetCullingMask(sees ? (1 << 5) : (1 << 3));
    Image* image = MakeImage("picture", canvas, {0, 0}, {200, 200});
    image->SetColor(kRed);
    image->node()->SetLayer(5);
    Draw();
    EXPECT_TRUE(Near(At({540, 960}), sees ? ToPixel(kRed) : kBlack)) << "camera sees the layer: " << sees;
  }
}

TEST_F(RenderTest, CameraLeavesOutNodesOnLayersItDoesNotSee) {
  auto* camera = Node::Create("Main Camera")->AddComponent<engine::Camera>();
  // The canvas is on a layer the camera sees, so an item missing from the picture was left out for
  // its own layer and not with its canvas.
  camera->SetCullingMask((1 << 0) | (1 << 5));
  Node* canvas = MakeCanvas("canvas");
  canvas->SetLayer(5);
  auto* c = canvas->GetComponent<engine::Canvas>();
  c->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  c->SetWorldCamera(camera);
  struct Case {
    float x;
    int layer;
    bool drawn;
  };
  // The items are 100 wide and 300 apart, so each sampled centre depends on one item alone. Layers
  // 0 and 5 are in the mask, layer 3 is not.
  const Case cases[] = {{-300, 0, true}, {0, 5, true}, {300, 3, false}};
  for (const Case& k : cases) {
    Image* image = MakeImage("item", canvas, {k.x, 0}, {100, 100});
    image->SetColor(kRed);
    image->node()->SetLayer(k.layer);
  }
  Draw();
  for (const Case& k : cases)
    EXPECT_TRUE(Near(At({540 + k.x, 960}), k.drawn ? ToPixel(kRed) : kBlack)) << "layer " << k.layer;
}

TEST_F(RenderTest, CameraClearingToSolidColourFillsTheBackground) {
  auto* camera = Node::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  // The background's alpha is 0, yet its colour must fill the frame at full strength, as (51, 102,
  // 153).
  camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 0});
  Draw();
  EXPECT_TRUE(Near(At({10, 10}), ToPixel({0.2f, 0.4f, 0.6f, 1})));
}

TEST_F(RenderTest, ParticlesAreDrawnWhereTheyAre) {
  Node* canvas = MakeCanvas("canvas");
  auto* emitter = MakeRect("fx", canvas, {0, 0}, {10, 10})->AddComponent<engine::ParticleEmitter>();
  emitter->playOnAwake = false;
  // With no steady emission, the particles come from the burst alone.
  emitter->emissionRate = 0;
  emitter->bursts = {engine::ParticleBurst{0, 3, 1, 0.01f}};
  emitter->startSpeed = {300};
  emitter->startSize = {24};
  // Particles keep their full colour as they age, so one expected value fits them all.
  emitter->fadeOut = false;
  emitter->startColor = kGreen;
  emitter->Play();
  emitter->Simulate(0.05f);
  // At speed 300, half a second carries a particle about 150 units, well past the 60 asked for
  // below. With a size of 24 it then no longer touches the centre.
  emitter->Simulate(0.5f);
  ASSERT_GT(emitter->particleCount(), 0u);
  Draw();
  // Positions are read after Draw because Draw runs a frame of updates before rendering; positions
  // taken earlier could lag behind the picture.
  engine::Affine2D toWorld = emitter->ParticleToWorld();
  for (const engine::Particle& p : emitter->particles()) {
    Vector2 at = toWorld.Apply(p.position);
    ASSERT_GT(Vector2::Distance(at, {540, 960}), 60.0f);
    EXPECT_TRUE(Near(At(at), ToPixel(kGreen))) << at.x << "," << at.y << " " << Show(At(at));
  }
  EXPECT_TRUE(Near(At({540, 960}), kBlack)) << Show(At({540, 960}));  // they have all left the centre
}

TEST_F(RenderTest, SmallerTargetShowsTheWholeScreenScaled) {
  Image* image = MakeImage("corner", MakeCanvas("canvas"), {-440, -860}, {200, 200});  // screen x 0..200, y 0..200
  image->SetColor(kRed);
  // The frame has to be set before Draw, since Frame() makes one of the default size only when
  // there is none.
  frame_ = std::make_unique<engine::OffscreenFrame>(540, 960);
  Draw();
  // Samples are now in pixels of the target, at half the screen's scale: the 200-pixel square ends
  // at 100, so 95 is red and 105 is black. Drawn unscaled, 105 would still be red.
  EXPECT_TRUE(Near(At({50, 50}), ToPixel(kRed)));
  EXPECT_TRUE(Near(At({95, 95}), ToPixel(kRed)));
  EXPECT_TRUE(Near(At({105, 105}), kBlack));
}

}  // namespace
}  // namespace rendertest
