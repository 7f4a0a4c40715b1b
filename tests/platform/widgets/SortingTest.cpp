// Drawing order and the target a tap reaches follow the same sorting: overlay above camera
// canvases (cameras by depth), then sorting layer, sorting order, hierarchy; nested canvases
// with overrideSorting sort on their own.

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/RectMask2D.h"

namespace widgettest {
namespace {

using engine::Canvas;
using engine::CanvasRenderer;
using Names = std::vector<std::string>;

// Builds small canvas scenes and checks that the drawing order, the node a tap hits and the list
// handed to a drawing backend agree with the sorting rules. A scene is made with the helpers here,
// then read back through CanvasRenderer, whose last drawn graphic should also be the tapped one.
// The helpers are public because the case lambdas call them through a SortingTest&, which
// protected access would refuse from the derived test classes.
class SortingTest : public WidgetTest {
public:
  // A canvas holding one full-screen image named like the canvas.
  Canvas* Layer(const std::string& name, int order, Node* parent = nullptr) {
    // Without a parent this is a root canvas; with one it is a full-screen rect inside the parent,
    // which gets its canvas and raycaster below.
    Node* n = parent ? MakeRect(name, parent, {0, 0}, {1080, 1920}) : MakeCanvas(name);
    auto* canvas = n->GetComponent<Canvas>();
    if (!canvas) {
      canvas = n->AddComponent<Canvas>();
      n->AddComponent<engine::GraphicRaycaster>();
    }
    canvas->SetSortingOrder(order);
    MakeImage(name + ".image", n, {0, 0}, {1080, 1920});
    return canvas;
  }
  engine::Camera* MakeCamera(const std::string& name, float depth) {
    auto* cam = Node::Create(name)->AddComponent<engine::Camera>();
    cam->SetDepth(depth);
    return cam;
  }
  // A null camera is allowed and is itself a case: the canvas then sorts among the overlays.
  static void OnCamera(Canvas* canvas, engine::Camera* cam) {
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
  }
  static Names DrawNames() {
    Names out;
    for (auto* g : CanvasRenderer::DrawOrder()) out.push_back(g->node()->name());
    return out;
  }
  static std::string TapTarget() {
    engine::RaycastResult r;
    // An empty name stands for a tap that hits nothing; the result's node is read only after a
    // hit.
    return CanvasRenderer::Raycast({540, 960}, r) ? r.node->name() : "";
  }
};

// Each case sets up properties that pull against each other, so that only the rule it names can
// produce the expected order.
TEST_F(SortingTest, SortingDecidesDrawingOrderAndTheTappedTarget) {
  struct Case {
    const char* what;
    std::function<void(SortingTest&)> build;
    Names order;  // first drawn first
  };
  const Case cases[] = {
      {"overlay above camera whatever the order",
       [](SortingTest& t) {
         // The overlay has the far lower sorting order, -100 against 100, and is still drawn last.
         t.Layer("overlay", -100);
         OnCamera(t.Layer("camera", 100), t.MakeCamera("cam", 0));
       },
       {"camera.image", "overlay.image"}},
      {"camera canvas without a camera draws as an overlay",
       [](SortingTest& t) {
         t.Layer("overlay", 1);
         OnCamera(t.Layer("orphan", 2), nullptr);
       },
       {"overlay.image", "orphan.image"}},
      {"cameras by depth",
       [](SortingTest& t) {
         // Depth wins over sorting order: depth 1 with order -5 is drawn after depth 0 with order
         // 5.
         OnCamera(t.Layer("front", -5), t.MakeCamera("cam1", 1));
         OnCamera(t.Layer("back", 5), t.MakeCamera("cam0", 0));
       },
       {"back.image", "front.image"}},
      {"sorting order",
       [](SortingTest& t) {
         // Created in neither ascending nor descending order, so hierarchy order can't give the
         // expected result by chance.
         t.Layer("high", 5);
         t.Layer("low", 1);
         t.Layer("mid", 3);
       },
       {"low.image", "mid.image", "high.image"}},
      {"sorting layer before sorting order",
       [](SortingTest& t) {
         // An added layer ranks after "Default", so the canvas with order -10 is drawn above the
         // one with order 10.
         engine::SortingLayer::Add("UI");
         t.Layer("ui", -10)->SetSortingLayerName("UI");
         t.Layer("default", 10);
       },
       {"default.image", "ui.image"}},
      {"equal sorting: hierarchy order",
       [](SortingTest& t) {
         t.Layer("first", 0);
         t.Layer("second", 0);
       },
       {"first.image", "second.image"}},
      {"nested canvas with override sorting sorts on its own",
       [](SortingTest& t) {
         Canvas* root = t.Layer("root", 0);
         // With the override its order of 10 competes with the root canvases, so it rises above
         // "other" at 5, while "after" stays in the root's own run.
         t.Layer("nested", 10, root->node())->SetOverrideSorting(true);
         MakeImage("after", root->node(), {0, 0}, {1080, 1920});
         t.Layer("other", 5);
       },
       {"root.image", "after", "other.image", "nested.image"}},
      {"nested canvas without override draws within its parent",
       [](SortingTest& t) {
         Canvas* root = t.Layer("root", 0);
         // The order of 10 has no effect without the override: the nested image keeps its place
         // between its siblings and stays below "other".
         t.Layer("nested", 10, root->node());
         MakeImage("after", root->node(), {0, 0}, {1080, 1920});
         t.Layer("other", 5);
       },
       {"root.image", "nested.image", "after", "other.image"}},
      {"sibling order within a canvas, depth first",
       [](SortingTest& t) {
         Node* canvas = t.MakeCanvas("canvas");
         Node* a = MakeImage("a", canvas, {0, 0}, {1080, 1920})->node();
         MakeImage("a.child", a, {0, 0}, {1080, 1920});
         MakeImage("b", canvas, {0, 0}, {1080, 1920});
       },
       {"a", "a.child", "b"}},
      {"moving a sibling first",
       [](SortingTest& t) {
         Node* canvas = t.MakeCanvas("canvas");
         MakeImage("a", canvas, {0, 0}, {1080, 1920});
         // Created second but moved to the front of the sibling list, so it is drawn first and "a"
         // takes the tap.
         MakeImage("b", canvas, {0, 0}, {1080, 1920})->node()->SetAsFirstSibling();
       },
       {"b", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.build(*this);
    Frames(1);
    EXPECT_EQ(DrawNames(), c.order);
    // A tap reaches the target drawn last.
    EXPECT_EQ(TapTarget(), c.order.back());
    // Rebuilds the fixture so that canvases, cameras and sorting layers of one case don't reach
    // the next. SetUp comes last because the test framework runs its own TearDown after the test
    // body.
    TearDown();
    SetUp();
  }
}

TEST_F(SortingTest, ChangingTheOrderChangesTheTappedTargetNextTap) {
  Canvas* a = Layer("a", 1);
  Layer("b", 2);
  int clicksA = 0;
  // The button sits on the image of "a", which "b" covers at first, so the first tap must not
  // count.
  a->node()->Find("a.image")->AddComponent<engine::Button>()->onClick.Add([&] { ++clicksA; });
  Tap({540, 960});
  EXPECT_EQ(clicksA, 0);
  // 3 now beats the 2 of "b"; the next tap must already see the new order.
  a->SetSortingOrder(3);
  Tap({540, 960});
  EXPECT_EQ(clicksA, 1);
}

TEST_F(SortingTest, CameraDrawsOnlyTheLayersInItsCullingMask) {
  auto* cam = MakeCamera("cam", 0);
  Canvas* world = Layer("world", 0);
  OnCamera(world, cam);
  // The layer is set on the canvas's node alone, and that must be enough to decide for the image
  // on its child node.
  world->node()->SetLayer(engine::LayerMask::NameToLayer("ForwardUI"));
  Frames(1);
  EXPECT_EQ(DrawNames(), (Names{"world.image"}));
  // The mask leaves out ForwardUI, which hides the canvas from drawing and from taps alike. The
  // change must show without another frame.
  cam->SetCullingMask(engine::LayerMask::GetMask({"UI", "OutUI"}));
  EXPECT_TRUE(DrawNames().empty());
  EXPECT_EQ(TapTarget(), "");
  cam->SetCullingMask(engine::LayerMask::GetMask({"ForwardUI"}));
  EXPECT_EQ(TapTarget(), "world.image");
}

TEST_F(SortingTest, LayerTableNamesAndCameraTags) {
  EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(engine::LayerMask::LayerToName(engine::LayerMask::NameToLayer("ForwardUI")), "ForwardUI");
  EXPECT_EQ(engine::LayerMask::LayerToName(engine::LayerMask::NameToLayer("OutUI")), "OutUI");
  EXPECT_EQ(engine::LayerMask::NameToLayer("NoSuchLayer"), -1);
  // A mask has one bit per layer number: layers 0 and 5 give 1 + 32 = 33.
  EXPECT_EQ(engine::LayerMask::GetMask({"Default", "UI"}), (1 << 0) | (1 << 5));
  auto* ui = MakeCamera("ui", 1);
  ui->node()->SetTag("uiCamera");
  MakeCamera("other", 0);
  EXPECT_EQ(engine::Camera::FindWithTag("uiCamera"), ui);
  EXPECT_EQ(engine::Camera::FindWithTag("MainCamera"), nullptr);
  // A disabled camera is no longer found by its tag.
  ui->SetEnabled(false);
  EXPECT_EQ(engine::Camera::FindWithTag("uiCamera"), nullptr);
  // Only the built-in layer may be present, so a layer added by another test, such as "UI" above,
  // must not survive into this one.
  EXPECT_EQ(engine::SortingLayer::layers(), (std::vector<std::string>{"Default"}));
}

// What a drawing backend gets: screen corners, final colours, masks and fills.
TEST_F(SortingTest, DrawListCarriesGeometryColourMaskAndFill) {
  Node* canvas = MakeCanvas("canvas");
  canvas->GetComponent<Canvas>()->SetScaleFactor(2);  // 540 × 960 canvas units on the screen
  Node* group = MakeRect("group", canvas, {0, 0}, {540, 960});
  group->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  group->AddComponent<engine::RectMask2D>();
  auto* image = MakeImage("bar", group, {-100, 50}, {100, 40});
  image->SetColor({1, 0.5f, 0.25f, 0.8f});
  image->SetType(engine::ImageType::Filled);
  image->SetFillMethod(engine::FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  Frames(1);
  auto items = CanvasRenderer::CollectDrawList();
  // The group has no graphic of its own, so the bar is the only item. The assertion has to stop
  // the test here, as items[0] is read next.
  ASSERT_EQ(items.size(), 1u);
  const auto& item = items[0];
  // Centre 540 + 2 × -100 = 340, 960 + 2 × 50 = 1060; 200 × 80 pixels.
  EXPECT_EQ(item.corners[0], (Vector2{240, 1020}));
  EXPECT_EQ(item.corners[2], (Vector2{440, 1100}));
  // The group's alpha scales only the image's alpha, to 0.4; green below stays at 0.5.
  EXPECT_FLOAT_EQ(item.color.a, 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(item.color.g, 0.5f);
  ASSERT_TRUE(item.masked);
  EXPECT_EQ(item.maskRect, (engine::Rect{0, 0, 1080, 1920}));
  ASSERT_EQ(item.fillPolygon.size(), 4u);
  EXPECT_EQ(item.fillPolygon[0], (Vector2{240, 1020}));
  // A quarter of the 200 pixel width is 50, so the fill ends at 240 + 50 = 290 over the full
  // height.
  EXPECT_EQ(item.fillPolygon[2], (Vector2{290, 1100}));
  // Outside every mask above, nothing is drawn.
  image->node()->rect().SetAnchoredPosition({1000, 0});
  // 1000 canvas units are 2000 pixels, which puts the bar's left edge at 540 + 2000 - 100 = 2440,
  // far right of the mask's edge at 1080.
  EXPECT_TRUE(CanvasRenderer::CollectDrawList().empty());
}

}  // namespace
}  // namespace widgettest
