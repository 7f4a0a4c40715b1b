/*
 * Checks the list of view descriptors that UIType::All() hands out and what a descriptor derives
 * from its constructor arguments. The expected rows stand in kTable, and the first test walks both
 * lists by index, so the order of the descriptors is checked as strictly as their content. A
 * letter in each row is expanded by the test into a camera type, a screen match mode and a match
 * value. The second test builds descriptors by hand to check their name, text form and configs.
 */
#include "ui/UIType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::ScreenMatchMode;

// One row of the descriptor table: path, camera type ('d'efault, 'N'ormal, 'D'ialog,
// 'O'verlay) and whether the band is the black one.
struct Row {
  const char* path;
  // 'd' and 'N' both expect the Normal camera and differ in scaling: 'd' expects
  // MatchWidthOrHeight with 0, the other letters Expand with 1.
  char canvas;
  bool black;
};

// Row i is compared with All()[i], so a new descriptor needs its row at the same position, not
// just somewhere in the table.
const Row kTable[] = {
    {"View/LauncherView", 'd', true},
    {"View/SceneLoadingView", 'O', false},
    {"View/HomeView", 'd', true},
    {"View/DailyView", 'N', false},
    {"View/GameView", 'N', false},
    {"View/Dialogs/LevelCompleteView", 'D', false},
    {"View/Dialogs/NetworkErrorView", 'O', false},
    {"View/Dialogs/TipView", 'O', false},
    {"View/Dialogs/DialogView", 'O', false},
    {"View/Dialogs/ExitAffirmView", 'O', false},
    {"View/Dialogs/PauseView", 'D', false},
    {"View/Dialogs/DailyCompleteView", 'D', false},
    {"View/Dialogs/DailyGuideView", 'D', false},
    {"View/Dialogs/DownloadView", 'O', false},
    {"View/Dialogs/LoadingTipView", 'O', false},
    {"View/Dialogs/LoadingGameView", 'O', false},
    {"View/Dialogs/TimesUpView", 'O', false},
    {"View/WorldSelectView", 'd', true},
    {"View/LevelSelectView", 'd', true},
    {"View/RedPackage/RedPackageFly", 'O', false},
    {"View/RedPackage/RedPackageView1", 'O', false},
    {"View/RedPackage/RedPackageView2", 'O', false},
    {"View/RedPackage/RedPackageView3", 'O', false},
    {"View/RedPackage/RedPackageView4", 'O', false},
    {"View/RedPackage/RedPackageView5", 'O', false},
    {"View/RedPackage/RedDialogView", 'O', false},
    {"View/RedPackage/DialogView", 'O', false},
    {"View/RedPackage/RedRedrawHistoryView", 'O', false},
    {"View/Battle/BattleMainView", 'O', false},
    {"View/Battle/BattleGameView", 'O', false},
    {"View/Battle/BattleFailedView", 'O', false},
    {"View/Battle/BattleWinView", 'O', false},
    {"View/Battle/BattleHistoryView", 'O', false},
    {"View/Battle/BattleNotifyView", 'O', false},
};

TEST(UITypeTest, TheDescriptorTableInOrder) {
  const auto& all = UIType::All();
  // Must stop the test on a mismatch: the loop uses the indices of all for kTable too, and a
  // longer list would read past the end of the array.
  ASSERT_EQ(all.size(), std::size(kTable));
  std::set<std::string> names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const UIType& t = *all[i];
    const Row& row = kTable[i];
    SCOPED_TRACE(row.path);
    EXPECT_EQ(t.Path, row.path);
    // The name is the part after the last slash: in "View/Dialogs/TipView" the slash is at 12, so
    // the name starts at 13.
    EXPECT_EQ(t.Path.substr(t.Path.rfind('/') + 1), t.Name);
    names.insert(t.Name);
    const CanvansConfig& c = t.canvansConfig;
    if (row.canvas == 'd') {
      EXPECT_EQ(c.cameraType, CameraType::Normal);
      EXPECT_EQ(c.screenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
      EXPECT_EQ(c.matchWidthOrHeight, 0);
    } else {
      EXPECT_EQ(c.cameraType, row.canvas == 'N' ? CameraType::Normal
                              : row.canvas == 'D' ? CameraType::Dialog
                                                  : CameraType::Overlay);
      EXPECT_EQ(c.screenMatchMode, ScreenMatchMode::Expand);
      EXPECT_EQ(c.matchWidthOrHeight, 1);
    }
    EXPECT_EQ(t.cutoutConfig.imgCutout, "");
    // Both sides are compared as text, so this covers just the fields that ToString writes.
    EXPECT_EQ(t.cutoutConfig.ToString(), (row.black ? CutoutConfig::BLACK_CUTOUTCONFIG : CutoutConfig()).ToString());
  }
  // "DialogView" is the last part of two paths.
  EXPECT_EQ(names.size(), all.size() - 1);
}

TEST(UITypeTest, NameTextAndDefaults) {
  // With no slash in the path, the whole path is the name.
  UIType plain("Plain");
  EXPECT_EQ(plain.Name, "Plain");
  EXPECT_EQ(UIType::PauseView.ToString(), "path : View/Dialogs/PauseView name : PauseView");
  UIType shop("View/Shop/ShopView", CanvansConfig::DIALOG_CANVANS_CONFIG, CutoutConfig::SHOP_CUTOUTCONFIG);
  EXPECT_EQ(shop.Name, "ShopView");
  EXPECT_EQ(shop.cutoutConfig.imgCutout, "title-shop");
  EXPECT_EQ(shop.canvansConfig.cameraType, CameraType::Dialog);
  // Each descriptor has its own cut-out config: changing one leaves the shared one alone.
  shop.cutoutConfig.SetColor(CutoutConfig::grayClolor);
  // SHOP_CUTOUTCONFIG is shared by the whole process, so a colour that leaked into it would reach
  // every later user of it.
  EXPECT_EQ(CutoutConfig::SHOP_CUTOUTCONFIG.colorForCutout.r, CutoutConfig::normalColor.r);
}

}  // namespace
