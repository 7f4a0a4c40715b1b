/*
 * Exercises Message, a static bus that maps a key to an ordered list of listeners and hands them a
 * std::any payload. Unlike HUIEventManager it keeps duplicates, forgets a key when its last
 * listener goes and lets a listener's exception reach the sender. The tests also cover changes to
 * the list during a send and the numeric values of the key enumerations.
 */
#include "ui/Message.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Host.h"
#include "ui/MsgType.h"

namespace {

using Listener = Message::Listener;

// Another key enumeration with a value equal to GAME_PLAY_STATE, as the service operations have.
enum class OtherKey : std::int64_t { THIRTEEN = 13 };

class MessageTest : public testsupport::HostTest {
protected:
  Listener Recorder(const std::string& tag) {
    // The payload is ignored, so this recorder suits any key whatever type is sent with it.
    return Listener([this, tag](const std::any&) { calls.push_back(tag); });
  }
  std::vector<std::string> calls;
};

TEST_F(MessageTest, AListenerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
  Listener a = Recorder("a");
  Message::AddListener(MsgType::BATTLE_REFRESH_UI, a);
  // Adds are not merged: two adds mean two calls per send and need two removals, so unbalanced add
  // and remove pairs leave a listener behind.
  Message::AddListener(MsgType::BATTLE_REFRESH_UI, a);
  Message::Send(MsgType::BATTLE_REFRESH_UI);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));

  Message::RemoveListener(MsgType::BATTLE_REFRESH_UI, a);
  calls.clear();
  Message::Send(MsgType::BATTLE_REFRESH_UI);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

  Message::RemoveListener(MsgType::BATTLE_REFRESH_UI, a);
  // Removing the last listener also removes the key, so HasListener tells whether a send would
  // reach anyone.
  EXPECT_FALSE(Message::HasListener(MsgType::BATTLE_REFRESH_UI));
  calls.clear();
  Message::Send(MsgType::BATTLE_REFRESH_UI);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MessageTest, RemovalTakesTheLastOccurrenceAndKeepsTheOrderOfTheRest) {
  Listener a = Recorder("a"), b = Recorder("b");
  for (const Listener& l : {a, b, a}) Message::AddListener(MsgType::TOMORROW_COMMING, l);
  // From a, b, a the last a goes, leaving a, b. Taking the first one instead would give b, a,
  // which the order check would catch.
  Message::RemoveListener(MsgType::TOMORROW_COMMING, a);
  // A separately made recorder equals none of the stored listeners, so this removal changes
  // nothing and the count stays at 2.
  Message::RemoveListener(MsgType::TOMORROW_COMMING, Recorder("never added"));
  Message::Send(MsgType::TOMORROW_COMMING);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Message::ListenerCount(MsgType::TOMORROW_COMMING), 2u);
}

TEST_F(MessageTest, SendingToAKeyNobodyListensToDoesNothing) {
  EXPECT_NO_THROW(Message::Send(MsgType::CHANGE_LANGUAGE, std::string("zh")));
  EXPECT_NO_THROW(Message::RemoveListener(MsgType::CHANGE_LANGUAGE, Recorder("x")));
  EXPECT_FALSE(Message::HasListener(MsgType::CHANGE_LANGUAGE));
}

TEST_F(MessageTest, KeysOfDifferentEnumerationsWithTheSameNumberAreApart) {
  std::vector<std::string> got;
  Message::AddListener(MsgType::GAME_PLAY_STATE, Listener([&](const std::any& p) {
                         // any_cast needs the exact type that was sent; a sender that passed an
                         // int here would cause std::bad_any_cast.
                         got.push_back("play:" + std::to_string(static_cast<int>(std::any_cast<MsgSubType>(p))));
                       }));
  Message::AddListener(OtherKey::THIRTEEN, Listener([&](const std::any& p) {
                         got.push_back("other:" + std::any_cast<std::string>(p));
                       }));
  Message::AddListener(MsgSubType::CAMERA_FOCUS_OFF, Listener([&](const std::any&) { got.push_back("sub"); }));
  // Confirms that all three keys really share the number 13, without which the test would prove
  // nothing.
  ASSERT_EQ(static_cast<int>(MsgType::GAME_PLAY_STATE), 13);
  ASSERT_EQ(static_cast<int>(MsgSubType::CAMERA_FOCUS_OFF), 13);

  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  Message::Send(OtherKey::THIRTEEN, std::string("answer"));
  // GAME_PAUSE has the value 16, hence "play:16". The "sub" listener stays silent, so the
  // enumeration type is part of the key along with the number.
  EXPECT_EQ(got, (std::vector<std::string>{"play:16", "other:answer"}));
}

