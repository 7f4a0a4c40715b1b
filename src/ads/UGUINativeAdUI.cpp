/*
 * Turns the show and hide requests for one ad area into AdTool calls and keeps the area's filler
 * and backdrop nodes in step with the answer. Show and Hide go through the four-argument
 * SetAvaiable, which stores the hosting view's source and safe-area adapter, then through the
 * one-argument form, which makes the request and switches the nodes. Update repeats only the
 * second step, so a retry reuses the stored view data.
 */
#include "ads/UGUINativeAdUI.h"

#include "ads/AdTool.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateDocument.h"
#include "ui/BaseView.h"
#include "ui/CutoutAdapters.h"
#include "util/GameUtil.h"

namespace {

// Tolerates an empty reference, so a template may leave out any of these nodes, and skips
// SetActive when the state already matches.
void ShowNode(const engine::Ref<engine::Node>& node, bool on) {
  if (engine::Node* n = node.get(); n && n->activeSelf() != on) n->SetActive(on);
}

const char* TypeText(NativeAdType type) {
  switch (type) {
    case NativeAdType::Banner: return "Banner";
    case NativeAdType::LevelComplete: return "LevelComplete";
    default: return "None";
  }
}

}  // namespace

// On a screen narrower than 3:4 the area follows the width: 1440x3200 has a ratio of 0.45 and
// gives 1440 / 1080, about 1.33. A zero or negative size gives 1, which also avoids dividing by
// zero.
float UGUINativeAdUI::LevelCompleteScale(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 1;
  const float ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  return ratio >= 0.75f ? DESIGN_HEIGHT / static_cast<float>(screenHeight)
                        : static_cast<float>(screenWidth) / DESIGN_WIDTH;
}

// The limit is inclusive: 1536x2048 is exactly 0.75 and counts, while 1080x1920 is about 0.56 and
// does not. A zero height answers false.
bool UGUINativeAdUI::isPadScreen() {
  const int h = engine::Device::ScreenHeight();
  return h > 0 && static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(h) >= 0.75f;
}

void UGUINativeAdUI::InitAd() {
  if (isInitAd) return;
  isInitAd = true;
  engine::Node* area = root ? root.get() : node();
  height = area->rect().rect().height;
  const int w = engine::Device::ScreenWidth();
  const int h = engine::Device::ScreenHeight();
  scale = {static_cast<float>(w) / DESIGN_WIDTH, static_cast<float>(h) / DESIGN_HEIGHT};
  // This type replaces the separate axis scales with one factor, so its layout is not stretched.
  if (nativeAdType == NativeAdType::LevelComplete) {
    const float uniform = LevelCompleteScale(w, h);
    scale = {uniform, uniform};
  }
  const engine::Vector2 own = node()->rect().localScale();
  node()->rect().SetLocalScale({own.x * scale.x, own.y * scale.y});
  const engine::Vector2 size = area->rect().size();
  rootSize = {size.x * scale.x, size.y * scale.y};
  if (nativeAdType == NativeAdType::Banner)
    area->rect().SetAnchoredPosition({rootPos.x, engine::Device::SafeArea().y - rootPos.y});
  viewRect = {rootPos.x, rootPos.y, rootSize.x, rootSize.y};
  IsCheck = false;
  ShowNode(unReadyView, false);
  ShowNode(adbgRoot, false);
}

void UGUINativeAdUI::Show(BaseView* baseView) {
  active = true;
  SetAvaiable(true, true, baseView, "");
}

void UGUINativeAdUI::Hide(BaseView* baseView, bool needUnReady) {
  active = false;
  SetAvaiable(false, false, baseView, "");
  // Has to follow SetAvaiable, which has just switched both nodes off; in the other order the
  // filler would vanish again.
  if (needUnReady) {
    ShowNode(unReadyView, true);
    ShowNode(adbgRoot, true);
  }
}

void UGUINativeAdUI::SetAvaiable(bool value, bool isCheck, BaseView* baseView, const std::string& fromSource) {
  engine::Log::Info(GameUtil::Format("SetAvaiable value:{0} , isCheck:{1} , view:{2} , type:{3} , source:{4}",
                                     std::vector<FormatArg>{value, isCheck,
                                                            baseView ? baseView->node()->name() : std::string("null"),
                                                            TypeText(nativeAdType), fromSource}));
  // Without a view the adapter and source of the previous call stay in use. A view that has no
  // adapter clears the stored one, and the banner then shifts nothing.
  if (baseView) {
    safeArea = engine::Ref<CutoutSafeArea>(baseView->node()->GetComponentInChildren<CutoutSafeArea>(true));
    source = baseView->source;
  }
  IsCheck = isCheck;
  SetAvaiable(value);
}

