// The pointing hand of a guide on the real play scene: shown with the guide, it taps its
// spot through the tutorial hand (pressed, released, hidden, again) and stops when the
// guide goes.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "play/BtnItme.h"
#include "play/GameItem.h"
#include "play/PlayGuides.h"

namespace playtest {
namespace {

class ControllerGuideHandTest : public PlayTest {};

TEST_F(ControllerGuideHandTest, TheGuidesHandTapsItsSpotWhileTheGuideIsShown) {
  StartLevel(0, [](peskel::GameConfigLevel& level) { level.SetIsHand(true); });
  ASSERT_TRUE(Controller().guides().isGuideing());
  Run(0.6);  // the guide ring fills, then the hand comes
  Games::Lumora::BtnItme* button = Controller().item1->Get(0);
  ASSERT_NE(button, nullptr);
  engine::Node* handNode = button->hand.get();
  ASSERT_NE(handNode, nullptr);
  ASSERT_TRUE(handNode->activeSelf());
  auto* hand = handNode->GetComponent<Games::Lumora::PlayGuideHand>();
  ASSERT_NE(hand, nullptr);
  auto* picture = handNode->GetComponent<engine::Image>();
  ASSERT_TRUE(hand->fingerNormal && hand->fingerClick);
  const engine::Vector2 rest = handNode->rect().anchoredPosition();

  // Over two seconds: pressed and released at least once each, hidden in between, never
  // off its place in the button.
  bool pressed = false, releasedAfterPress = false, hidden = false;
  const double start = engine::Time::time();
  while (engine::Time::time() - start < 2.0) {
    Frames(1);
    const bool isPressed = picture->sprite() == hand->fingerClick;
    pressed = pressed || isPressed;
    releasedAfterPress = releasedAfterPress || (pressed && !isPressed);
    hidden = hidden || picture->color().a == 0;
    EXPECT_EQ(handNode->rect().anchoredPosition(), rest);
  }
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(releasedAfterPress);
  EXPECT_TRUE(hidden) << "hidden for the second between two taps";

  // Finding the difference ends the guide: the hand goes and nothing is left pending.
  Controller().OnClick(0, button);
  Run(1.0);
  EXPECT_FALSE(handNode->activeSelf());
  EXPECT_FALSE(hand->IsAnimRunning());
  EXPECT_FALSE(hand->currentCoroutine.IsRunning());
}

}  // namespace
}  // namespace playtest
