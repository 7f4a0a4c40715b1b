// The game screens' templates of the content package: each makes its view with every field
// bound, its four lifecycle clips on "Base Layer", and its texts in the CJK font.

#include <functional>
#include <vector>

#include "ScreenTestFixture.h"
#include "platform/anim/Animator.h"
#include "platform/widgets/Text.h"
#include "play/HintButton.h"
#include "play/LevelCompleteView.h"
#include "play/PauseView.h"
#include "play/TimesUpView.h"

namespace screen_test {
namespace {

// Makes each screen's node from its template through UIManager, without pushing a context, and
// inspects the result. A case pairs the screen's descriptor with a function that finds the view
// component and returns the names of what is unbound or wrongly bound, so an empty list passes and
// a failure prints the names. The shared test body then checks the animator states, the clip
// lengths and the texts below the node. The font path here is compared as exact text with the one
// each font reports.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Points at the descriptor instead of copying it, since descriptors are told apart by address, as
// the fixture's CountOnStack does.
struct TemplateCase {
  const UIType* type;
  // Names of the view's fields that are not bound; empty when all are.
  std::function<std::vector<std::string>(engine::Node&)> unbound;
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.type->Path; }

// A template, so that references to different component types share one check. It tests only that
// the reference is set, not what it points to.
template <class R>
void Need(std::vector<std::string>& missing, const char* name, const R& ref) {
  if (!ref) missing.emplace_back(name);
}

std::vector<std::string> GameViewUnbound(engine::Node& n) {
  std::vector<std::string> missing;
  auto* v = n.GetComponent<GameView>();
  // Without the component there are no fields to read, so the class name alone is reported and the
  // function ends.
  if (!v) return {"GameView"};
  Need(missing, "btnBack", v->btnBack);
  Need(missing, "btnHint", v->btnHint);
  Need(missing, "btnPause", v->btnPause);
  Need(missing, "hint", v->hint);
  Need(missing, "gameBtns", v->gameBtns);
  Need(missing, "txtTitle", v->txtTitle);
  Need(missing, "txtTime", v->txtTime);
  // The countdown's normal colour is taken from the title: the two start alike.
  if (v->txtTime && v->txtTitle && !(v->txtTime->color() == v->txtTitle->color()))
    missing.emplace_back("txtTime colour differs from txtTitle");
  // Skipped when hint is unbound, which has already been reported above under its own name.
  if (auto* h = v->hint.get()) {
    Need(missing, "hint.btn", h->btn);
    Need(missing, "hint.hintText", h->hintText);
    Need(missing, "hint.adIcon", h->adIcon);
    // Both references have to lead to the same button. An unbound hint.btn is left out here
    // because it is already in the list.
    if (h->btn && h->btn.get() != v->btnHint.get()) missing.emplace_back("hint.btn is not btnHint");
  }
  return missing;
}

std::vector<std::string> TimesUpUnbound(engine::Node& n) {
  // Finding the component is the whole check; no field is looked at for this screen.
  return n.GetComponent<TimesUpView>() ? std::vector<std::string>{} : std::vector<std::string>{"TimesUpView"};
}

std::vector<std::string> PauseUnbound(engine::Node& n) {
  std::vector<std::string> missing;
  auto* v = n.GetComponent<PauseView>();
  if (!v) return {"PauseView"};
  Need(missing, "btnCenter", v->btnCenter);
  Need(missing, "btnOk", v->btnOk);
  return missing;
}

std::vector<std::string> ResultUnbound(engine::Node& n) {
  std::vector<std::string> missing;
  auto* v = n.GetComponent<LevelCompleteView>();
  if (!v) return {"LevelCompleteView"};
  Need(missing, "btnNext", v->btnNext);
  Need(missing, "btnReStart", v->btnReStart);
  Need(missing, "btnAdContinueGame", v->btnAdContinueGame);
  Need(missing, "txtLevelName", v->txtLevelName);
  Need(missing, "succeedGo", v->succeedGo);
  Need(missing, "failedGo", v->failedGo);
  Need(missing, "overParticle", v->overParticle);
  Need(missing, "redPackageBtn", v->redPackageBtn);
  // A plain value and not a reference, so it is compared with the expected kind instead of going
  // through Need.
  if (v->nativeAdType != NativeAdType::LevelComplete) missing.emplace_back("nativeAdType");
  return missing;
}

class ScreenTemplatesTest : public ScreenTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(ScreenTemplatesTest, MakesTheViewWithEveryFieldTheClipsAndTheFont) {
  const UIType& type = *GetParam().type;
  engine::Node* view = UIManager::Instance().GetSingleUI(type, true);
  ASSERT_NE(view, nullptr) << type.Path;
  // Comparing with an empty list, rather than asking for emptiness, makes a failure print the
  // missing names.
  EXPECT_EQ(GetParam().unbound(*view), std::vector<std::string>{}) << type.Path;

  auto* animator = view->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr) << type.Path;
  const int layer = animator->GetLayerIndex("Base Layer");
  // The index is passed to HasState below, so a layer that was not found must stop the test here.
  ASSERT_GE(layer, 0) << type.Path;
  auto* animate = view->GetComponent<AnimateView>();
  ASSERT_NE(animate, nullptr);
  for (const char* state : {"OnEnter", "OnExit", "OnPause", "OnResume"}) {
    EXPECT_TRUE(animator->HasState(layer, state)) << type.Path << " " << state;
    // A state can exist without giving any playing time, and the timing tests wait for these
    // lengths, so the length is checked apart from the state.
    EXPECT_GT(animate->GetAnimationLength(state), 0.0f) << type.Path << " " << state;
  }
  EXPECT_GT(animate->GetExitAnimationLength(), 0.0f);

  const std::vector<engine::Text*> texts = view->GetComponentsInChildren<engine::Text>(true);
  // Without this, a screen with no texts would pass the loop below unchecked.
  ASSERT_FALSE(texts.empty()) << type.Path;
  for (engine::Text* t : texts) {
    // An assert, because the font is dereferenced on the next line.
    ASSERT_NE(t->font(), nullptr) << t->node()->name();
    EXPECT_EQ(t->font()->path, kFontPath) << t->node()->name();
    EXPECT_FALSE(t->text().empty()) << t->node()->name();
  }
}

// The descriptor's Name becomes part of the test name, so it must be unique among the cases and
// hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(GameScreens, ScreenTemplatesTest,
                         ::testing::Values(TemplateCase{&UIType::GameView, GameViewUnbound},
                                           TemplateCase{&UIType::TimesUpView, TimesUpUnbound},
                                           TemplateCase{&UIType::PauseView, PauseUnbound},
                                           TemplateCase{&UIType::LevelCompleteView, ResultUnbound}),
                         [](const auto& info) { return info.param.type->Name; });

}  // namespace
}  // namespace screen_test
