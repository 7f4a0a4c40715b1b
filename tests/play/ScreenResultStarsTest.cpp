// The result screen's stars without a play in the scene: a time-out shows the three grey
// stars of its decoration and lights none; a win with no recorded play lights none either
// (nothing was earned that the screen could show) but states the rule.

#include <string>

#include "ScreenTestFixture.h"
#include "platform/widgets/Image.h"
#include "play/LevelCompleteContext.h"
#include "play/LevelCompleteView.h"
#include "play/LevelStars.h"

namespace screen_test {
namespace {

class ScreenResultStarsTest : public ScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenResultStarsTest, WithoutEarnedStarsNoneIsLit) {
  const bool isTimeout = GetParam();
  auto context = std::make_shared<LevelCompleteContext>();
  context->GameType = GameType::LUMORA;
  context->WorldId = kWorldId;
  context->LevelIndex = 1;
  context->isTimeout = isTimeout;
  Stack().Push(context);
  Run(2.0);
  auto* view = View<LevelCompleteView>(UIType::LevelCompleteView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->earnedStars, 0);
  EXPECT_EQ(view->litStars, 0);
  for (int i = 1; i <= LevelCompleteView::kStarCount; ++i) {
    const std::string star = "Star" + std::to_string(i);
    engine::Node* lit = view->succeedGo->Find(star + "/Lit");
    ASSERT_NE(lit, nullptr) << star;
    EXPECT_FALSE(lit->activeSelf()) << star;
    // Under the lit star, and on the time-out's decoration, the grey one.
    for (engine::Node* decoration : {view->succeedGo.get(), view->failedGo.get()}) {
      auto* grey = decoration->Find(star)->GetComponent<engine::Image>();
      ASSERT_NE(grey, nullptr);
      ASSERT_NE(grey->sprite(), nullptr);
      EXPECT_EQ(grey->sprite()->name, "star_empty");
    }
  }
  EXPECT_EQ(view->failedGo->activeSelf(), isTimeout);
  ASSERT_TRUE(view->txtStarRule);
  EXPECT_EQ(view->txtStarRule->text(), Games::Lumora::LevelStars::kRuleText);
  EXPECT_EQ(view->txtStarRule->node()->activeInHierarchy(), !isTimeout);
}

INSTANTIATE_TEST_SUITE_P(WinOrTimeout, ScreenResultStarsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Timeout" : "Win"; });

}  // namespace
}  // namespace screen_test