TEST_F(MessageTest, AListenerFailureReachesTheSenderAndSkipsTheRest) {
  Message::AddListener(MsgType::ADS_WATCH_CHANGE, Recorder("first"));
  Message::AddListener(MsgType::ADS_WATCH_CHANGE,
                       Listener([](const std::any&) { throw std::runtime_error("audio gone"); }));
  Message::AddListener(MsgType::ADS_WATCH_CHANGE, Recorder("third"));
  // Send does not catch the exception, so the sender must be ready for it, and "third" is never
  // called.
  EXPECT_THROW(Message::Send(MsgType::ADS_WATCH_CHANGE, true), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(MessageTest, AListenerMayRemoveItselfWhileItIsCalled) {
  Listener once;
  // Captures once by reference so that the handler can pass its own finished Listener to
  // RemoveListener.
  once = Listener([&](const std::any&) {
    calls.push_back("once");
    Message::RemoveListener(MsgType::AD_CLICK, once);
  });
  Message::AddListener(MsgType::AD_CLICK, once);
  Message::Send(MsgType::AD_CLICK, MsgSubType::AD_Native);  // the key goes while its chain runs
  Message::Send(MsgType::AD_CLICK, MsgSubType::AD_Native);
  EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
  EXPECT_FALSE(Message::HasListener(MsgType::AD_CLICK));

  // With a second listener, the rest of the chain still runs in that send.
  Message::AddListener(MsgType::AD_CLICK, once);
  Message::AddListener(MsgType::AD_CLICK, Recorder("stays"));
  calls.clear();
  Message::Send(MsgType::AD_CLICK);
  Message::Send(MsgType::AD_CLICK);
  // The first send calls both, though once removes itself in the middle; the second reaches just
  // "stays".
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "stays", "stays"}));
}

TEST_F(MessageTest, AHostResetEmptiesTheBus) {
  Message::AddListener(MsgType::OPEN_UI, Recorder("a"));
  // The listeners belong to the host's state, so they have to be added again after a reset.
  engine::ResetHost();
  Message::Send(MsgType::OPEN_UI);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Message::HasListener(MsgType::OPEN_UI));
}

TEST(MsgTypeTest, NumbersOfTheKeysAndPayloads) {
  struct Case {
    int actual;
    int expected;
  };
  // The numbers are fixed here so that inserting or reordering an enumerator is noticed. MsgType
  // and MsgSubType are separate ranges.
  const Case cases[] = {
      {static_cast<int>(MsgType::CLOUD_FADE_OVER), 0},      {static_cast<int>(MsgType::ADS_STATE_CHANGE), 3},
      {static_cast<int>(MsgType::ADS_WATCH_CHANGE), 5},     {static_cast<int>(MsgType::GAME_REVIVAL), 14},
      {static_cast<int>(MsgType::CAMERA_ACTION), 25},       {static_cast<int>(MsgType::OPEN_UI), 26},
      {static_cast<int>(MsgType::CLOSE_UI), 27},            {static_cast<int>(MsgType::AD_CLICK), 29},
      {static_cast<int>(MsgType::BATTLE_REFRESH_UI), 32},   {static_cast<int>(MsgType::TOMORROW_COMMING), 33},
      {static_cast<int>(MsgType::BATTLE_NOTIFY), 34},       {static_cast<int>(MsgType::CHANGE_LANGUAGE), 35},
      {static_cast<int>(MsgSubType::AD_Native), 15},        {static_cast<int>(MsgSubType::GAME_PAUSE), 16},
      {static_cast<int>(MsgSubType::GAME_RESUME), 17},      {static_cast<int>(MsgSubType::EXIT_GAME), 18},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
