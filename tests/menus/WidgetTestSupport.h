#pragma once
// The stage of the menu widgets' tests: the game screens' stage (real templates of the
// content package, the UI art catalog, a canvas root with the UI camera, a fresh player),
// the widgets registered with it, the sound manager playing into the null backend, and a
// full-screen canvas to put widgets on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../play/ScreenTestFixture.h"
#include "audio/AudioManager.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Image.h"

namespace widget_test {

class WidgetTest : public screen_test::ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AudioManager::Instance();
    stage = engine::Node::Create("Stage");
    stage->AddComponent<engine::Canvas>();
    auto* scaler = stage->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    Frames(1);
  }

  // A node with an Image under the stage at a design position from the stage's centre.
  engine::Node* AddImage(const std::string& name, engine::Vector2 at = {}) {
    engine::Node* n = engine::Node::Create(name, stage);
    n->rect().SetSizeDelta({100, 100});
    n->rect().SetAnchoredPosition(at);
    n->AddComponent<engine::Image>();
    return n;
  }

  // How often `node` rose to its pulse's peak while `seconds` passed in frames of dt.
  int CountPulses(engine::Node* node, double seconds, double dt = 1.0 / 200) {
    int peaks = 0;
    bool high = false;
    for (double t = 0; t < seconds; t += dt) {
      Frames(1, dt);
      const float s = node->rect().localScale().x;
      if (!high && s > 1.3f) ++peaks, high = true;
      if (high && s < 1.1f) high = false;
    }
    return peaks;
  }

  // Frames of dt until `t` seconds of game time after `start` (a Time::time()).
  void RunTo(double start, double t, double dt = 0.01) {
    while (engine::Time::time() - start < t - 1e-9) Frames(1, dt);
  }

  engine::Node* stage = nullptr;
};

inline bool Near(engine::Vector2 a, engine::Vector2 b, float tolerance = 0.5f) {
  return engine::Vector2::Distance(a, b) <= tolerance;
}

}  // namespace widget_test
