/*
 * Pins down how HUIEventManager stores handlers per event id and how it lends out pooled HUIEvent
 * objects during a dispatch. A dispatch takes a free event, fills in the id and perhaps
 * parameters, runs the handlers in order and then releases the event. The tests therefore look at
 * two things: the handler chain (duplicates, order, removal, failures) and the state of the pool
 * afterwards. Parameters outlive the release, and several expected values depend on that.
 */
#include "ui/HUIEventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Log.h"

namespace {

using Handler = HUIEventManager::OnUIEventHandler;

class HUIEventManagerTest : public testsupport::HostTest {
protected:
  HUIEventManager& bus() { return HUIEventManager::Instance(); }

  // A handler that records "<tag>:<event name>" for each call.
  Handler Recorder(const std::string& tag) {
    // The tag is captured by value because the handler outlives the argument. Copies of one
    // returned Handler count as the same listener, so tests that remove a handler keep it in a
    // variable.
    return Handler([this, tag](HUIEvent& e) { calls.push_back(tag + ":" + ToString(e.m_eventID)); });
  }

  // A released event has its in-use mark cleared and its id set back to None; its parameters are
  // not checked because they stay behind. With an empty pool this passes without checking
  // anything.
  void ExpectPoolFree() {
    for (const HUIEvent& e : bus().UIEvents()) {
      EXPECT_FALSE(e.m_inUse);
      EXPECT_EQ(e.m_eventID, enUIEventID::None);
    }
  }

