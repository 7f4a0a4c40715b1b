// A tap's raycast through 500 raycast targets: a scaled canvas holding a scroll-view-like
// panel with a grid of 500 buttons (an image each, every fifth one turned), under a canvas
// group and a mask. The raycast walks the targets in reverse drawing order and tests each
// against its own rectangle through the inverse world transform. Cases: the tap hits the
// first-drawn button (the whole list is walked), hits the last-drawn one, and misses every
// button (the whole list, no hit). The drawing order itself is built once a frame; its cost
// is measured apart, as is a whole tap (press and release) through the event system.
// The target is under 10 µs per raycast in the Release build.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/GraphicRaycaster.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/input/EventSystem.h"

namespace {

using engine::Node;
using engine::Vector2;

constexpr int kTargets = 500;
constexpr int kColumns = 20;

struct Scene {
  engine::EventSystem* eventSystem = nullptr;
  std::vector<Node*> buttons;  // drawing order
  int clicks = 0;
};

// 20 columns × 25 rows of 50 × 70 buttons, 4 px apart, from the panel's top-left corner.
Scene& BuildScene() {
  static Scene* scene = nullptr;
  if (scene) return *scene;
  engine::ResetHost();
  engine::Device::SetScreenSize(1080, 1920);
  scene = new Scene();
  scene->eventSystem = Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  Node* panel = Node::Create("panel", canvas);
  panel->rect().SetSizeDelta({1080, 1920});
  panel->AddComponent<engine::CanvasGroup>();
  panel->AddComponent<engine::RectMask2D>();
  Node* content = Node::Create("content", panel);
  content->rect().StretchToParent();
  for (int row = 0; row * kColumns < kTargets; ++row) {
    Node* line = Node::Create("row", content);
    line->rect().SetAnchors({0, 1}, {1, 1});
    line->rect().SetPivot({0.5f, 1});
    line->rect().SetSizeDelta({0, 70});
    line->rect().SetAnchoredPosition({0, -74.0f * static_cast<float>(row) - 10});
    for (int col = 0; col < kColumns && row * kColumns + col < kTargets; ++col) {
      Node* b = Node::Create("button", line);
      b->rect().SetAnchors({0, 0.5f}, {0, 0.5f});
      b->rect().SetSizeDelta({50, 70});
      b->rect().SetAnchoredPosition({40 + 54.0f * static_cast<float>(col), 0});
      if ((row * kColumns + col) % 5 == 0) b->rect().SetLocalRotation(15);
      b->AddComponent<engine::Image>();
      b->AddComponent<engine::Button>()->onClick.Add([] { ++scene->clicks; });
      scene->buttons.push_back(b);
    }
  }
  engine::Canvas::ForceUpdateCanvases();
  return *scene;
}

Vector2 CentreOf(Node* n) { return n->rect().position(); }

void RaycastAt(benchmark::State& state, Vector2 point, bool expectHit) {
  BuildScene();
  engine::RaycastResult result;
  if (engine::CanvasRenderer::Raycast(point, result) != expectHit) state.SkipWithError("unexpected raycast result");
  for (auto _ : state) {
    bool hit = engine::CanvasRenderer::Raycast(point, result);
    benchmark::DoNotOptimize(hit);
    benchmark::DoNotOptimize(result);
  }
}

void BM_RaycastHitsFirstDrawn(benchmark::State& state) {
  RaycastAt(state, CentreOf(BuildScene().buttons.front()), true);
}
BENCHMARK(BM_RaycastHitsFirstDrawn);

void BM_RaycastHitsLastDrawn(benchmark::State& state) {
  RaycastAt(state, CentreOf(BuildScene().buttons.back()), true);
}
BENCHMARK(BM_RaycastHitsLastDrawn);

void BM_RaycastMissesAll(benchmark::State& state) {
  Vector2 gap = CentreOf(BuildScene().buttons[1]) + Vector2{27, 0};  // between two columns
  RaycastAt(state, gap, false);
}
BENCHMARK(BM_RaycastMissesAll);

// The once-a-frame work the raycasts stand on: the drawing order of every canvas.
void BM_DrawOrderRebuild(benchmark::State& state) {
  Vector2 point = CentreOf(BuildScene().buttons.front());
  engine::RaycastResult result;
  for (auto _ : state) {
    engine::CanvasRenderer::Invalidate();
    benchmark::DoNotOptimize(engine::CanvasRenderer::Raycast(point, result));
  }
}
BENCHMARK(BM_DrawOrderRebuild);

// A whole tap through the event system: press and release, enter and exit, the click.
void BM_TapThroughEventSystem(benchmark::State& state) {
  Scene& scene = BuildScene();
  Vector2 point = CentreOf(scene.buttons.front());
  int before = scene.clicks;
  for (auto _ : state) {
    scene.eventSystem->ProcessPointer(0, engine::PointerPhase::Down, point);
    scene.eventSystem->ProcessPointer(0, engine::PointerPhase::Up, point);
  }
  if (scene.clicks - before != static_cast<int>(state.iterations())) state.SkipWithError("taps did not click");
}
BENCHMARK(BM_TapThroughEventSystem);

// A frame of the scene: the buttons' updates follow their canvas groups, the layout pass,
// the drawing order and the draw list a backend would draw.
void BM_FrameWithTheButtons(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) {
    engine::FrameLoop::StepFrame(1.0 / 60);
    benchmark::DoNotOptimize(engine::CanvasRenderer::CollectDrawList());
  }
}
BENCHMARK(BM_FrameWithTheButtons);

}  // namespace

BENCHMARK_MAIN();
