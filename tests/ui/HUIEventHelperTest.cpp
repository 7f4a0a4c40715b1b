/*
 * Checks the static HUIEventHelper shortcuts from the outside by registering handlers, calling a
 * shortcut and looking at which event arrives on the shared HUIEventManager. The listener
 * shortcuts are driven through a table of function pointers, the button shortcuts through a table
 * of calls with the expected id and flag. The delayed shortcut is checked by stepping frames by
 * hand, so its timing does not depend on the wall clock.
 */
#include "ui/HUIEventHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestHost.h"

namespace {

using Handler = HUIEventManager::OnUIEventHandler;

class HUIEventHelperTest : public testsupport::HostTest {
protected:
  // Records id and bool_param1 of every event of `id`.
  void Listen(enUIEventID id) {
    // The lambda keeps a pointer to the fixture, so the handler must not be called once the test
    // object is gone.
    HUIEventHelper::AddUIEventListener(id, Handler([this](HUIEvent& e) {
                                         seen.push_back({e.m_eventID, e.m_eventParams.bool_param1});
                                       }));
  }

  struct Seen {
    enUIEventID id;
    bool flag;
  };
  std::vector<Seen> seen;
};

TEST_F(HUIEventHelperTest, NamedListenerShortcutsUseTheirEvents) {
  struct Case {
    enUIEventID id;
    void (*add)(const Handler&);
    void (*remove)(const Handler&);
  };
  const Case cases[] = {
      {enUIEventID::UI_Game_Hint, &HUIEventHelper::AddHintListener, &HUIEventHelper::RemoveHintListener},
      {enUIEventID::UI_Game_Reset, &HUIEventHelper::AddResetListener, &HUIEventHelper::RemoveResetListener},
      {enUIEventID::UI_Skip_NewbieGuide, &HUIEventHelper::AddSkipGuideListener,
       &HUIEventHelper::RemoveSkipGuideListener},
      {enUIEventID::UI_Game_Undo, &HUIEventHelper::AddUndoListener, &HUIEventHelper::RemoveUndoListener},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.id));
    std::vector<enUIEventID> got;
    Handler h([&](HUIEvent& e) { got.push_back(e.m_eventID); });
    c.add(h);
    EXPECT_TRUE(HUIEventManager::Instance().HasUIEventListener(c.id));
    // Dispatching all four ids, not just c.id, exposes a shortcut bound to the wrong event: got
    // would then hold another id or stay empty.
    for (const auto& other : cases) HUIEventHelper::DispatchUIEvent(other.id);
    EXPECT_EQ(got, std::vector<enUIEventID>{c.id});
    c.remove(h);
    HUIEventHelper::DispatchUIEvent(c.id);
    // The size stays at 1 from the earlier round, which shows that removal found the handler
    // through the same Handler object that was added.
    EXPECT_EQ(got.size(), 1u);
  }
}

TEST_F(HUIEventHelperTest, ButtonShortcutsDispatchTheirEventsWithTheFlag) {
  struct Case {
    std::function<void()> call;
    enUIEventID id;
    bool flag;
  };
  // The names cross over: the Enable setter raises the Interactable event, while the Visible
  // setter raises the event that ends in Enable.
  const Case cases[] = {
      {[] { HUIEventHelper::SetGameHintButtonEnable(true); }, enUIEventID::UI_Set_GameHitButtonInteractable, true},
      {[] { HUIEventHelper::SetGameHintButtonEnable(false); }, enUIEventID::UI_Set_GameHitButtonInteractable, false},
      {[] { HUIEventHelper::SetGameHintButtonVisible(true); }, enUIEventID::UI_Set_GameHintButtonEnable, true},
      {[] { HUIEventHelper::SetGameHintButtonVisible(false); }, enUIEventID::UI_Set_GameHintButtonEnable, false},
  };
  // Both ids are recorded for the whole loop, so a setter that raised the other event, or both,
  // fails the size or id check.
  Listen(enUIEventID::UI_Set_GameHitButtonInteractable);
  Listen(enUIEventID::UI_Set_GameHintButtonEnable);
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.id) + (c.flag ? " true" : " false"));
    seen.clear();
    c.call();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, c.id);
    EXPECT_EQ(seen[0].flag, c.flag);
  }

  Listen(enUIEventID::UI_Disable_GameViewButtons);
  seen.clear();
  HUIEventHelper::DisableGameViewButtons();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, enUIEventID::UI_Disable_GameViewButtons);
}

TEST_F(HUIEventHelperTest, ShowGameUndoButtonDispatchesOnceItsDelayHasPassed) {
  Listen(enUIEventID::UI_Enable_GameViewUndoButton);
  HUIEventHelper::ShowGameUndoButton(0.5f);
  EXPECT_TRUE(seen.empty());  // never at once
  // Three frames make 0.375 s, still short of 0.5; the fourth reaches exactly 0.5. Multiples of
  // 0.125 are exact in binary, so no rounding blurs that edge.
  Frames(3, 0.125);
  EXPECT_TRUE(seen.empty());
  Frames(1, 0.125);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, enUIEventID::UI_Enable_GameViewUndoButton);
  // Another 2.5 s would reveal a timer that repeats.
  Frames(20, 0.125);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
