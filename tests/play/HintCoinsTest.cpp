// The hint bought with coins on the play screen, where no free hint is left and no video is
// ready (no ad plugin serves this stage): with at least the price the hint comes and the
// balance falls by exactly the price; with less the tip says so and nothing is spent.

#include <ostream>
#include <string>

#include "ScreenTestFixture.h"
#include "platform/core/Log.h"
#include "play/HintButton.h"
#include "ui/HUIEventHelper.h"

namespace screen_test {
namespace {

struct CoinCase {
  const char* name;
  std::int32_t coins;
  bool hinted;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class HintCoinsTest : public ScreenTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(HintCoinsTest, APressPaysThePriceOnlyWhenThePlayerHasIt) {
  const CoinCase c = GetParam();
  int hints = 0;
  HUIEventHelper::AddHintListener(HUIEventManager::OnUIEventHandler([&](HUIEvent&) { ++hints; }));
  GameData& data = GameData::Instance();
  data.SetHasFreeHint(false);
  data.SetCoin(c.coins);
  ASSERT_EQ(data.Coin(), c.coins);
  GameView* view = OpenGameView();
  ASSERT_NE(view, nullptr);
  HintButton* hint = view->hint.get();
  ASSERT_EQ(hint->shownPayment(), HintButton::Payment::Coins);
  // The price is on the button, with its coin mark.
  ASSERT_NE(hint->coinPrice.get(), nullptr);
  EXPECT_TRUE(hint->coinPrice->activeSelf());
  EXPECT_FALSE(hint->adIcon->activeSelf());
  engine::Node* label = hint->coinPrice->Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), std::to_string(HintButton::kCoinHintPrice));
  ASSERT_NE(hint->coinPrice->Find("Coin"), nullptr);

  engine::LogCapture log;
  const std::size_t before = AnalyticsEvents("game_hint").size();
  view->btnHint->Press();
  Run(0.5);
  EXPECT_EQ(hints, c.hinted ? 1 : 0);
  EXPECT_EQ(data.Coin(), c.hinted ? c.coins - HintButton::kCoinHintPrice : c.coins);
  EXPECT_EQ(log.Count(std::string("Tip:") + HintButton::NO_COIN_TIP), c.hinted ? 0u : 1u);
  const auto records = AnalyticsEvents("game_hint");
  ASSERT_EQ(records.size(), before + (c.hinted ? 1 : 0));
  if (c.hinted) {
    EXPECT_EQ(records.back()["params"]["source"], HintButton::COIN_HINT_SOURCE);
  }
}

INSTANTIATE_TEST_SUITE_P(Balances, HintCoinsTest,
                         ::testing::Values(CoinCase{"Plenty", 100, true},
                                           CoinCase{"ExactlyThePrice", HintButton::kCoinHintPrice, true},
                                           CoinCase{"OneShort", HintButton::kCoinHintPrice - 1, false},
                                           CoinCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screen_test
