/*
 * Plays views with animation clips through the view stack and checks when their end hooks, sounds,
 * cutout events and ad widgets take effect. The fixture builds views from clip lengths or raw
 * templates, Run and Frames advance time, and Journal and Calls give the hook calls that the views
 * recorded. Timing is tested by stopping just before a clip's end and again just after it. Sound
 * player, ad finder and event listeners are shared beyond one view, so each test or TearDown takes
 * them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "platform/core/Log.h"
#include "platform/widgets/Button.h"
#include "ui/HUIEventManager.h"

namespace viewstack_test {
namespace {

using Lines = std::vector<std::string>;

class AnimateViewTest : public ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    // The player writes into this fixture's sounds, so TearDown must clear it before the fixture
    // is gone.
    AnimateView::SetSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
  }
  void TearDown() override {
    AnimateView::SetSoundPlayer({});
    ViewStackTest::TearDown();
  }
  // Null when the view is not an AnimateView.
  AnimateView* Animated(const UIType& type) { return dynamic_cast<AnimateView*>(View(type)); }

  Lines sounds;
};

TEST_F(AnimateViewTest, TheCutoutUpdateOfAPopWaitsForTheUncoveredViewsExitClip) {
  // No enter clip and an exit clip of 0.4 seconds, the length that the cutout update must wait
  // for.
  AddAnimateView(UIType::HomeView, 0, 0.4f);
  AddView(UIType::PauseView);
  Stack().Push(std::make_shared<HomeContext>());
  Stack().Push(std::make_shared<PauseContext>());
  EXPECT_FLOAT_EQ(Animated(UIType::HomeView)->GetExitAnimationLength(), 0.4f);

  Lines seen;
  HUIEventManager::OnUIEventHandler handler(
      [&](HUIEvent& e) { seen.push_back(e.m_eventParams.cutoutConfig_param1.ToString()); });
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, handler);
  Stack().Pop(UIType::PauseView, true);
  EXPECT_TRUE(seen.empty());
  // 0.35 seconds is still inside the 0.4 second clip; the 0.1 that follows brings the total to
  // 0.45.
  Run(0.35);
  EXPECT_TRUE(seen.empty());
  Run(0.1);
  EXPECT_EQ(seen, (Lines{CutoutConfig::BLACK_CUTOUTCONFIG.ToString()}));
  // The handler refers to the local list seen, so it must not outlive this test.
  HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_UPDATE_CUTOUT, handler);
}

TEST_F(AnimateViewTest, EachStepEndsInItsHookAfterItsClip) {
  // One step: the state to play, the hook expected at its end and the length of its clip.
  struct Case {
    const UIType* type;
    const char* state;
    const char* end;
    float clip;  // 0: the template has no clip of that name
  };
  for (const Case& c : {Case{&UIType::HomeView, "OnEnter", "EnterEnd", 0.5f},
                        Case{&UIType::GameView, "OnExit", "ExitEnd", 0.25f},
                        Case{&UIType::PauseView, "OnPause", "PauseEnd", 0.0f},
                        Case{&UIType::DialogView, "OnResume", "ResumeEnd", 0.3f}}) {
    SCOPED_TRACE(c.state);
    const std::string state = c.state;
    // The lengths are given in the order enter, exit, pause, resume. Only the tested state gets
    // the case's length; enter otherwise gets 0.1 and the others none.
    AddAnimateView(*c.type, state == "OnEnter" ? c.clip : 0.1f, state == "OnExit" ? c.clip : 0,
                   state == "OnPause" ? c.clip : 0, state == "OnResume" ? c.clip : 0);
    engine::Node* obj = UI().GetSingleUI(*c.type, true);
    ASSERT_NE(obj, nullptr);
    auto* view = obj->GetComponent<AnimateView>();
    Frames(1);
    auto context = std::make_shared<HomeContext>(5);
    // Drops whatever was recorded while the view was made, so only the tested step counts.
    Journal().clear();
    view->SetAnimatorState(context, state);
    const std::string endLine = std::string(c.end) + ":5";
    // With a clip, the hook must still be silent 0.05 seconds before the end and have run 0.05
    // seconds after it. Without one, it must have run by the time SetAnimatorState returns, as no
    // time passes before the check below.
    if (c.clip > 0) {
      EXPECT_TRUE(Calls(c.type->Name).empty());
      EXPECT_EQ(view->_animator->GetCurrentAnimatorStateInfo(view->animatorLayer).name, state);
      Run(c.clip - 0.05);
      EXPECT_TRUE(Calls(c.type->Name).empty());
      Run(0.1);
    }
    EXPECT_EQ(Calls(c.type->Name), (Lines{endLine}));
  }
}

TEST_F(AnimateViewTest, ANewStepCancelsTheEndOfTheOneBefore) {
  AddAnimateView(UIType::HomeView, 0.5f, 0.2f);
  Stack().Push(std::make_shared<HomeContext>(1));
  Run(0.1);
  Stack().Pop(UIType::HomeView, true);
  // The enter clip would have ended 0.5 seconds after the push, well within this second. No
  // EnterEnd in the journal shows that the exit cancelled it.
  Run(1);
  EXPECT_EQ(Calls("HomeView"), (Lines{"OnEnter:1", "OnExit:1", "ExitEnd:1"}));
}

TEST_F(AnimateViewTest, AnUnknownStateIsLoggedAndCallsNoHook) {
  AddAnimateView(UIType::HomeView, 0.5f, 0.5f);
  auto* view = UI().GetSingleUI(UIType::HomeView, true)->GetComponent<AnimateView>();
  engine::LogCapture log;
  view->SetAnimatorState(std::make_shared<HomeContext>(), "Jump");
  Run(1);
  EXPECT_TRUE(log.Contains("SetAnimatorState failured:0 Jump"));
  EXPECT_TRUE(Calls("HomeView").empty());
}

// An animated part that writes its calls into a list shared with the test, or throws instead.
class Part : public engine::Component, public AnimateView::IAnim {
public:
  Part(Lines& out, std::string name, bool fails) : out_(out), name_(std::move(name)), fails_(fails) {}
  // Without a list from outside, the part records into its own dummy_. Only a reference is bound
  // here, before dummy_ is constructed, and nothing is written through it until later.
  Part() : Part(dummy_, "", false) {}
  void OnEnter() override { Record("enter"); }
  void OnExit() override { Record("exit"); }

private:
  void Record(const char* what) {
    // Throws before recording, so a failing part leaves no line in the list.
    if (fails_) throw std::runtime_error(name_ + " broke");
    out_.push_back(name_ + ":" + what);
  }
  Lines dummy_;
  Lines& out_;
  std::string name_;
  bool fails_;
};

TEST_F(AnimateViewTest, AFailingPartIsLoggedAndTheOthersStillRun) {
  AddAnimateView(UIType::HomeView, 0.2f, 0.2f);
  engine::Node* obj = UI().GetSingleUI(UIType::HomeView, true);
  auto* view = obj->GetComponent<AnimateView>();
  Lines parts;
  // The failing part sits between two working ones, so "c" shows that the parts after it are still
  // called.
  for (auto [name, fails] : {std::pair{"a", false}, std::pair{"b", true}, std::pair{"c", false}}) {
    auto* part = obj->AddComponent<Part>(parts, name, fails);
    view->AddAnim(*part, part->Handle());
  }
  // Registered and then destroyed before the first step: the view must skip it, and the expected
  // lines hold no "gone".
  engine::Node* gone = engine::Node::Create("Gone", obj);
  auto* goner = gone->AddComponent<Part>(parts, "gone", false);
  view->AddAnim(*goner, goner->Handle());
  engine::Node::Destroy(gone);
  Frames(1);

  engine::LogCapture log;
  auto context = std::make_shared<HomeContext>(1);
  view->OnEnter(context);
  view->OnExit(context);
  EXPECT_EQ(parts, (Lines{"a:enter", "c:enter", "a:exit", "c:exit"}));
  EXPECT_TRUE(log.Contains("b broke"));
  // Goes past the 0.2 second exit clip: the broken part must not keep the view's own ExitEnd from
  // running.
  Run(0.3);
  EXPECT_EQ(Calls("HomeView").back(), "ExitEnd:1");
}

TEST_F(AnimateViewTest, FlySoundsPlayOnEnterAndJustAfterExit) {
  AddAnimateView(UIType::HomeView, 0.2f, 0.2f);
  Stack().Push(std::make_shared<HomeContext>());
  // The sound does not play within Push itself but in one of the next two frames.
  EXPECT_TRUE(sounds.empty());
  Frames(2);
  EXPECT_EQ(sounds, (Lines{"audio_pause_in"}));
  Stack().Pop(UIType::HomeView, true);
  // The exit sound is still missing 0.05 seconds after the pop and has played by 0.15, before the
  // 0.2 second clip is over.
  Run(0.05);
  EXPECT_EQ(sounds.size(), 1u);
  Run(0.1);
  EXPECT_EQ(sounds, (Lines{"audio_pause_in", "audio_pause_out"}));
}

TEST_F(AnimateViewTest, BreathingScalesBackAndForth) {
  AddAnimateView(UIType::HomeView, 0.2f, 0.2f);
  auto* view = UI().GetSingleUI(UIType::HomeView, true)->GetComponent<AnimateView>();
  engine::Node* panel = engine::Node::Create("Badge", view->node());  // not driven by the view's clips
  view->PlayBreathAnim(panel, 2);
  // With the argument 2, the scale peaks at 1.1 after half a second and is back at 1 after a whole
  // one.
  Run(0.5);
  EXPECT_NEAR(panel->rect().localScale().x, 1.1f, 0.01f);
  Run(0.5);
  EXPECT_NEAR(panel->rect().localScale().x, 1.0f, 0.01f);

  engine::LogCapture log;
  // A null node is logged rather than dereferenced.
  view->PlayBreathAnim(nullptr, 1);
  EXPECT_TRUE(log.Contains("PlayBreathAnim error: ,rootTf is null"));
}

TEST_F(AnimateViewTest, TheMaskButtonClosesTheViewAndOnlyABaseViewHidesAtOnce) {
  // One template for both kinds of view: "@VIEW" is replaced by the component type, and maskBtn
  // names the child whose button closes the view.
  const std::string withMask = R"({"root": {"components": [{"type": "@VIEW", "maskBtn": "Mask"}],
    "children": [{"name": "Panel"}, {"name": "Mask", "components": [{"type": "Button"}]}]}})";
  auto view = [&](const char* type) {
    std::string text = withMask;
    text.replace(text.find("@VIEW"), 5, type);
    return text;
  };
  AddView(UIType::HomeView);
  AddRaw(UIType::PauseView, view("JournalView"));
  AddRaw(UIType::DialogView, view("JournalAnimateView"));
  Stack().Push(std::make_shared<HomeContext>(1));
  Stack().Push(std::make_shared<PauseContext>(2));
  Stack().Push(std::make_shared<DialogContext>(UIType::DialogView, 3));

  Journal().clear();
  // A click on the mask pops the dialog on top, leaving the pause and home views.
  View(UIType::DialogView)->mMaskBtn->onClick.Invoke();
  EXPECT_EQ(Stack().GetCount(), 2u);
  EXPECT_TRUE(ViewNode(UIType::DialogView)->activeSelf());  // its exit animation hides it
  View(UIType::PauseView)->UIPopSelf(UIType::PauseView);
  // A plain view is inactive as soon as it is popped, unlike the animated dialog above.
  EXPECT_FALSE(ViewNode(UIType::PauseView)->activeSelf());
  EXPECT_EQ(Stack().GetCount(), 1u);
  // Without clips the exit ends at once.
  EXPECT_EQ(Journal(), (Lines{"DialogView:OnExit:3", "DialogView:ExitEnd:3", "PauseView:OnResume:2",
                              "PauseView:OnExit:2", "HomeView:OnResume:1"}));
  EXPECT_EQ(View(UIType::PauseView)->source, "PauseView");
}

TEST_F(AnimateViewTest, TheNativeAdWidgetOfTheViewsSlotShowsWhileTheViewIsEntered) {
  AddRaw(UIType::LevelCompleteView,
         R"({"root": {"components": [{"type": "JournalView", "nativeAdType": 2, "adParent": "Panel"}],
             "children": [{"name": "Panel"}]}})");
  AddView(UIType::PauseView);
  // The widget starts inactive, so its later state can come only from the view.
  engine::Node* widget = engine::Node::Create("NativeAd");
  widget->SetActive(false);
  std::vector<NativeAdType> asked;
  // The finder stands for the ad system: it notes the slot asked for and always hands out the same
  // widget.
  BaseView::SetNativeAdFinder([&](BaseView&, NativeAdType type) {
    asked.push_back(type);
    return widget;
  });
  auto context = std::make_shared<DialogContext>(UIType::LevelCompleteView);
  Stack().Push(context);
  BaseView* view = View(UIType::LevelCompleteView);
  // The template's number 2 arrives as LevelComplete, and the finder is asked exactly once.
  EXPECT_EQ(asked, (std::vector<NativeAdType>{NativeAdType::LevelComplete}));
  EXPECT_EQ(view->adParent.get(), ViewNode(UIType::LevelCompleteView)->Find("Panel"));
  EXPECT_TRUE(widget->activeSelf());
  Stack().Pop(UIType::LevelCompleteView, true);
  EXPECT_FALSE(widget->activeSelf());

  // A view without a slot asks for nothing and defaults its ad parent to itself.
  Stack().Push(std::make_shared<PauseContext>());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(View(UIType::PauseView)->adParent.get(), ViewNode(UIType::PauseView));
  // The finder holds references to this test's locals and has to be removed before they go out of
  // scope.
  BaseView::SetNativeAdFinder({});
}

}  // namespace
}  // namespace viewstack_test
