// One frame of the host over a scene of 2,000 nodes (three levels deep) with 200 running
// tweens: moves, scales, rotations, anchored moves, sizes and sequences, all endless so they
// keep running. The target is under 0.3 ms a frame in the Release build.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace {

// Nodes are listed in creation order: a root, its first child, that child's ten leaves, the next
// child. Each root therefore takes 1 + 9 + 90 = 100 entries, 2,000 in all, and StartTweens picks
// its nodes by their place in this order.
std::vector<engine::Node*> BuildScene() {
  std::vector<engine::Node*> nodes;
  for (int r = 0; r < 20; ++r) {
    engine::Node* root = engine::Node::Create("root");
    nodes.push_back(root);
    for (int c = 0; c < 9; ++c) {
      engine::Node* child = engine::Node::Create("child", root);
      child->rect().SetAnchoredPosition({c * 10.0f, r * 10.0f});
      nodes.push_back(child);
      for (int g = 0; g < 10; ++g) {
        engine::Node* leaf = engine::Node::Create("leaf", child);
        leaf->rect().SetAnchoredPosition({g * 3.0f, 0});
        nodes.push_back(leaf);
      }
    }
  }
  return nodes;
}

void StartTweens(const std::vector<engine::Node*>& nodes) {
  using engine::Ease;
  using engine::LoopType;
  // With 2,000 nodes the step is 10 and the picks are 1, 11, 21 up to 1991. In each root's block
  // of 100, entry 1 is a child and the other nine picks are leaves, so no root is tweened. Below
  // 200 nodes the step would be 0 and all tweens would land on entry 1.
  const std::size_t step = nodes.size() / 200;
  for (int i = 0; i < 200; ++i) {
    engine::Node* n = nodes[i * step + 1];
    // Seven lengths, 0.5 to 1.1 s, against six kinds: having no common factor, they pair up in all
    // 42 ways.
    double d = 0.5 + (i % 7) * 0.1;
    switch (i % 6) {
      case 0:
        engine::DOMove(n, {500, 900}, d).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        engine::DOScale(n, 1.3f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        engine::DOLocalRotate(n, 360, d, engine::RotateMode::FastBeyond360).SetLoops(-1);
        break;
      case 3:
        engine::DOAnchorPos(n, {40, -40}, d).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo);
        break;
      case 4:
        engine::DOSizeDelta(n, {220, 80}, d).SetLoops(-1, LoopType::Yoyo);
        break;
      case 5: {
        auto s = engine::Tweens::Sequence(n->Handle());
        // Two halves of d / 2 make one pass as long as the plain tweens' d; only the sequence
        // loops, not its parts.
        s.Append(engine::DOAnchorPosX(n, 30, d / 2))
            .Append(engine::DOScale(n, 0.8f, d / 2))
            .AppendCallback([] {})
            .SetLoops(-1, LoopType::Yoyo);
        break;
      }
    }
  }
}

void BM_TweenFrame(benchmark::State& state) {
  // Starting from a reset host keeps nodes and tweens of an earlier repetition from adding to this
  // one's load.
  engine::ResetHost();
  auto nodes = BuildScene();
  StartTweens(nodes);
  engine::FrameLoop::StepFrame(1.0 / 60.0);  // tweens started, start values read
  for (auto _ : state) engine::FrameLoop::StepFrame(1.0 / 60.0);
  state.counters["nodes"] = static_cast<double>(nodes.size());
  state.counters["tweens"] = engine::Tweens::TotalPlayingTweens();
  engine::ResetHost();
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
