#pragma once
// UGUINativeAdUI: the placeholder of one ad area (a NativeAdType) on the ad root. It measures
// the area in screen pixels once, asks AdTool to show or hide the ad there, keeps asking
// about once a second while its screen is open and no ad is shown, and shows a filler
// meanwhile. For the banner it moves the hosting screen's content up by the banner's height
// through the screen's safe-area adapter while the banner shows.
//
// Template settings: "nativeAdType" (0, 1, 2), "root", "unReadyView", "adbgRoot", "bg"
// (node paths), "rootPos" ([x, y]).

#include <string>

#include "ads/NativeAdType.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

class BaseView;
class CutoutSafeArea;

class UGUINativeAdUI : public engine::Component {
public:
  // The design resolution the placeholders are laid out for.
  static constexpr float DESIGN_WIDTH = 1080;
  static constexpr float DESIGN_HEIGHT = 1920;
  // Seconds between two requests while no ad is shown.
  static constexpr float RETRY_SECONDS = 1;

  NativeAdType nativeAdType = NativeAdType::None;
  engine::Ref<engine::Node> root;
  engine::Vector2 rootPos{};
  engine::Vector2 rootSize{};
  engine::Vector2 scale{1, 1};
  float height = 0;
  engine::Rect viewRect{};
  bool isShow = false;
  bool IsCheck = false;
  float time = 0;
  std::string source;
  engine::Ref<CutoutSafeArea> safeArea;
  bool active = false;
  bool isInitAd = false;
  engine::Ref<engine::Node> unReadyView;
  engine::Ref<engine::Node> adbgRoot;
  engine::Ref<engine::Node> bg;

  // Parts of a self-drawn native layout and design-time flags; not read while native ads
  // are off in this build.
  engine::Ref<engine::Node> icon, btn, desc, title, img;
  engine::Color btnBgColor{}, titleColor{}, descTextColor{}, imgBgColor{};
  engine::Color bgColor{1, 1, 1, 1};
  float IntervalCheckTime = 0;
  bool isExitAd = false, isFreeHint = false, isShowWhenPause = false;

  // The hosting screen entered / left.
  void Show(BaseView* baseView);
  void Hide(BaseView* baseView, bool needUnReady);

  void SetAvaiable(bool value, bool isCheck, BaseView* baseView, const std::string& fromSource);
  void SetAvaiable(bool value);
  // Asks AdTool to show (true) or hide the ad; answers whether an ad is shown.
  bool SetAdAvaiable(bool value);
  bool IsAdAvaiable() const;
  static bool isPadScreen();
  // Measures the area (once).
  void InitAd();
  // The uniform scale of the level-complete area for a screen of this size.
  static float LevelCompleteScale(int screenWidth, int screenHeight);

  std::string TypeName() const override { return "UGUINativeAdUI"; }

protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};

void RegisterUGUINativeAdUI();
