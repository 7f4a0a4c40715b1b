// The thirty-second warning closes itself one second after its entry animation, and an
// early close leaves no pending close behind for the next showing.

#include "ScreenTestFixture.h"
#include "play/TimesUpContext.h"
#include "play/TimesUpView.h"

namespace screen_test {
namespace {

class ScreenTimesUpTest : public ScreenTest {};

TEST_F(ScreenTimesUpTest, ClosesOneSecondAfterItsEntryAnimation) {
  TimesUpContext::PushTip();
  auto* view = View<TimesUpView>(UIType::TimesUpView);
  ASSERT_NE(view, nullptr);
  const double enter = view->GetAnimationLength("OnEnter");
  Run(enter + TimesUpView::kShowSeconds - 0.1);
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 1);
  Run(0.2);
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 0);
  Run(view->GetExitAnimationLength() + 0.1);
  EXPECT_FALSE(view->node()->activeSelf());
}

TEST_F(ScreenTimesUpTest, AnEarlyCloseDoesNotCloseTheNextShowing) {
  TimesUpContext::PushTip();
  auto* view = View<TimesUpView>(UIType::TimesUpView);
  ASSERT_NE(view, nullptr);
  const double enter = view->GetAnimationLength("OnEnter");
  Run(enter + 0.5);
  TimesUpContext::Pop();
  Run(view->GetExitAnimationLength() + 0.05);
  TimesUpContext::PushTip();
  // The first showing's close would have come 0.5 s from here.
  Run(enter + 0.7);
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 1);
  Run(0.5);
  EXPECT_EQ(CountOnStack(UIType::TimesUpView), 0);
}

}  // namespace
}  // namespace screen_test