  std::vector<std::string> calls;
};

struct Listener {
  int calls = 0;
  void OnEvent(HUIEvent&) { ++calls; }
};

TEST_F(HUIEventManagerTest, AHandlerAddedTwiceIsCalledOnceAndOneRemovalRemovesIt) {
  Handler a = Recorder("a");
  bus().AddUIEventListener(enUIEventID::UI_Game_Hint, a);
  // The second add leaves one entry rather than two, so a single removal is enough to silence the
  // handler.
  bus().AddUIEventListener(enUIEventID::UI_Game_Hint, a);
  bus().DispatchUIEvent(enUIEventID::UI_Game_Hint);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:UI_Game_Hint"}));

  bus().RemoveUIEventListener(enUIEventID::UI_Game_Hint, a);
  calls.clear();
  bus().DispatchUIEvent(enUIEventID::UI_Game_Hint);
  EXPECT_TRUE(calls.empty());
}

TEST_F(HUIEventManagerTest, MemberHandlersMadeSeparatelyCompareEqual) {
  Listener listener;
  // Equality rests on the target object and the member function, not on the Handler instance. That
  // is why a temporary built on the spot can later remove a listener added through another
  // temporary.
  bus().AddUIEventListener(enUIEventID::UI_Game_Reset, Handler(&listener, &Listener::OnEvent));
  bus().AddUIEventListener(enUIEventID::UI_Game_Reset, Handler(&listener, &Listener::OnEvent));
  bus().DispatchUIEvent(enUIEventID::UI_Game_Reset);
  EXPECT_EQ(listener.calls, 1);

  bus().RemoveUIEventListener(enUIEventID::UI_Game_Reset, Handler(&listener, &Listener::OnEvent));
  bus().DispatchUIEvent(enUIEventID::UI_Game_Reset);
  EXPECT_EQ(listener.calls, 1);
}

TEST_F(HUIEventManagerTest, HandlersRunInOrderAndAddingAgainMovesToTheEnd) {
  Handler a = Recorder("a"), b = Recorder("b"), c = Recorder("c");
  // Adding a for the second time drops its old place: a, b, c becomes b, c, a. Code that relies on
  // call order must not add a handler again casually.
  for (const Handler& h : {a, b, c, a}) bus().AddUIEventListener(enUIEventID::Time_GamePlayTime, h);
  bus().DispatchUIEvent(enUIEventID::Time_GamePlayTime);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:Time_GamePlayTime", "c:Time_GamePlayTime", "a:Time_GamePlayTime"}));
}

TEST_F(HUIEventManagerTest, OnlyTheHandlersOfTheDispatchedIdRun) {
  bus().AddUIEventListener(enUIEventID::Data_PlayerVit_Changed, Recorder("vit"));
  bus().AddUIEventListener(enUIEventID::Data_PlayerCoin_Changed, Recorder("coin"));
  bus().DispatchUIEvent(enUIEventID::Data_PlayerCoin_Changed);
  // Nobody listens to this id, and the dispatch passes quietly without adding to calls.
  bus().DispatchUIEvent(enUIEventID::Data_PlayerStar_Changed);
  EXPECT_EQ(calls, (std::vector<std::string>{"coin:Data_PlayerCoin_Changed"}));
}

TEST_F(HUIEventManagerTest, ASlotOnceUsedKeepsAListenerAfterTheLastRemoval) {
  EXPECT_FALSE(bus().HasUIEventListener(enUIEventID::Data_UnLockSection));
  Handler a = Recorder("a");
  bus().AddUIEventListener(enUIEventID::Data_UnLockSection, a);
  EXPECT_TRUE(bus().HasUIEventListener(enUIEventID::Data_UnLockSection));
  bus().RemoveUIEventListener(enUIEventID::Data_UnLockSection, a);
  // HasUIEventListener tells whether the id was ever given a listener, not whether a handler would
  // run now. It stays true after the last removal, while an id never used, such as UI_Game_Skip
  // below, gives false.
  EXPECT_TRUE(bus().HasUIEventListener(enUIEventID::Data_UnLockSection));
  bus().DispatchUIEvent(enUIEventID::Data_UnLockSection);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(bus().HasUIEventListener(enUIEventID::UI_Game_Skip));
}

TEST_F(HUIEventManagerTest, ANestedDispatchTakesASecondPooledEventAndBothAreFreedAfterwards) {
  const HUIEvent* outer = nullptr;
  const HUIEvent* inner = nullptr;
  bus().AddUIEventListener(enUIEventID::UI_OnLoad_GameScene, Handler([&](HUIEvent& e) {
                             // The addresses are kept for comparison after the dispatch, which
                             // works because pooled events stay in the pool once released.
                             outer = &e;
                             stUIEventParams par;
                             par.int_param1 = 99;
                             // The outer event is still in use here, so the nested dispatch must
                             // take a different one; sharing it would overwrite the 5 that the
                             // outer handler checks next.
                             bus().DispatchUIEvent(enUIEventID::Data_PlayerCoin_Changed, par);
                             // The outer event is untouched by the nested one.
                             EXPECT_EQ(e.m_eventID, enUIEventID::UI_OnLoad_GameScene);
                             EXPECT_TRUE(e.m_inUse);
                             EXPECT_EQ(e.m_eventParams.int_param1, 5);
                           }));
  std::vector<int> innerValues;
  bus().AddUIEventListener(enUIEventID::Data_PlayerCoin_Changed, Handler([&](HUIEvent& e) {
                             inner = &e;
                             innerValues.push_back(e.m_eventParams.int_param1);
                           }));
  stUIEventParams par;
  par.int_param1 = 5;
  bus().DispatchUIEvent(enUIEventID::UI_OnLoad_GameScene, par);

  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(outer, inner);
  // Two levels of nesting need two events, and the pool keeps both for later use.
  EXPECT_EQ(bus().UIEvents().size(), 2u);
  ExpectPoolFree();

  // A flat dispatch afterwards reuses the first pooled event (with the outer event's
  // parameters) without growing the pool.
  bus().DispatchUIEvent(enUIEventID::Data_PlayerCoin_Changed);
  EXPECT_EQ(bus().UIEvents().size(), 2u);
  // The 99 came with the nested dispatch. The 5 is left over in the first pooled event, since the
  // flat dispatch supplied no parameters of its own.
  EXPECT_EQ(innerValues, (std::vector<int>{99, 5}));
}

TEST_F(HUIEventManagerTest, PooledEventsStayValidWhileDeepNestingGrowsThePool) {
  // Each level dispatches the next one from inside and checks its own event afterwards.
  constexpr int kDepth = 40;
  int depth = 0;
  // The handler calls itself through the bus until depth reaches 40, so 40 events are in use at
  // the deepest point.
  bus().AddUIEventListener(enUIEventID::UI_Game_Undo, Handler([&](HUIEvent& e) {
                             const int mine = ++depth;
                             // Marks this level's own event with its depth, so that any sharing
                             // between levels shows up on the way back.
                             e.m_eventParams.int_param2 = mine;
                             if (mine < kDepth) bus().DispatchUIEvent(enUIEventID::UI_Game_Undo);
                             // Runs after the deeper levels have added events to the pool. The
                             // reference e must still be valid, so the pool may not move its
                             // elements when it grows.
                             EXPECT_EQ(e.m_eventParams.int_param2, mine);
                             EXPECT_EQ(e.m_eventID, enUIEventID::UI_Game_Undo);
                           }));
  bus().DispatchUIEvent(enUIEventID::UI_Game_Undo);
  EXPECT_EQ(depth, kDepth);
  // One event per level: the pool grows to the greatest nesting depth, not with the total number
  // of dispatches.
  EXPECT_EQ(bus().UIEvents().size(), static_cast<std::size_t>(kDepth));
  ExpectPoolFree();
}

TEST_F(HUIEventManagerTest, AParameterlessDispatchSeesTheParametersThePooledEventLastCarried) {
  stUIEventParams par;
  par.int_param1 = 10;
  par.int_param2 = 25;
  par.bool_param1 = true;
  par.source = "shop";
  // No listener exists for this id, yet the dispatch still copies par into the pooled event, and
  // those values remain after release.
  bus().DispatchUIEvent(enUIEventID::Data_PlayerCoin_Changed, par);
  par.int_param1 = -1;  // the event holds a copy

  stUIEventParams seen;
  // Copies the parameters out, because the event goes back to the pool when the dispatch ends.
  bus().AddUIEventListener(enUIEventID::UI_Game_Hint, Handler([&](HUIEvent& e) { seen = e.m_eventParams; }));
  // Passes no parameters, so the handler receives 10, 25, true and "shop" from the unrelated coin
  // event. A handler should not take parameters as fresh unless the sender supplies them.
  bus().DispatchUIEvent(enUIEventID::UI_Game_Hint);
  EXPECT_EQ(seen.int_param1, 10);
  EXPECT_EQ(seen.int_param2, 25);
  EXPECT_TRUE(seen.bool_param1);
  EXPECT_EQ(seen.source, "shop");
}

TEST_F(HUIEventManagerTest, AFailingHandlerEndsTheChainIsLoggedAndReleasesTheEvent) {
  struct Case {
    enUIEventID id;
    std::function<void()> fail;
    std::string line;
  };
  // One case throws a std::exception, whose what() text ends up in the log line; the other throws
  // an int, which carries no text and is logged as "unknown exception".
  const Case cases[] = {
      {enUIEventID::UI_Game_Completed, [] { throw std::runtime_error("no level 7"); },
       "dispatchUIEvent failure:UI_Game_Completed    no level 7"},
      {enUIEventID::Time_GamePlayTime, [] { throw 42; },
       "dispatchUIEvent failure:Time_GamePlayTime    unknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    calls.clear();
    // Created inside the loop so that the line count covers one case alone.
    engine::LogCapture log;
    bus().AddUIEventListener(c.id, Recorder("before"));
    bus().AddUIEventListener(c.id, Handler([&](HUIEvent&) { c.fail(); }));
    bus().AddUIEventListener(c.id, Recorder("after"));

    EXPECT_NO_THROW(bus().DispatchUIEvent(c.id));
    // The recorder named "after" is missing: the exception stops the chain, but the handlers that
    // ran before it keep their effect.
    EXPECT_EQ(calls, (std::vector<std::string>{"before:" + ToString(c.id)}));
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, c.line);
    // Still one event in the second case as well, because the event from the failed dispatch was
    // released and could be used again.
    EXPECT_EQ(bus().UIEvents().size(), 1u);
    ExpectPoolFree();
  }
}

TEST_F(HUIEventManagerTest, IdsOutsideTheTableRaise) {
  Handler a = Recorder("a");
  // Valid ids run from 0 to 33. MAX_Tag is 34 and so is the first value past the end, -1 lies just
  // below the range and 1000 is far beyond it.
  for (int raw : {-1, static_cast<int>(enUIEventID::MAX_Tag), 1000}) {
    SCOPED_TRACE(raw);
    const auto id = static_cast<enUIEventID>(raw);
    EXPECT_THROW(bus().HasUIEventListener(id), std::out_of_range);
    EXPECT_THROW(bus().AddUIEventListener(id, a), std::out_of_range);
    EXPECT_THROW(bus().RemoveUIEventListener(id, a), std::out_of_range);
    EXPECT_THROW(bus().DispatchUIEvent(id), std::out_of_range);
    EXPECT_THROW(bus().DispatchUIEvent(id, stUIEventParams{}), std::out_of_range);
    HUIEvent prepared;
    prepared.m_eventID = id;
    EXPECT_THROW(bus().DispatchUIEvent(prepared), std::out_of_range);
    // The id is rejected without leaving the caller's event marked as in use, which would keep a
    // pooled event from being handed out again.
    EXPECT_FALSE(prepared.m_inUse);
  }
  ExpectPoolFree();
  try {
    bus().DispatchUIEvent(enUIEventID::MAX_Tag);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    // The exception text has to contain the number of the offending id, here 34 for MAX_Tag.
    EXPECT_NE(std::string(e.what()).find("34"), std::string::npos) << e.what();
  }
  // The last valid id still works.
  bus().AddUIEventListener(enUIEventID::Data_UnLockSection, a);
  bus().DispatchUIEvent(enUIEventID::Data_UnLockSection);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Data_UnLockSection"}));
}

TEST_F(HUIEventManagerTest, APreparedEventIsDispatchedAndReleased) {
  HUIEvent& e = bus().GetUIEvent();
  // GetUIEvent does not reserve the event; the in-use mark is set by the dispatch. Two callers
  // preparing events at the same time would write to the same object.
  EXPECT_EQ(&bus().GetUIEvent(), &e);  // still free, so handed out again
  e.m_eventID = enUIEventID::UI_UPDATE_CUTOUT;
  e.m_eventParams.cutoutConfig_param1 = CutoutConfig::SHOP_CUTOUTCONFIG;
  std::string seen;
  bus().AddUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, Handler([&](HUIEvent& ev) {
                             EXPECT_TRUE(ev.m_inUse);
                             // This call may enlarge the pool while ev and e are still referenced,
                             // which again needs stable addresses.
                             EXPECT_NE(&bus().GetUIEvent(), &ev);  // in use: not handed out
                             seen = ev.m_eventParams.cutoutConfig_param1.imgCutout;
                           }));
  // A prepared event goes through the same release as an ordinary one, so e must not be read for
  // its id afterwards.
  bus().DispatchUIEvent(e);
  EXPECT_EQ(seen, "title-shop");
  EXPECT_FALSE(e.m_inUse);
  EXPECT_EQ(e.m_eventID, enUIEventID::None);
}

