// Hit testing: exact for rotated and scaled rectangles, filtered by canvas groups, masks,
// raycasters and raycast targets.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "WidgetFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/RectMask2D.h"

namespace widgettest {
namespace {

using engine::CanvasRenderer;
using engine::RaycastResult;

constexpr float kPi = 3.14159265358979323846f;

Node* HitAt(Vector2 p) {
  RaycastResult r;
  return CanvasRenderer::Raycast(p, r) ? r.node.get() : nullptr;
}

class HitTest : public WidgetTest {};

// A 200 × 100 button, scaled 1.2 and turned 30° inside a zoomable, pannable parent. Points a
// fraction of a screen pixel inside and outside each edge, and a point that only the world
// bounding box would hold, are computed here from the geometry itself.
TEST_F(HitTest, RotatedScaledButtonIsExactAtEveryEdgeForZoomAndPan) {
  struct View {
    float zoom;
    Vector2 pan;
  };
  const View views[] = {{1, {0, 0}}, {2, {0, 0}}, {1, {-150, 80}}, {2, {120, -200}}};
  const float w = 200, h = 100, scale = 1.2f, degrees = 30;
  const Vector2 at{50, -30};
  Node* canvas = MakeCanvas("canvas");
  Node* zoom = MakeRect("zoom", canvas, {0, 0}, {1080, 1920});
  Node* button = MakeRect("button", zoom, at, {w, h});
  button->rect().SetLocalRotation(degrees);
  button->rect().SetLocalScale({scale, scale});
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>();

  for (const View& v : views) {
    zoom->rect().SetLocalScale({v.zoom, v.zoom});
    zoom->rect().SetAnchoredPosition(v.pan);
    Frames(1);
    // Button-local point to screen: canvas centre, pan, zoom, then the button's own placement.
    float r = degrees * kPi / 180;
    auto screen = [&](Vector2 local) {
      Vector2 s{local.x * scale, local.y * scale};
      Vector2 turned{s.x * std::cos(r) - s.y * std::sin(r), s.x * std::sin(r) + s.y * std::cos(r)};
      return Vector2{540, 960} + v.pan + (at + turned) * v.zoom;
    };
    float px = 0.25f / (scale * v.zoom);  // a quarter of a screen pixel in local units
    struct Case {
      const char* what;
      Vector2 local;
      bool hit;
    };
    const Case cases[] = {
        {"centre", {0, 0}, true},
        {"inside right edge", {w / 2 - px, 10}, true},
        {"outside right edge", {w / 2 + px, 10}, false},
        {"inside left edge", {-w / 2 + px, -20}, true},
        {"outside left edge", {-w / 2 - px, -20}, false},
        {"inside top edge", {-60, h / 2 - px}, true},
        {"outside top edge", {-60, h / 2 + px}, false},
        {"inside bottom edge", {70, -h / 2 + px}, true},
        {"outside bottom edge", {70, -h / 2 - px}, false},
        {"inside the world bounding box only", {0, h / 2 + 20}, false},
        {"near a corner, inside", {w / 2 - px, h / 2 - px}, true},
        {"near a corner, outside", {w / 2 + px, h / 2 + px}, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << " pan " << v.pan.x << "," << v.pan.y << ": " << c.what);
      EXPECT_EQ(HitAt(screen(c.local)) == button, c.hit);
    }
  }
}

TEST_F(HitTest, TapsReachTheButtonThroughTheEventSystem) {
  Node* canvas = MakeCanvas("canvas");
  Node* zoom = MakeRect("zoom", canvas, {100, 50}, {1080, 1920});
  zoom->rect().SetLocalScale({2, 2});
  Node* node = MakeRect("button", zoom, {0, 0}, {100, 40});
  node->rect().SetLocalRotation(90);  // now 80 px wide and 200 px high on screen
  node->AddComponent<engine::Image>();
  int clicks = 0;
  node->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  Vector2 centre{540 + 100, 960 + 50};
  Tap(centre + Vector2{0, 95});  // inside only because it is turned
  EXPECT_EQ(clicks, 1);
  Tap(centre + Vector2{60, 0});  // inside the unturned rectangle, outside the turned one
  EXPECT_EQ(clicks, 1);
}

// A button above a full-screen background, with groups between the canvas and the button.
TEST_F(HitTest, CanvasGroupsDecideWhetherTapsReachOrPassThrough) {
  struct GroupSettings {
    float alpha;
    bool blocks;
    bool ignoreParents;
  };
  struct Case {
    const char* what;
    std::vector<GroupSettings> groups;  // outermost first
    bool buttonHit;
  };
  const Case cases[] = {
      {"no group", {}, true},
      {"visible group", {{1, true, false}}, true},
      {"invisible group", {{0, true, false}}, false},
      {"group not blocking raycasts", {{1, false, false}}, false},
      {"half-transparent groups", {{0.5f, true, false}, {0.5f, true, false}}, true},
      {"invisible outer group", {{0, true, false}, {1, true, false}}, false},
      {"invisible outer group ignored by the inner one", {{0, true, false}, {1, true, true}}, true},
      {"non-blocking outer group ignored by the inner one", {{1, false, false}, {1, true, true}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* canvas = MakeCanvas("canvas");
    Node* background = MakeImage("background", canvas, {0, 0}, {1080, 1920})->node();
    Node* parent = canvas;
    for (const GroupSettings& g : c.groups) {
      parent = MakeRect("group", parent, {0, 0}, {400, 400});
      auto* group = parent->AddComponent<engine::CanvasGroup>();
      group->SetAlpha(g.alpha);
      group->SetBlocksRaycasts(g.blocks);
      group->SetIgnoreParentGroups(g.ignoreParents);
    }
    Node* button = MakeImage("button", parent, {0, 0}, {100, 100})->node();
    Frames(1);
    EXPECT_EQ(HitAt({540, 960}), c.buttonHit ? button : background);
    Node::Destroy(canvas);
    Frames(1);
  }
}

// A scroll view's viewport (with a RectMask2D) 300 × 200 at the screen centre; a button in the
// content sticks out below it.
TEST_F(HitTest, ButtonOutsideTheViewportIsNotHit) {
  Node* canvas = MakeCanvas("canvas");
  Node* background = MakeImage("background", canvas, {0, 0}, {1080, 1920})->node();
  Node* viewport = MakeRect("viewport", canvas, {0, 0}, {300, 200});
  viewport->AddComponent<engine::RectMask2D>();
  Node* content = MakeRect("content", viewport, {0, 0}, {300, 800});
  Node* button = MakeImage("button", content, {0, -100}, {200, 100})->node();  // y from -150 to -50
  Frames(1);
  struct Case {
    const char* what;
    Vector2 screen;
    Node* expected;
  };
  const Case cases[] = {
      {"the half inside the viewport", {540, 960 - 80}, button},
      {"just inside the viewport's bottom edge", {540, 960 - 99.5f}, button},
      {"just below the viewport", {540, 960 - 100.5f}, background},
      {"the half outside the viewport", {540, 960 - 130}, background},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HitAt(c.screen), c.expected);
  }
  // A second, narrower mask further in: the point has to be inside both.
  Node* inner = MakeRect("inner", content, {-50, -100}, {100, 400});  // x from -100 to 0
  inner->AddComponent<engine::RectMask2D>();
  button->SetParent(inner, true);
  Frames(1);
  EXPECT_EQ(HitAt({540 - 50, 960 - 80}), button);
  EXPECT_EQ(HitAt({540 + 50, 960 - 80}), background);  // inside the viewport, outside the inner mask
}

TEST_F(HitTest, OnlyActiveEnabledRaycastTargetsOnCanvasesWithARaycasterAreHit) {
  struct Case {
    const char* what;
    std::function<void(Node* canvas, Node* button)> change;
    bool hit;
  };
  const Case cases[] = {
      {"as made", [](Node*, Node*) {}, true},
      {"not a raycast target", [](Node*, Node* b) { b->GetComponent<engine::Image>()->SetRaycastTarget(false); }, false},
      {"image disabled", [](Node*, Node* b) { b->GetComponent<engine::Image>()->SetEnabled(false); }, false},
      {"node inactive", [](Node*, Node* b) { b->SetActive(false); }, false},
      {"canvas without a raycaster",
       [](Node* c, Node*) { c->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false); }, false},
      {"fully transparent image", [](Node*, Node* b) { b->GetComponent<engine::Image>()->SetAlpha(0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* canvas = MakeCanvas("canvas");
    Node* button = MakeImage("button", canvas, {0, 0}, {100, 100})->node();
    c.change(canvas, button);
    Frames(1);
    EXPECT_EQ(HitAt({540, 960}) == button, c.hit);
    Node::Destroy(canvas);
    Frames(1);
  }
}

// Raycasts work rectangles out from the parents' once per raycast; they have to agree with
// the rect transforms' own answer for any anchors, pivots, sizes and nesting.
TEST_F(HitTest, RaycastAgreesWithTheRectTransformsOwnContainment) {
  std::uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Node* canvas = MakeCanvas("canvas");
    Node* parent = canvas;
    for (int depth = 0; depth < 3; ++depth) {
      Node* n = MakeRect("level", parent, {next(-100, 100), next(-100, 100)}, {next(-50, 300), next(-50, 300)});
      n->rect().SetAnchors({next(0, 0.5f), next(0, 0.5f)}, {next(0.5f, 1), next(0.5f, 1)});
      n->rect().SetPivot({next(0, 1), next(0, 1)});
      n->rect().SetLocalRotation(next(-40, 40));
      n->rect().SetLocalScale({next(0.5f, 2), next(0.5f, 2)});
      parent = n;
    }
    Node* target = MakeImage("target", parent, {next(-50, 50), next(-50, 50)}, {next(20, 200), next(20, 200)})->node();
    target->rect().SetAnchors({next(0, 0.5f), 0.2f}, {next(0.5f, 1), 0.7f});
    target->rect().SetPivot({next(0, 1), next(0, 1)});
    Frames(1);
    int inside = 0;
    for (int i = 0; i < 200; ++i) {
      // The target's centre first, then points anywhere on the screen.
      Vector2 p = i == 0 ? target->rect().TransformPoint(target->rect().rect().center()) : Vector2{next(0, 1080), next(0, 1920)};
      // Keep away from the edges, where the two ways of rounding may disagree.
      Vector2 local = target->rect().InverseTransformPoint(p);
      engine::Rect r = target->rect().rect();
      float margin = std::min({std::abs(local.x - r.xMin()), std::abs(local.x - r.xMax()), std::abs(local.y - r.yMin()),
                               std::abs(local.y - r.yMax())});
      if (margin < 0.01f) continue;
      bool expected = target->rect().ContainsWorldPoint(p);
      inside += expected;
      EXPECT_EQ(HitAt(p) == target, expected);
    }
    EXPECT_GT(inside, 0);
    Node::Destroy(canvas);
    Frames(1);
  }
}

TEST_F(HitTest, NodeMovedToAnotherParentDuringTheFrameIsHitWhereItIsNow) {
  Node* canvas = MakeCanvas("canvas");
  Node* small = MakeRect("small", canvas, {0, 0}, {100, 100});
  Node* large = MakeRect("large", canvas, {0, 0}, {600, 600});
  Node* item = MakeImage("item", small, {0, 0}, {0, 0})->node();
  item->rect().StretchToParent();
  Frames(1);
  EXPECT_EQ(HitAt({540 + 200, 960}), nullptr);
  item->SetParent(large, false);  // no frame in between
  EXPECT_EQ(HitAt({540 + 200, 960}), item);
}

}  // namespace
}  // namespace widgettest
