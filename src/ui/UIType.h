/*
 * Defines the table of views as constants that the rest of the UI passes around by reference. Each
 * entry gives a resource path and, where the defaults do not fit, a canvas or cut-out config; the
 * constructor derives the name and copies the configs in. A new view needs three edits: the
 * declaration in the class, the definition below it, and an entry in the list that All() returns.
 */
#pragma once
// View descriptors: where a view's template lives, the name of its object, its canvas set-up
// and its cut-out band. Every descriptor is one static instance; descriptors are compared and
// used as keys by identity (by address).

#include <optional>
#include <string>
#include <vector>

#include "ui/CanvansConfig.h"
#include "ui/CutoutConfig.h"

// UIManager's maps are keyed by the address of these objects, so a second descriptor built with
// the same path would count as a different view, with its own template entry and its own live
// object.
class UIType {
public:
  // Resource path without a suffix; UIManager's TEMPLATE_SUFFIX is not part of it.
  std::string Path;
  // Last segment of Path. It can differ from the constant's name and is not unique, so it cannot
  // stand in for the address as a key.
  std::string Name;
  // Both configs are held by value, so a descriptor does not depend on the shared config objects
  // once it is constructed.
  CanvansConfig canvansConfig;
  CutoutConfig cutoutConfig;

  // Without a canvas config: (Normal, match width or height, 0); without a cut-out config:
  // (empty, normalColor).
  explicit UIType(std::string path, std::optional<CanvansConfig> canvansConfig = std::nullopt,
                  std::optional<CutoutConfig> cutoutConfig = std::nullopt);
  // A copy would have another address and so would miss the entries stored under the original.
  UIType(const UIType&) = delete;
  UIType& operator=(const UIType&) = delete;

  // "path : View/HomeView name : HomeView"
  std::string ToString() const;

  // Every descriptor, in table order.
  static const std::vector<const UIType*>& All();

  // Only declarations: the class is still incomplete here, so its own static members are defined
  // after the closing brace.
  static const UIType LauncherView;
  static const UIType SceneLoadingView;
  static const UIType HomeView;
  static const UIType DailyView;
  static const UIType GameView;
  static const UIType LevelCompleteView;
  static const UIType NetworkErrorView;
  static const UIType TipView;
  static const UIType DialogView;
  static const UIType ExitAffirmView;
  static const UIType PauseView;
  static const UIType DailyCompleteView;
  static const UIType DailyGuideView;
  static const UIType DownloadView;
  static const UIType LoadingTipView;
  static const UIType LoadingGameView;
  static const UIType TimesUpView;
  static const UIType WorldSelectView;
  static const UIType LevelSelectView;
  static const UIType RedPackageFlyView;
  static const UIType RedPackageView1;
  static const UIType RedPackageView2;
  static const UIType RedPackageView3;
  static const UIType RedPackageView4;
  static const UIType RedPackageView5;
  static const UIType RedPackageDialog;
  static const UIType RedCommonDialog;
  static const UIType RedPackageHistoryView;
  static const UIType BattleMainView;
  static const UIType BattleGameView;
  static const UIType BattleFailedView;
  static const UIType BattleWinView;
  static const UIType BattleHistoryView;
  static const UIType BattleNotifyView;
};

// In table order, after the shared configs they copy (inline, so ordered within every file).
inline const UIType UIType::LauncherView{"View/LauncherView", std::nullopt, CutoutConfig::BLACK_CUTOUTCONFIG};
// With the third argument left out, the cut-out band is the default one.
inline const UIType UIType::SceneLoadingView{"View/SceneLoadingView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
// The cut-out config is the third argument, so std::nullopt has to hold the canvas config's place;
// it selects the default canvas set-up.
inline const UIType UIType::HomeView{"View/HomeView", std::nullopt, CutoutConfig::BLACK_CUTOUTCONFIG};
inline const UIType UIType::DailyView{"View/DailyView", CanvansConfig::NORMAL_CANVANS_CONFIG};
inline const UIType UIType::GameView{"View/GameView", CanvansConfig::NORMAL_CANVANS_CONFIG};
inline const UIType UIType::LevelCompleteView{"View/Dialogs/LevelCompleteView", CanvansConfig::DIALOG_CANVANS_CONFIG};
inline const UIType UIType::NetworkErrorView{"View/Dialogs/NetworkErrorView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::TipView{"View/Dialogs/TipView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::DialogView{"View/Dialogs/DialogView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::ExitAffirmView{"View/Dialogs/ExitAffirmView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::PauseView{"View/Dialogs/PauseView", CanvansConfig::DIALOG_CANVANS_CONFIG};
inline const UIType UIType::DailyCompleteView{"View/Dialogs/DailyCompleteView", CanvansConfig::DIALOG_CANVANS_CONFIG};
inline const UIType UIType::DailyGuideView{"View/Dialogs/DailyGuideView", CanvansConfig::DIALOG_CANVANS_CONFIG};
inline const UIType UIType::DownloadView{"View/Dialogs/DownloadView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::LoadingTipView{"View/Dialogs/LoadingTipView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::LoadingGameView{"View/Dialogs/LoadingGameView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::TimesUpView{"View/Dialogs/TimesUpView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::WorldSelectView{"View/WorldSelectView", std::nullopt, CutoutConfig::BLACK_CUTOUTCONFIG};
inline const UIType UIType::LevelSelectView{"View/LevelSelectView", std::nullopt, CutoutConfig::BLACK_CUTOUTCONFIG};
// The path ends without "View", so Name is "RedPackageFly".
inline const UIType UIType::RedPackageFlyView{"View/RedPackage/RedPackageFly", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::RedPackageView1{"View/RedPackage/RedPackageView1", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::RedPackageView2{"View/RedPackage/RedPackageView2", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::RedPackageView3{"View/RedPackage/RedPackageView3", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::RedPackageView4{"View/RedPackage/RedPackageView4", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::RedPackageView5{"View/RedPackage/RedPackageView5", CanvansConfig::OVERLAY_CANVANS_CONFIG};
// Name comes out as "RedDialogView", not as the constant's name.
inline const UIType UIType::RedPackageDialog{"View/RedPackage/RedDialogView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
// Name is "DialogView", the same as that of UIType::DialogView; the two differ in Path and
// address.
inline const UIType UIType::RedCommonDialog{"View/RedPackage/DialogView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
// Name is "RedRedrawHistoryView". The path has to match the resource, so renaming the constant
// must leave this string alone.
inline const UIType UIType::RedPackageHistoryView{"View/RedPackage/RedRedrawHistoryView",
                                                  CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::BattleMainView{"View/Battle/BattleMainView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::BattleGameView{"View/Battle/BattleGameView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::BattleFailedView{"View/Battle/BattleFailedView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::BattleWinView{"View/Battle/BattleWinView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::BattleHistoryView{"View/Battle/BattleHistoryView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
inline const UIType UIType::BattleNotifyView{"View/Battle/BattleNotifyView", CanvansConfig::OVERLAY_CANVANS_CONFIG};
