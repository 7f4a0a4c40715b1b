/*
 * Shows the content package's own dialog and tip templates through the view stack and checks that
 * their widgets are bound and their pictures and labels are finished. A test pushes a context or
 * adds a tip, finds the view's node by its descriptor's name, lets time run, closes the view and
 * checks that nothing above Info was logged on the way. The log capture is therefore opened before
 * the view is shown and read last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ContentDialogs.h"
#include "TestHost.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/DialogView.h"
#include "ui/DialogViews.h"
#include "ui/LoadingTipContext.h"
#include "ui/LoadingTipView.h"
#include "ui/NetworkErrorContext.h"
#include "ui/NetworkErrorView.h"
#include "ui/TipView.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"

namespace {

// Compared as text with the path of the font each label ended up with, so a label on any other
// font fails.
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The dialog and tip templates of the content package, shown through the view stack.
class DialogTemplatesTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // catalog.
    ASSERT_TRUE(testsupport::UseContentDialogs());
  }

  // Views sit under the canvas root by descriptor name; tests assert the result before using it.
  engine::Node* ViewNode(const UIType& type) { return UIManager::Instance().GetCanvasRoot()->Find(type.Name); }

  // Every picture shows catalog art (the dimmed backdrop excepted) and every label the CJK
  // font with a text.
  static void ExpectFinishedLook(engine::Node* root) {
    for (auto* image : root->GetComponentsInChildren<engine::Image>(true)) {
      SCOPED_TRACE(image->node()->name());
      if (image->node()->name() != "Mask") {
        EXPECT_NE(image->sprite(), nullptr);
      }
    }
    auto texts = root->GetComponentsInChildren<engine::Text>(true);
    // Without this check a template with no labels would pass, as the loop below would have
    // nothing to look at.
    EXPECT_FALSE(texts.empty());
    for (auto* text : texts) {
      SCOPED_TRACE(text->node()->name());
      ASSERT_NE(text->font(), nullptr);
      EXPECT_EQ(text->font()->path, kCjkFont);
    }
  }

  // The four lifecycle clips on "Base Layer", each with a length.
  static void ExpectLifecycleClips(AnimateView& view) {
    // An ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_NE(view._animator.get(), nullptr);
    // A negative index would become a huge value in the cast below, and `at` would then throw.
    EXPECT_GE(view.animatorLayer, 0);
    const auto& layer = view._animator->controller()->layers.at(static_cast<std::size_t>(view.animatorLayer));
    EXPECT_EQ(layer.name, "Base Layer");
    for (const char* state : {"OnEnter", "OnExit", "OnPause", "OnResume"}) {
      SCOPED_TRACE(state);
      // The state and its length are checked separately, because a state can exist without a clip
      // that takes any time.
      EXPECT_GE(layer.FindState(state), 0);
      EXPECT_GT(view.GetAnimationLength(state), 0.0f);
    }
  }

  static bool HasWarnings(const engine::LogCapture& log) {
    for (const auto& line : log.Lines())
      if (line.level != engine::LogLevel::Info) {
        // The offending line's text is put into the failure, since the caller's EXPECT_FALSE alone
        // would not say what was logged.
        ADD_FAILURE() << line.text;
        return true;
      }
    return false;
  }
};

TEST_F(DialogTemplatesTest, TheDialogTemplatesBindEveryWidgetAndRunTheirClipsCleanly) {
  for (const UIType* type : {&UIType::DialogView, &UIType::ExitAffirmView}) {
    SCOPED_TRACE(type->Name);
    engine::LogCapture log;
    int center = 0;
    ContextManager::Instance().Push(
        std::make_shared<DialogContext>("标题", "内容", nullptr, [&] { ++center; }, *type));
    engine::Node* node = ViewNode(*type);
    ASSERT_NE(node, nullptr);
    auto* view = node->GetComponent<DialogView>();
    ASSERT_NE(view, nullptr);
    for (auto* button : {view->btnOk.get(), view->btnCenter.get(), view->mMaskBtn.get(), view->mCloseBtn.get()})
      EXPECT_NE(button, nullptr);
    for (auto* label : {view->txtTitle.get(), view->txtContent.get(), view->txtOk.get(), view->txtCenter.get()})
      EXPECT_NE(label, nullptr);
    ExpectLifecycleClips(*view);
    ExpectFinishedLook(node);
    // One second is meant to outlast the enter clip, and the same again after the press to outlast
    // the exit clip. Both later checks need that second wait: by default the callback runs only
    // after the exit animation, and the node is switched off at its end.
    Run(1);
    view->btnCenter->Press();
    Run(1);
    EXPECT_EQ(center, 1);
    EXPECT_FALSE(node->activeSelf());
    EXPECT_FALSE(HasWarnings(log));
  }
}

// The ribbon behind the title is shown only when there is a title to put on it; the same view
// shown again with a title brings it back.
TEST_F(DialogTemplatesTest, TheTitleRibbonShowsOnlyWithATitle) {
  for (const UIType* type : {&UIType::DialogView, &UIType::ExitAffirmView}) {
    SCOPED_TRACE(type->Name);
    // One view object serves all three passes, so the last one also proves that a ribbon already
    // shown is hidden again.
    for (const std::string title : {"", "退出游戏", ""}) {
      SCOPED_TRACE(title);
      ContextManager::Instance().Push(std::make_shared<DialogContext>(title, "内容", nullptr, nullptr, *type));
      auto* view = ViewNode(*type)->GetComponent<DialogView>();
      ASSERT_NE(view->titleRibbon.get(), nullptr);
      EXPECT_EQ(view->titleRibbon->activeSelf(), !title.empty());
      EXPECT_EQ(view->txtTitle->text(), title);
      Run(1);
      // Each dialog is closed before the next push: with a DialogContext still on top, the stack
      // would re-enter the old one and ignore the new title.
      view->btnCenter->Press();
      Run(1);
    }
  }
}

TEST_F(DialogTemplatesTest, TheTipTemplateBindsEveryWidgetAndLetsTapsThrough) {
  engine::LogCapture log;
  TipsManager::GetSingleton().Add("金币不足", 2);
  engine::Node* node = ViewNode(UIType::TipView);
  ASSERT_NE(node, nullptr);
  auto* view = node->GetComponent<TipView>();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->contextTxt.get(), nullptr);
  ASSERT_NE(view->canvasGroup.get(), nullptr);
  // A group that does not block raycasts leaves taps to whatever lies under the tip.
  EXPECT_FALSE(view->canvasGroup->blocksRaycasts());
  EXPECT_NE(view->panel.get(), nullptr);
  EXPECT_NE(view->fitter.get(), nullptr);
  ExpectLifecycleClips(*view);
  ExpectFinishedLook(node);
  Run(1);
  EXPECT_FLOAT_EQ(view->canvasGroup->alpha(), 1.0f);
  // The tip was added with a time of 2, so it is fully opaque after 1 second and gone after 3.
  Run(2);
  EXPECT_FALSE(node->activeSelf());
  EXPECT_FALSE(HasWarnings(log));
}

TEST_F(DialogTemplatesTest, TheNoConnectionTemplateBindsEveryWidget) {
  engine::LogCapture log;
  int confirm = 0;
  ContextManager::Instance().Push(std::make_shared<NetworkErrorContext>([&] { ++confirm; }));
  engine::Node* node = ViewNode(UIType::NetworkErrorView);
  ASSERT_NE(node, nullptr);
  auto* view = node->GetComponent<NetworkErrorView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->btnPlay.get(), nullptr);
  EXPECT_NE(view->mMaskBtn.get(), nullptr);
  EXPECT_NE(view->mCloseBtn.get(), nullptr);
  ExpectLifecycleClips(*view);
  ExpectFinishedLook(node);
  Run(1);
  view->btnPlay->Press();
  Run(1);
  // Read after the extra second, so a callback held back until the exit animation ends is counted
  // too.
  EXPECT_EQ(confirm, 1);
  EXPECT_FALSE(HasWarnings(log));
}

TEST_F(DialogTemplatesTest, TheLoadingTipTemplateShowsAndHides) {
  engine::LogCapture log;
  LoadingTipContext::PushTip();
  engine::Node* node = ViewNode(UIType::LoadingTipView);
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->GetComponent<LoadingTipView>(), nullptr);
  EXPECT_TRUE(node->activeSelf());
  ExpectFinishedLook(node);
  Run(1);
  LoadingTipContext::Pop();
  // No time is run after the pop: this view has to be hidden at once, without waiting for a clip.
  EXPECT_FALSE(node->activeSelf());
  EXPECT_FALSE(HasWarnings(log));
}

}  // namespace
