/*
 * Follows the network error dialog from push to close and checks which of its two callbacks runs,
 * how often and when. A choice is made by button, mask or Pop, but its callback waits until the
 * exit animation has hidden the view. The tests step time with Run around the enter and exit
 * lengths set in the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogFixture.h"
#include "ui/NetworkErrorContext.h"
#include "ui/NetworkErrorView.h"

namespace dialog_test {
namespace {

constexpr float kEnter = 0.2f;
constexpr float kExit = 0.4f;

enum class Closing { Play, Close, Mask, Pop };

class NetworkErrorTest : public DialogStackTest {
protected:
  void SetUp() override {
    DialogStackTest::SetUp();
    // The sound hook is static and captures the fixture, so TearDown clears it before the fixture
    // is destroyed.
    NetworkErrorView::SetUnlockSound([this] { ++sounds; });
    AddAnimated(UIType::NetworkErrorView,
                R"("type": "NetworkErrorView", "btnPlay": "Play", "maskBtn": "Mask", "closeBtn": "Close")", kEnter,
                kExit, ButtonNode("Play") + ", " + ButtonNode("Mask") + ", " + ButtonNode("Close"));
  }
  void TearDown() override {
    NetworkErrorView::SetUnlockSound({});
    DialogStackTest::TearDown();
  }

  NetworkErrorView* Error() { return dynamic_cast<NetworkErrorView*>(View(UIType::NetworkErrorView)); }
  void Close(Closing how) {
    switch (how) {
      case Closing::Play: Error()->btnPlay->Press(); break;
      case Closing::Close: Error()->mCloseBtn->Press(); break;
      case Closing::Mask: Error()->mMaskBtn->Press(); break;
      // Pops the dialog without touching a button, so isConfirm stays false and the close callback
      // is the one expected.
      case Closing::Pop: Stack().Pop(UIType::NetworkErrorView, true); break;
    }
  }

  int sounds = 0;
};

TEST_F(NetworkErrorTest, TheChoiceIsCalledOnceWhenTheExitAnimationHasEnded) {
  struct Case {
    const char* name;
    Closing how;
    bool confirms;
  };
  for (const Case& c : {Case{"play", Closing::Play, true}, Case{"close", Closing::Close, false},
                        Case{"mask", Closing::Mask, false}, Case{"Pop", Closing::Pop, false}}) {
    SCOPED_TRACE(c.name);
    int confirm = 0;
    int close = 0;
    // Starts as true so that the later check fails unless a callback ran and found the node
    // hidden.
    bool shownAtCallback = true;
    engine::Node* node = nullptr;
    // Captures node by reference because it is assigned after the push, well before a callback can
    // run.
    auto note = [&](int& count) {
      ++count;
      shownAtCallback = node->activeSelf();
    };
    sounds = 0;
    Stack().Push(std::make_shared<NetworkErrorContext>([&] { note(confirm); }, [&] { note(close); }));
    node = ViewNode(UIType::NetworkErrorView);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->activeSelf());
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(Error()->isConfirm);
    Run(kEnter + 0.05);
    Close(c.how);
    // 0.3 s into a 0.4 s exit nothing may have been called; the next 0.15 s brings it to 0.45 s,
    // just past the end.
    Run(kExit - 0.1);
    EXPECT_EQ(confirm + close, 0);
    Run(0.15);
    EXPECT_EQ(confirm, c.confirms ? 1 : 0);
    EXPECT_EQ(close, c.confirms ? 0 : 1);
    EXPECT_FALSE(shownAtCallback);
    // A further second would expose a callback that is called twice.
    Run(1);
    EXPECT_EQ(confirm + close, 1);
    EXPECT_EQ(Stack().GetCount(), 0u);
  }
}

TEST_F(NetworkErrorTest, WithoutCallbacksTheDialogStillCloses) {
  // Both callbacks are optional, and closing must work when neither is set.
  Stack().Push(std::make_shared<NetworkErrorContext>());
  Run(kEnter);
  Close(Closing::Play);
  Run(kExit + 0.1);
  EXPECT_FALSE(ViewNode(UIType::NetworkErrorView)->activeSelf());
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(NetworkErrorTest, ShowingAgainDuringTheExitAnimationCallsThePreviousChoiceOnce) {
  int firstConfirm = 0, secondConfirm = 0, secondClose = 0;
  Stack().Push(std::make_shared<NetworkErrorContext>([&] { ++firstConfirm; }));
  Run(kEnter);
  Close(Closing::Play);
  Run(kExit / 2);
  // Pushed 0.2 s into the exit. The pending confirm is delivered during this push instead of being
  // lost, and isConfirm is reset for the new dialog.
  Stack().Push(std::make_shared<NetworkErrorContext>([&] { ++secondConfirm; }, [&] { ++secondClose; }));
  EXPECT_EQ(firstConfirm, 1);
  EXPECT_FALSE(Error()->isConfirm);
  // Long enough for the interrupted exit, which had 0.2 s left, to have ended; it must not hide
  // the new dialog.
  Run(kExit);
  EXPECT_TRUE(ViewNode(UIType::NetworkErrorView)->activeSelf());
  Close(Closing::Close);
  Run(kExit + 0.1);
  // Still 1, so the first choice is not delivered again when the second dialog closes.
  EXPECT_EQ(firstConfirm, 1);
  EXPECT_EQ(secondConfirm, 0);
  EXPECT_EQ(secondClose, 1);
}

}  // namespace
}  // namespace dialog_test
