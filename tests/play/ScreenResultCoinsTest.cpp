// The result screen's finish coins fly from the reward to the coin counter at the top,
// which counts up from the old balance and ends on the new one.

#include <algorithm>

#include "ScreenTestFixture.h"
#include "menus/widgets/GoldInfoUI.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Graphic.h"
#include "play/LevelCompleteContext.h"
#include "play/LevelCompleteView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace screen_test {
namespace {

class ScreenResultCoinsTest : public ScreenTest {
protected:
  // Opens the result of a level won for the first time and steps only 0.1 seconds, so the caller
  // gets the view before its coins set off.
  LevelCompleteView* OpenResult() {
    auto context = std::make_shared<LevelCompleteContext>();
    context->GameType = GameType::LUMORA;
    context->WorldId = kWorldId;
    context->LevelIndex = 1;
    context->CompletedNewLevel = true;
    context->title = "第2关";
    Stack().Push(context);
    Run(0.1);
    return View<LevelCompleteView>(UIType::LevelCompleteView);
  }
  // The fly panel among the active scene's roots.
  static engine::Node* FlyPanel() {
    // A node already marked as destroyed may still be listed among the roots, so it is passed
    // over.
    for (engine::Node* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->name() == "FlyPanel" && !root->IsDestroyed()) return root;
    return nullptr;
  }
};

TEST_F(ScreenResultCoinsTest, TheFinishCoinsFlyToTheCounterWhichEndsOnTheNewBalance) {
  const std::int32_t before = GameData::Instance().Coin();
  LevelCompleteView* view = OpenResult();
  ASSERT_NE(view, nullptr);
  GoldInfoUI* counter = view->goldInfo.get();
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->txtCoin);
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before));
  EXPECT_EQ(FlyPanel(), nullptr);

  // Entry animation plus coin delay, with 0.05 seconds on top, lands just after the coins have set
  // off.
  Run(view->GetAnimationLength("OnEnter") + LevelCompleteView::kCoinDelay + 0.05);
  // The stored balance and the shown one part here: the data already has the reward, while the
  // counter keeps the old number until the coins arrive.
  EXPECT_EQ(GameData::Instance().Coin(), before + LevelCompleteView::kFinishCoins) << "stored at once";
  // This reference empties when the node is destroyed, so the checks at the end can use it without
  // touching a dead node.
  engine::Ref<engine::Node> panel(FlyPanel());
  ASSERT_TRUE(panel) << "the coins set off";
  EXPECT_TRUE(counter->IsCounting());
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before)) << "the counter waits for the coins";
  // The coins draw above the result screen, through the UI camera.
  Run(0.3);
  const auto items = engine::CanvasRenderer::CollectDrawList();
  // Later entries in the list are drawn on top. If the view ends at entry 40 and the coins take 41
  // to 50, firstCoin is 41 and the order is right. Without coins firstCoin would stay at the
  // list's size and pass as well, which is why their number is checked too.
  std::size_t coins = 0, lastViewItem = 0, firstCoin = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    engine::Graphic* g = items[i].graphic.get();
    if (!g) continue;
    if (g->node()->IsChildOf(panel.get())) {
      ++coins;
      firstCoin = std::min(firstCoin, i);
      EXPECT_TRUE(items[i].camera) << "drawn by the UI camera";
    } else if (g->node()->IsChildOf(view->node())) {
      lastViewItem = i;
    }
  }
  EXPECT_EQ(coins, 10u);
  EXPECT_GT(firstCoin, lastViewItem);

  Run(2.0);
  EXPECT_FALSE(counter->IsCounting());
  EXPECT_EQ(counter->txtCoin->text(), std::to_string(before + LevelCompleteView::kFinishCoins));
  // The panel may already be destroyed or merely hidden at this point; it must be gone for good
  // 2.5 seconds later.
  EXPECT_TRUE(!panel || !panel->activeSelf()) << "the panel is done";
  Run(2.5);
  EXPECT_FALSE(panel);
}

TEST_F(ScreenResultCoinsTest, TheCoinsDrawAboveTheViewsUnderACanvasRootThatOutlivedItsCamera) {
  // The canvas root kept across scene loads: its camera went with the scene it came from,
  // so it and the views in it draw as an overlay.
  engine::Node* root = UIManager::Instance().GetCanvasRoot();
  ASSERT_NE(root, nullptr);
  auto* rootCanvas = root->AddComponent<engine::Canvas>();
  // Camera mode with no camera assigned here recreates the state of a root whose camera went away
  // with its scene.
  rootCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  LevelCompleteView* view = OpenResult();
  ASSERT_NE(view, nullptr);
  // The extra 0.35 seconds reach the same moment of the flight as the 0.05 and 0.3 of the test
  // above.
  Run(view->GetAnimationLength("OnEnter") + LevelCompleteView::kCoinDelay + 0.35);
  engine::Node* panel = FlyPanel();
  ASSERT_NE(panel, nullptr);
  const auto items = engine::CanvasRenderer::CollectDrawList();
  std::size_t coins = 0, lastViewItem = 0, firstCoin = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    engine::Graphic* g = items[i].graphic.get();
    if (!g) continue;
    // The coins are not checked for a camera here; what counts is that they still come after the
    // view's own graphics.
    if (g->node()->IsChildOf(panel)) {
      ++coins;
      firstCoin = std::min(firstCoin, i);
    } else if (g->node()->IsChildOf(view->node())) {
      lastViewItem = i;
    }
  }
  EXPECT_EQ(coins, 10u);
  EXPECT_GT(firstCoin, lastViewItem) << "the coins fly in front of the result screen";
}

TEST_F(ScreenResultCoinsTest, AScreenClosedBeforeTheCoinsComeStillGetsThemWithoutAFlight) {
  const std::int32_t before = GameData::Instance().Coin();
  LevelCompleteView* view = OpenResult();
  ASSERT_NE(view, nullptr);
  // Stops between the end of the entry animation and the moment the coins would set off.
  Run(view->GetAnimationLength("OnEnter") + 0.05);
  view->UIPopSelf();
  Run(1.0);
  // The reward does not depend on the view staying open: closing skips the flight, but the full
  // amount is still stored.
  EXPECT_EQ(GameData::Instance().Coin(), before + LevelCompleteView::kFinishCoins);
  EXPECT_EQ(FlyPanel(), nullptr);
}

}  // namespace
}  // namespace screen_test
