/*
 * Fits panels, title bars and a camera rect to the bands that ScreenCutout reports. Each component
 * recomputes its layout from its own settings and the current bands when it is enabled or, for the
 * camera, started. Nothing here watches for later changes, so those need another call to the
 * refresh method. The registration at the end maps template settings to fields and throws on a
 * wrong type or an unknown key.
 */
#include "ui/CutoutAdapters.h"

#include <string>
#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "ui/ScreenCutout.h"

namespace {

// Puts the rect's lower edge `bottom` above its lower anchor and its upper edge `top` below its
// upper anchor, whatever the pivot.
void SetVerticalInsets(engine::RectTransform& rect, float bottom, float top) {
  // The size delta of a stretched rect is relative to its anchors, so insets make it negative.
  // Bottom 50 and top 80 give -130; with pivot 0.5 the position is 50 - 65 = -15, which puts the
  // edges at 50 and -80 from their anchors.
  const float height = -top - bottom;
  engine::Vector2 size = rect.sizeDelta();
  engine::Vector2 position = rect.anchoredPosition();
  size.y = height;
  position.y = bottom + height * rect.pivot().y;
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
}

float NumberSetting(const nlohmann::json& value, const std::string& key) {
  if (!value.is_number()) throw engine::TemplateError(key + ": expected a number");
  return value.get<float>();
}

}  // namespace

void CutoutSafeArea::SetOfficeBottom(float office) {
  officeBottom = office;
  // With the flag off the margin is still stored, and the next Refresh applies it.
  if (isDisposeBannerOffice) Refresh();
}

void CutoutSafeArea::Refresh() {
  engine::RectTransform* rect = rectTransform();
  if (!rect) return;
  if (ScreenCutout::IsCutoutScreen()) {
    SetVerticalInsets(*rect, ScreenCutout::GetBottomHeight() + officeBottom, ScreenCutout::GetTopHeight());
  } else {
    SetVerticalInsets(*rect, officeBottom, 0);
  }
}

void CutoutTitleAdapter::Refresh() {
  engine::RectTransform* rect = rectTransform();
  if (!rect) return;
  const bool notched = ScreenCutout::IsCutoutScreen();
  const float extra = notched ? ScreenCutout::GetTopHeight() : 0;
  engine::Vector2 position = rect->anchoredPosition();
  position.y = extra;
  rect->SetAnchoredPosition(position);
  // Axis 1 is vertical. Starting from defaultHeight rather than the current height keeps repeated
  // refreshes from adding up: height 100 with a band of 60 gives 160 each time.
  rect->SetSizeWithCurrentAnchors(1, defaultHeight + extra);
}

void ScreenCutoutCamera::RefreshViewRect() {
  if (!camera) camera = GetComponent<engine::Camera>();
  // Only the stored rect changes; the camera itself is not touched.
  viewRect_ = ScreenCutout::IsCutoutScreen() ? cutoutSize : normalSize;
}

void RegisterCutoutAdapters() {
  engine::ComponentRegistry::Register<CutoutSafeArea>(
      "CutoutSafeArea", [](CutoutSafeArea& area, const nlohmann::json& settings, const engine::TemplateReader&) {
        for (const auto& [key, value] : settings.items()) {
          if (key == "officeBottom") {
            area.officeBottom = NumberSetting(value, key);
          } else if (key == "isDisposeBannerOffice") {
            if (!value.is_boolean()) throw engine::TemplateError(key + ": expected true or false");
            area.isDisposeBannerOffice = value.get<bool>();
          } else {
            throw engine::TemplateError("unknown setting \"" + key + "\"");
          }
        }
      });
  engine::ComponentRegistry::Register<CutoutTitleAdapter>(
      "CutoutTitleAdapter", [](CutoutTitleAdapter& title, const nlohmann::json& settings,
                               const engine::TemplateReader&) {
        for (const auto& [key, value] : settings.items()) {
          if (key != "defaultHeight") throw engine::TemplateError("unknown setting \"" + key + "\"");
          title.defaultHeight = NumberSetting(value, key);
        }
      });
  engine::ComponentRegistry::Register<ScreenCutoutCamera>("ScreenCutoutCamera");
}
