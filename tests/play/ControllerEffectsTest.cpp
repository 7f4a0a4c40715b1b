// What a tap shows: the wrong-tap marker's fade and swing at the tap, and at the end of a
// play the markers flashing one after another while the found rings pulse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayTestSupport.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "play/BtnItme.h"
#include "play/GameClickPoint.h"
#include "play/GameItem.h"

namespace playtest {
namespace {

class ControllerEffectsTest : public PlayTest {
protected:
  void StartPlain() {
    StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  }
};

TEST_F(ControllerEffectsTest, WrongTapMarkerFadesInSwingsAndGoesAtTheTap) {
  StartPlain();
  WaitPastInputGuard();
  const engine::Vector2 p = EmptyPoint(2);
  Tap(p);
  engine::Node* marker = Controller().clickErrObj.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_NEAR(marker->rect().position().x, p.x, 0.01f);
  EXPECT_NEAR(marker->rect().position().y, p.y, 0.01f);
  float widest = 0, narrowest = 0, brightest = 0;
  for (int frame = 0; frame < 54; ++frame) {  // 0.9 s: fade in, +20, -20, back to 0
    Frames(1);
    widest = std::max(widest, marker->rect().localRotation());
    narrowest = std::min(narrowest, marker->rect().localRotation());
    brightest = std::max(brightest, Controller().clickErrCG->alpha());
  }
  EXPECT_NEAR(widest, 20, 0.5f);
  EXPECT_NEAR(narrowest, -20, 0.5f);
  EXPECT_NEAR(brightest, 1, 0.01f);
  Run(0.2);
  EXPECT_FALSE(marker->activeSelf()) << "the marker stays after its 1 s";
  EXPECT_NEAR(Controller().clickErrCG->alpha(), 0, 0.01f);
}

TEST_F(ControllerEffectsTest, EndSequenceFlashesTheMarkersInTurnAndPulsesTheFoundRings) {
  StartPlain();
  const int need = Controller().successCnt();
  for (int i = 0; i < need; ++i) Tap(DiffPoint(1, i));
  Run(0.95);  // the last find's effect flies 1 s

  auto& effs = Controller().clickPoint->effs;
  ASSERT_EQ(static_cast<int>(effs.size()), need);
  // The frame each marker's flash peaked in, and how bright it got (a frame may end just
  // after the peak, as the fade back starts within it).
  std::vector<int> litAt(need, -1);
  std::vector<float> peak(need, 0);
  float largestRing = 1;
  for (int frame = 0; frame < 60 * 2; ++frame) {
    Frames(1);
    for (int m = 0; m < need; ++m)
      if (effs[m]->alpha() > peak[m]) {
        peak[m] = effs[m]->alpha();
        litAt[m] = frame;
      }
    largestRing = std::max(largestRing, Controller().item2->Get(0)->click->node()->rect().localScale().x);
  }
  for (int m = 0; m < need; ++m) {
    SCOPED_TRACE("marker " + std::to_string(m));
    EXPECT_GT(peak[m], 0.8f) << "never flashed";
    if (m > 0) {
      EXPECT_NEAR(litAt[m] - litAt[m - 1], 0.18 * 60, 1.5) << "not one after another";
    }
    EXPECT_NEAR(effs[m]->alpha(), 0, 0.01f);
  }
  EXPECT_NEAR(largestRing, 1.2f, 0.01f);
  EXPECT_EQ(completed, std::vector<bool>{false});
}

}  // namespace
}  // namespace playtest
