/*
 * Drives the view stack through pushes, pops and clears, and checks the result in three places:
 * the stack's list of contexts, the journal of lifecycle calls made on the views, and the scene
 * nodes' layers, order and canvas settings. Contexts are built with a number that comes back in
 * the journal, as in "HomeView:OnEnter:1", so an expectation can tell which context a view was
 * called with. The journal keeps growing during a test, so a test that is interested only in later
 * calls clears it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "platform/core/Log.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Layers.h"
#include "ui/HUIEventManager.h"

namespace viewstack_test {
namespace {

using Lines = std::vector<std::string>;

// The cut-out configs that UI_UPDATE_CUTOUT carried, as text, in order.
class CutoutEvents {
public:
  // The config is turned into text as the event arrives, so `seen` keeps its value at that moment.
  CutoutEvents()
      : handler_([this](HUIEvent& e) { seen.push_back(e.m_eventParams.cutoutConfig_param1.ToString()); }) {
    HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, handler_);
  }
  // The listener captures `this`, and the event manager outlives this object. Left registered, it
  // would write into a destroyed `seen` on the next event.
  ~CutoutEvents() { HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, handler_); }
  // A copy would hold a handler that still points at the first object, so copying is ruled out.
  CutoutEvents(const CutoutEvents&) = delete;
  CutoutEvents& operator=(const CutoutEvents&) = delete;
  std::vector<std::string> seen;

private:
  HUIEventManager::OnUIEventHandler handler_;
};

// TipView is deliberately not added here: the test of a template that cannot be loaded depends on
// that.
class ContextManagerTest : public ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    AddView(UIType::HomeView);
    AddView(UIType::GameView);
    AddView(UIType::PauseView);
    AddView(UIType::DialogView);
    AddView(UIType::SceneLoadingView);
  }
};

TEST_F(ContextManagerTest, PushingTheTopsOwnClassReentersItWithTheOldContext) {
  auto first = std::make_shared<HomeContext>(1);
  Stack().Push(first);
  Stack().Push(std::make_shared<HomeContext>(2));
  EXPECT_EQ(Stack().GetCount(), 1u);
  EXPECT_EQ(Stack().PeekOrNull(), first);
  EXPECT_EQ(View(UIType::HomeView)->mContext, first);
  // The second call carries 1, not 2: the pushed context is dropped, and the view is entered again
  // without a pause in between.
  EXPECT_EQ(Calls("HomeView"), (Lines{"OnEnter:1", "OnEnter:1"}));
}

TEST_F(ContextManagerTest, PushPausesTheTopAndEntersTheNewView) {
  Stack().Push(std::make_shared<HomeContext>(1));
  Stack().Push(std::make_shared<PauseContext>(2));
  // The old top is paused before the new view is entered.
  EXPECT_EQ(Journal(), (Lines{"HomeView:OnEnter:1", "HomeView:OnPause:1", "PauseView:OnEnter:2"}));
  EXPECT_EQ(Stack().GetCount(), 2u);
  EXPECT_EQ(canvasRoot->childCount(), 2u);
}

TEST_F(ContextManagerTest, ASecondEntryOfALowerDescriptorAndPopTakingTheLowest) {
  auto low = std::make_shared<HomeContext>(1);
  auto pause = std::make_shared<PauseContext>(2);
  // This context shares HomeView's descriptor but is a different class from `low`, so the stack
  // takes it as an entry of its own.
  auto high = std::make_shared<HomeAgainContext>(3);
  Stack().Push(low);
  Stack().Push(pause);
  Stack().Push(high);
  ASSERT_EQ(Stack().GetCount(), 3u);
  EXPECT_EQ(canvasRoot->childCount(), 2u);  // one view object per descriptor
  // The search by descriptor finds the lowest entry, although `high` matches too.
  EXPECT_EQ(Stack().GetUIType(UIType::HomeView), low);

  Journal().clear();
  Stack().Pop(UIType::HomeView, true);
  EXPECT_EQ(Stack().GetPopPreContext(), low);
  EXPECT_EQ(Stack().Contexts(), (std::vector<ContextManager::ContextPtr>{pause, high}));
  // Both calls reach the same view object: it exits for entry 1, then resumes for entry 3, which
  // is still on top.
  EXPECT_EQ(Journal(), (Lines{"HomeView:OnExit:1", "HomeView:OnResume:3"}));
}

TEST_F(ContextManagerTest, PopBelowTheTopExitsThatViewAndResumesTheTopOnlyWhenAsked) {
  struct Case {
    bool needResume;
    Lines pauseCalls;
  };
  for (const Case& c : {Case{true, {"OnEnter:2", "OnResume:2"}}, Case{false, {"OnEnter:2"}}}) {
    SCOPED_TRACE(c.needResume);
    Stack().PopAll();
    // Clearing comes after PopAll, because emptying the stack in the second pass journals exits
    // too.
    Journal().clear();
    CutoutEvents cutouts;
    auto pause = std::make_shared<PauseContext>(2);
    Stack().Push(std::make_shared<GameContext>(1));
    Stack().Push(pause);
    // Only the events sent by the pop below are to be counted, not those of the two pushes.
    cutouts.seen.clear();
    Stack().Pop(UIType::GameView, c.needResume);
    // There is no OnResume before the exit here, since GameView never became the top.
    EXPECT_EQ(Calls("GameView"), (Lines{"OnEnter:1", "OnPause:1", "OnExit:1"}));
    EXPECT_EQ(Calls("PauseView"), c.pauseCalls);
    EXPECT_EQ(Stack().PeekOrNull(), pause);
    // The band is updated for the uncovered top at once (a BaseView) either way.
    EXPECT_EQ(cutouts.seen, (Lines{UIType::PauseView.cutoutConfig.ToString()}));
    EXPECT_EQ(ViewNode(UIType::PauseView)->layer(), engine::LayerMask::NameToLayer("ForwardUI"));
  }
}

TEST_F(ContextManagerTest, PopOfADescriptorNotOnTheStackStillResumesTheTop) {
  Stack().Push(std::make_shared<HomeContext>(1));
  Stack().Pop(UIType::PauseView, true);
  EXPECT_EQ(Stack().GetCount(), 1u);
  EXPECT_EQ(Stack().GetPopPreContext(), nullptr);
  // Nothing was removed, yet the resume flag is still honoured for the view on top.
  EXPECT_EQ(Calls("HomeView"), (Lines{"OnEnter:1", "OnResume:1"}));
  Stack().PopAll();
  Stack().Pop(UIType::HomeView, true);  // an empty stack: nothing happens
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(ContextManagerTest, PopAllKeepsIgnoredViewsAndResumesEachViewBeforeItsExit) {
  auto loading = std::make_shared<SceneLoadingContext>(1);
  Stack().Push(loading);
  Stack().Push(std::make_shared<HomeContext>(2));
  Stack().Push(std::make_shared<PauseContext>(3));
  Journal().clear();
  Stack().PopAll({&UIType::SceneLoadingView});
  EXPECT_EQ(Stack().Contexts(), (std::vector<ContextManager::ContextPtr>{loading}));
  // Views leave from the top down, and each one uncovered is resumed before it goes: 3 exits, 2
  // resumes and exits, then 1 resumes and stays because it is on the ignore list.
  EXPECT_EQ(Journal(), (Lines{"PauseView:OnExit:3", "HomeView:OnResume:2", "HomeView:OnExit:2",
                              "SceneLoadingView:OnResume:1"}));

  Stack().PopAll();
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_EQ(Stack().PeekOrNull(), nullptr);
}

TEST_F(ContextManagerTest, PopAllClearsTheTips) {
  int cleared = 0;
  ContextManager::SetTipHooks({{}, {}, [&] { ++cleared; }});
  Stack().PopAll();
  // The hook refers to the local `cleared`, so it is taken out before the test returns.
  ContextManager::SetTipHooks({});
  EXPECT_EQ(cleared, 1);
}

TEST_F(ContextManagerTest, ViewsBeneathANormalTopLeaveThePictureAndComeBackUnderADialog) {
  const int forward = engine::LayerMask::NameToLayer("ForwardUI");
  const int out = engine::LayerMask::NameToLayer("OutUI");
  Stack().Push(std::make_shared<HomeContext>());
  Stack().Push(std::make_shared<GameContext>());
  EXPECT_EQ(ViewNode(UIType::HomeView)->layer(), out);
  // The child is checked as well, because the layer has to reach the whole subtree and not just
  // the view's root.
  EXPECT_EQ(ViewNode(UIType::HomeView)->Find("Panel")->layer(), out);
  EXPECT_EQ(ViewNode(UIType::GameView)->layer(), forward);

  // PauseView counts as a dialog, so everything beneath it is shown, even HomeView, which GameView
  // had hidden.
  Stack().Push(std::make_shared<PauseContext>());
  for (const UIType* type : {&UIType::HomeView, &UIType::GameView, &UIType::PauseView}) {
    SCOPED_TRACE(type->Name);
    EXPECT_EQ(ViewNode(*type)->layer(), forward);
    EXPECT_EQ(ViewNode(*type)->Find("Panel")->layer(), forward);
  }

  Stack().Pop(UIType::PauseView, true);
  // Layers are worked out again after the pop: GameView is the top once more and hides HomeView.
  EXPECT_EQ(ViewNode(UIType::HomeView)->layer(), out);
  EXPECT_EQ(ViewNode(UIType::GameView)->layer(), forward);
}

TEST_F(ContextManagerTest, ViewsAreSortedInStepsOfAHundredBySiblingOrder) {
  Stack().Push(std::make_shared<HomeContext>());
  Stack().Push(std::make_shared<PauseContext>());
  Stack().Push(std::make_shared<DialogContext>(UIType::DialogView));
  auto order = [&](const UIType& type) { return ViewNode(type)->GetComponent<engine::Canvas>()->sortingOrder(); };
  // The order is (sibling index + 1) * 100, so index 0 gives 100 and index 2 gives 300.
  EXPECT_EQ(order(UIType::HomeView), 100);
  EXPECT_EQ(order(UIType::PauseView), 200);
  EXPECT_EQ(order(UIType::DialogView), 300);
  EXPECT_EQ(UI().GetLastLayerIndex(), 300);

  // Re-entering the lowest view moves it to the front.
  Stack().Pop(UIType::DialogView, true);
  // Popped views stay under the canvas root, which is why PauseView and DialogView still have
  // orders to check below.
  Stack().Pop(UIType::PauseView, true);
  // A HomeContext would only re-enter the one on top, so the other class is used to get a real
  // second push.
  Stack().Push(std::make_shared<HomeAgainContext>());
  EXPECT_EQ(order(UIType::PauseView), 100);
  EXPECT_EQ(order(UIType::DialogView), 200);
  EXPECT_EQ(order(UIType::HomeView), 300);
  EXPECT_EQ(ViewNode(UIType::HomeView)->GetSiblingIndex(), 2);
}

TEST_F(ContextManagerTest, ViewCanvasesFollowTheirDescriptors) {
  Stack().Push(std::make_shared<HomeContext>());
  Stack().Push(std::make_shared<DialogContext>(UIType::DialogView));
  auto* home = ViewNode(UIType::HomeView)->GetComponent<engine::Canvas>();
  auto* dialog = ViewNode(UIType::DialogView)->GetComponent<engine::Canvas>();
  EXPECT_EQ(home->renderMode(), engine::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(home->worldCamera(), UI().GetUICamera());
  EXPECT_EQ(dialog->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(dialog->sortingLayerName(), "ForwardUI");
  EXPECT_TRUE(dialog->overrideSorting());
  auto* scaler = ViewNode(UIType::DialogView)->GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->screenMatchMode(), engine::ScreenMatchMode::Expand);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1);
  EXPECT_EQ(ViewNode(UIType::HomeView)->GetComponent<engine::CanvasScaler>()->screenMatchMode(),
            engine::ScreenMatchMode::MatchWidthOrHeight);
}

TEST_F(ContextManagerTest, AMissingTemplateIsLoggedAndTheViewBelowIsResumed) {
  Stack().Push(std::make_shared<HomeContext>(1));
  engine::LogCapture log;
  Stack().Push(std::make_shared<DialogContext>(UIType::TipView, 2));
  EXPECT_TRUE(log.Contains("Load ui asset object failure:View/Dialogs/TipView"));
  EXPECT_EQ(Stack().GetCount(), 1u);
  // The push pauses HomeView before the load fails, so the failure has to resume it or it would
  // stay paused while on top.
  EXPECT_EQ(Calls("HomeView"), (Lines{"OnEnter:1", "OnPause:1", "OnResume:1"}));
  EXPECT_EQ(ViewNode(UIType::HomeView)->layer(), engine::LayerMask::NameToLayer("ForwardUI"));
  // Still usable afterwards.
  Stack().Push(std::make_shared<PauseContext>(3));
  EXPECT_EQ(Stack().GetCount(), 2u);
}

TEST_F(ContextManagerTest, PeekingLooksThroughContextsOfAClass) {
  EXPECT_EQ(Stack().PeekOrNull<PauseContext>(), nullptr);
  auto home = std::make_shared<HomeContext>();
  Stack().Push(home);
  Stack().Push(std::make_shared<PauseContext>());
  // The class given is the one to skip: PauseContext on top is passed over and the first context
  // of another class is returned.
  EXPECT_EQ(Stack().PeekOrNull<PauseContext>(), home);
  // Both contexts derive from TaggedContext, so all are skipped and nothing is left.
  EXPECT_EQ(Stack().PeekOrNull<TaggedContext>(), nullptr);
  EXPECT_TRUE(Stack().IsTargetContext<PauseContext>());
  EXPECT_TRUE(Stack().IsTargetContext<TaggedContext>());  // a base class of the top's
  EXPECT_FALSE(Stack().IsTargetContext(*home));
}

TEST_F(ContextManagerTest, IsTargetContextIsFalseOnAnEmptyStack) {
  // BaseContext would match whatever context was on top, so only the empty stack can make this
  // false.
  EXPECT_FALSE(Stack().IsTargetContext<BaseContext>());
}

}  // namespace
}  // namespace viewstack_test