// Leaves the area in one of three states. An ad that shows has adbgRoot and bg on; a request
// without an ad has adbgRoot and unReadyView on; value false turns all three off.
void UGUINativeAdUI::SetAvaiable(bool value) {
  if (nativeAdType == NativeAdType::None) return;
  InitAd();
  isShow = SetAdAvaiable(value);
  if (nativeAdType == NativeAdType::Banner) {
    // A banner that is not showing passes 0, which takes back the room reserved earlier.
    if (CutoutSafeArea* adapter = safeArea.get()) adapter->SetOfficeBottom(isShow ? height : 0);
  }
  ShowNode(unReadyView, value && !isShow);
  ShowNode(adbgRoot, value);
  ShowNode(bg, isShow);
}

// Hiding answers false whatever AdTool did, so isShow drops at once and the caller clears the
// area.
bool UGUINativeAdUI::SetAdAvaiable(bool value) {
  AdTool& ads = AdTool::inst();
  switch (nativeAdType) {
    case NativeAdType::LevelComplete:
      if (value) return ads.ShowNativeDefault(*this, source, [] {});
      ads.HideNativeDefault(source);
      return false;
    case NativeAdType::Banner:
      if (value) return ads.ShowBannerDefault(*this, source);
      ads.HideBannerDefault(source);
      return false;
    default:
      return false;
  }
}

bool UGUINativeAdUI::IsAdAvaiable() const {
  switch (nativeAdType) {
    case NativeAdType::LevelComplete: return AdTool::inst().IsNativeAvaiable();
    case NativeAdType::Banner: return AdTool::inst().IsBannerAvaiable();
    default: return false;
  }
}

// After a request time restarts at 1 and must fall below zero before the next one. With frames of
// 0.25 s it reads 0.75, 0.5, 0.25, 0 and -0.25, and the sixth frame asks again. Since time starts
// at 0, the first retry comes almost at once.
void UGUINativeAdUI::Update() {
  if (nativeAdType == NativeAdType::None || isShow || !IsCheck) return;
  if (time < 0) {
    time = RETRY_SECONDS;
    SetAvaiable(true);
  } else {
    time -= static_cast<float>(engine::Time::deltaTime());
  }
}

// Leaves active and IsCheck as they were, so Update can resume asking when the component runs
// again.
void UGUINativeAdUI::OnDisable() {
  // Only an area that asked for an ad has one to give back, and only to a live AdTool (a
  // host reset may have ended it first).
  if (isInitAd && (isShow || active) && AdTool::HasInstance()) SetAvaiable(false);
}

void UGUINativeAdUI::OnDestroy() {
  // OnDisable leaves isShow false after giving the ad back, so this does not hide the same ad
  // twice.
  if (isShow && AdTool::HasInstance()) SetAvaiable(false);
}

void RegisterUGUINativeAdUI() {
  engine::ComponentRegistry::Register<UGUINativeAdUI>(
      "UGUINativeAdUI", [](UGUINativeAdUI& ui, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        for (const auto& [key, value] : settings.items()) {
          if (key == "nativeAdType") {
            // The accepted range matches the three NativeAdType values, which makes the cast below
            // valid.
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 2)
              throw engine::TemplateError("nativeAdType: expected 0, 1 or 2");
            ui.nativeAdType = static_cast<NativeAdType>(value.get<int>());
          } else if (key == "rootPos") {
            ui.rootPos = engine::template_values::ReadVector2(value, key);
          } else if (key == "root" || key == "unReadyView" || key == "adbgRoot" || key == "bg") {
            if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
            engine::Ref<engine::Node>& field = key == "root"          ? ui.root
                                               : key == "unReadyView" ? ui.unReadyView
                                               : key == "adbgRoot"    ? ui.adbgRoot
                                                                      : ui.bg;
            // The callback writes through a reference into ui, so the component must still exist
            // when the reader delivers the node.
            reader.BindNode(value.get<std::string>(), [&field](engine::Node* n) { field = engine::Ref<engine::Node>(n); });
          } else {
            throw engine::TemplateError("unknown setting \"" + key + "\"");
          }
        }
      });
}
