/*
 * Builds view descriptors and lists them. The constructor fills in defaults for absent configs and
 * derives the object name from the path, and All() hands out one shared list of the static
 * instances.
 */
#include "ui/UIType.h"

#include <utility>

#include "util/GameUtil.h"

UIType::UIType(std::string path, std::optional<CanvansConfig> canvansConfig, std::optional<CutoutConfig> cutoutConfig)
    : Path(std::move(path)),
      canvansConfig(canvansConfig.value_or(CanvansConfig())),
      cutoutConfig(cutoutConfig.value_or(CutoutConfig())) {
  // Reads the member, as the parameter has been moved from. "View/Dialogs/TipView" gives
  // "TipView"; a path without a slash is its own name.
  auto slash = Path.rfind('/');
  Name = slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string UIType::ToString() const { return GameUtil::Format("path : {0} name : {1}", Path, Name); }

const std::vector<const UIType*>& UIType::All() {
  // Holds addresses, which are valid even before the descriptors are constructed. A new descriptor
  // must be added here by hand.
  static const std::vector<const UIType*> all{
      &LauncherView,      &SceneLoadingView,  &HomeView,          &DailyView,           &GameView,
      &LevelCompleteView, &NetworkErrorView,  &TipView,           &DialogView,          &ExitAffirmView,
      &PauseView,         &DailyCompleteView, &DailyGuideView,    &DownloadView,        &LoadingTipView,
      &LoadingGameView,   &TimesUpView,       &WorldSelectView,   &LevelSelectView,     &RedPackageFlyView,
      &RedPackageView1,   &RedPackageView2,   &RedPackageView3,   &RedPackageView4,     &RedPackageView5,
      &RedPackageDialog,  &RedCommonDialog,   &RedPackageHistoryView, &BattleMainView,  &BattleGameView,
      &BattleFailedView,  &BattleWinView,     &BattleHistoryView, &BattleNotifyView};
  return all;
}