TEST_F(HUIEventManagerTest, AHandlerRemovingItselfLetsTheRestOfTheChainRun) {
  Handler self;
  // self is captured by reference, so by the time the handler runs it holds the finished Handler
  // and equals the copy stored in the bus. A capture by value would have copied the still empty
  // one.
  self = Handler([&](HUIEvent&) {
    calls.push_back("self");
    bus().RemoveUIEventListener(enUIEventID::UI_Game_Reset, self);
  });
  bus().AddUIEventListener(enUIEventID::UI_Game_Reset, self);
  bus().AddUIEventListener(enUIEventID::UI_Game_Reset, Recorder("next"));
  bus().DispatchUIEvent(enUIEventID::UI_Game_Reset);
  bus().DispatchUIEvent(enUIEventID::UI_Game_Reset);
  // The first dispatch gives "self" and "next", the second just "next": the removal takes effect
  // without making the running chain skip its neighbour.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "next:UI_Game_Reset", "next:UI_Game_Reset"}));
}

TEST(enUIEventIDTest, NamesMatchTheirNumbers) {
  // The position in this list is the expected number, so a new enumerator has to be inserted here
  // at the same place.
  const std::vector<std::string> names = {
      "None", "UI_Game_Reset", "UI_Game_Hint", "UI_Game_HintStatus", "UI_Game_Undo", "UI_Game_Completed",
      "UI_Set_GameHitButtonInteractable", "UI_Set_GameHintButtonEnable", "UI_Set_UndoButtonInteractable",
      "UI_Game_Skip", "UI_OnLoad_GameScene", "UI_Skip_NewbieGuide", "UI_Disable_GameViewButtons",
      "UI_Enable_GameViewUndoButton", "UI_Close_Shop", "Data_PlayerExp_Changed", "Data_PlayerExp_ChangeLog",
      "Data_PlayerCoin_Changed", "Data_PlayerVit_Changed", "Data_PlayerStar_Changed", "Data_PlayerLevel_Changed",
      "Data_HalfOverTime_Changed", "Data_UnLockNewGame", "UI_Refresh_UnLockGame", "UI_Refresh_UnLockDailyMatch",
      "Time_SingleGamePlayTime", "Time_GamePlayTime", "TASK_GAME_TIME_UPDATE", "TASK_GAME_VIDEO_UPDATE",
      "TASK_NEW_REWARD", "TASK_NEXT_REWARD_ITEM", "UI_UPDATE_CUTOUT", "UI_PAUSE_RED_DOT", "Data_UnLockSection",
      "MAX_Tag"};
  // MAX_Tag is listed too, hence 34 + 1 = 35 names. The assertion stops the test before the loop
  // compares misaligned entries.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(enUIEventID::MAX_Tag) + 1);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ToString(static_cast<enUIEventID>(i)), names[i]);
  // Spot checks that the enumerators carry the same numbers as their names.
  EXPECT_EQ(ToString(enUIEventID::UI_Game_Completed), "UI_Game_Completed");
  EXPECT_EQ(static_cast<int>(enUIEventID::UI_Game_Completed), 5);
  EXPECT_EQ(static_cast<int>(enUIEventID::Data_PlayerCoin_Changed), 17);
  EXPECT_EQ(static_cast<int>(enUIEventID::Time_GamePlayTime), 26);
  EXPECT_EQ(static_cast<int>(enUIEventID::UI_UPDATE_CUTOUT), 31);
  // A value without an enumerator is turned into its plain number instead of raising an error.
  EXPECT_EQ(ToString(static_cast<enUIEventID>(77)), "77");
}

}  // namespace
