/*
 * Tests the tip bubble: how one tip replaces another, how long it stays, how it fits its text, and
 * that the view stack is left unchanged. Tips come in through the manager or the stack's hooks,
 * and the tests then read the single tip view and the manager's current tip, moving time with Run
 * where it matters. A tip lives for its enter clip, its hold time and its exit clip, so one of 2 s
 * is gone 0.3 + 2 + 0.3 = 2.6 s after it was added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "platform/core/Log.h"
#include "ui/ContextManager.h"
#include "ui/TipView.h"
#include "ui/TipsManager.h"

namespace dialog_test {
namespace {

constexpr float kEnter = 0.3f;
constexpr float kExit = 0.3f;

class TipsTest : public DialogStackTest {
protected:
  void SetUp() override {
    DialogStackTest::SetUp();
    // The layout group and the size fitter make the bubble as wide as its text prefers, which the
    // width test depends on; "Bubble/Text" must match the child names given here.
    AddAnimated(UIType::TipView,
                R"("type": "TipView", "contextTxt": "Bubble/Text", "canvasGroup": "Bubble", "panel": "Bubble",)"
                R"( "fitter": "Bubble")",
                kEnter, kExit,
                R"({"name": "Bubble", "components": [{"type": "CanvasGroup"}, {"type": "HorizontalLayoutGroup",)"
                R"( "childControlWidth": true, "childControlHeight": true}, {"type": "ContentSizeFitter",)"
                R"( "horizontalFit": "PreferredSize", "verticalFit": "PreferredSize"}],)"
                R"( "children": [{"name": "Text", "components": [{"type": "Text", "fontSize": 40}]}]})");
  }
  void TearDown() override {
    // Hooks and lookup are static and would otherwise carry over into the next test.
    ContextManager::SetTipHooks({});
    TipsManager::SetTextLookup({});
    DialogStackTest::TearDown();
  }

  TipsManager& Tips() { return TipsManager::GetSingleton(); }
  TipView* Tip() { return dynamic_cast<TipView*>(View(UIType::TipView)); }
  // A finished tip keeps its node and is only deactivated, so a missing node and an inactive one
  // both count as not shown.
  bool TipShown() {
    engine::Node* node = ViewNode(UIType::TipView);
    return node && node->activeSelf();
  }
  // The animator stays in OnEnter through the hold time, long after the 0.3 s clip has ended.
  // Needs a tip view to exist, since Tip() is null before the first tip.
  std::string TipState() { return Tip()->_animator->GetCurrentAnimatorStateInfo(Tip()->animatorLayer).name; }
  int TipViewCount() {
    int count = 0;
    for (std::size_t i = 0; i < canvasRoot->childCount(); ++i)
      if (canvasRoot->GetChild(i)->name() == UIType::TipView.Name) ++count;
    return count;
  }
};

TEST_F(TipsTest, ASecondTipReplacesTheFirstAndStaysItsFullDurationAfterItsEnterAnimation) {
  struct Case {
    const char* name;
    double delay;  // from the first tip to the second
  };
  // The first tip starts to leave kEnter + 2 s after it came.
  for (const Case& c : {Case{"while the first is shown", 1.0}, Case{"while the first fades out", kEnter + 2 + 0.15}}) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Tips().Add("first", 2);
    EXPECT_TRUE(log.Contains("Tip:first"));
    // Both cases use the same manager, so the second id is compared with this one and not with a
    // fixed number.
    const int firstId = Tips().curTip->id;
    Run(c.delay);
    Tips().Add("second", 2);
    EXPECT_EQ(TipViewCount(), 1);
    EXPECT_EQ(Tip()->contextTxt->text(), "second");
    EXPECT_EQ(Tips().curTip->content, "second");
    EXPECT_EQ(Tips().curTip->id, firstId + 1);
    // Counted from the second tip, the checks fall at 2.2, 2.35 and 2.7 s, around the start of its
    // exit at 2.3 s and the end at 2.6 s. Time still counted from the first tip would hide it too
    // early.
    Run(kEnter + 2 - 0.1);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipState(), "OnEnter");
    EXPECT_EQ(Tip()->contextTxt->text(), "second");
    EXPECT_NE(Tips().curTip, nullptr);
    Run(0.15);
    EXPECT_EQ(TipState(), "OnExit");
    Run(kExit + 0.05);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(Tips().curTip, nullptr);
    EXPECT_EQ(Tip()->tipContext, nullptr);
  }
}

TEST_F(TipsTest, ATipBeginsTransparentAndFitsItsBubbleToTheText) {
  Tips().Add("短", 2);
  const float shortWidth = ViewNode(UIType::TipView)->Find("Bubble")->rect().rect().width;
  Run(kEnter + 2 + kExit + 0.1);
  Tips().Add("一条长得多的提示文字", 2);
  // No frame has run since Add, so both the alpha and the new width must be right as soon as it
  // returns.
  EXPECT_FLOAT_EQ(Tip()->canvasGroup->alpha(), 0.0f);
  const float longWidth = ViewNode(UIType::TipView)->Find("Bubble")->rect().rect().width;
  EXPECT_GT(longWidth, shortWidth);
}

TEST_F(TipsTest, TipsNeverChangeTheStack) {
  AddAnimateView(UIType::HomeView, 0.1f, 0.1f, 0.1f, 0.1f);
  Stack().Push(std::make_shared<viewstack_test::HomeContext>(1));
  // Lets the 0.1 s enter clip end, so that the home view's own calls are journalled before the
  // journal is cleared.
  Run(0.2);
  const auto before = Stack().Contexts();
  viewstack_test::Journal().clear();

  Tips().Add("one", 2);
  EXPECT_EQ(canvasRoot->GetChild(canvasRoot->childCount() - 1)->name(), UIType::TipView.Name);
  // Well inside the first tip's 2.3 s, so the second one replaces a tip still on show.
  Run(0.5);
  Tips().Add("two", 2);
  EXPECT_EQ(Stack().Contexts(), before);
  EXPECT_EQ(Stack().PeekOrNull<TipContext>(), before.back());
  Run(kEnter + 2 + kExit + 0.2);
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(Stack().Contexts(), before);
  EXPECT_TRUE(Calls("HomeView").empty());
}

TEST_F(TipsTest, NetworkErrorHintsNameTheErrorAfterTheLocalisedText) {
  struct Case {
    bool lookup;
    const char* msg;
    const char* shown;
  };
  for (const Case& c : {Case{false, "", "网络异常"}, Case{false, "timeout", "网络异常:timeout"},
                        Case{true, "", "Network error"}, Case{true, "502", "Network error:502"}}) {
    SCOPED_TRACE(c.shown);
    if (c.lookup)
      TipsManager::SetTextLookup([](const std::string& key) { return key == "网络异常" ? "Network error" : key; });
    else
      TipsManager::SetTextLookup({});
    // No time passes between the cases, so each hint also has to replace the one before it at
    // once.
    TipsManager::HintNetError(c.msg);
    EXPECT_EQ(Tip()->contextTxt->text(), c.shown);
    EXPECT_FLOAT_EQ(Tips().curTip->duraction, 2.0f);
  }
}

TEST_F(TipsTest, TheStacksTipCallsComeHereOnceInstalled) {
  ContextManager::PushTip("dropped");
  EXPECT_EQ(ViewNode(UIType::TipView), nullptr);

  TipsManager::InstallHooks();
  ContextManager::PushTip("hello");
  EXPECT_EQ(Tip()->contextTxt->text(), "hello");
  EXPECT_FLOAT_EQ(Tips().curTip->duraction, 2.0f);
  ContextManager::HintNetError("x");
  EXPECT_EQ(Tip()->contextTxt->text(), "网络异常:x");

  // Queued by hand so that there is something to clear: with the hooks installed, emptying the
  // stack must drop waiting tips too.
  Tips().waitQueue.push(std::make_shared<TipContext>(9, "queued", 2));
  Stack().PopAll();
  EXPECT_TRUE(Tips().waitQueue.empty());
}

}  // namespace
}  // namespace dialog_test
