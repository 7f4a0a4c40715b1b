/*
 * Shows a picture, lays a button over each difference rectangle and holds the zoom and pan state
 * that its callers drive. Init must run before zooming, because it reads the picture size from
 * which SetScale works out the pan bounds; SetMove then clamps to those bounds. The buttons are
 * made as children of the picture and so scale and move with it. They are recycled through a cache
 * between levels, and pointer events are handed on to the controller without being interpreted
 * here.
 */
#include "play/GameItem.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/input/PointerEventData.h"
#include "play/BtnItme.h"
#include "play/LumoraGameController.h"
#include "play/PictureZoom.h"
#include "resources/ResExtend.h"

namespace Games::Lumora {

namespace {

constexpr double kZoomTime = 0.2;
constexpr float kButtonScale = 1.2f;
constexpr float kPulseScale = 1.2f;
constexpr double kPulseUpTime = 0.1;
constexpr double kPulseDownTime = 0.08;

// Null while there is no controller; the pointer handlers then drop their event.
LumoraGameController* Controller() {
  return LumoraGameController::HasInstance() ? &LumoraGameController::Instance() : nullptr;
}

}  // namespace

engine::Vector2 GameItem::offset() const {
  const engine::Image* picture = image.get();
  return picture ? picture->node()->rect().anchoredPosition() : engine::Vector2{};
}

void GameItem::Init(const std::vector<peskel::ConfigRect>& configs, const std::string& imgPath,
                    const std::string& group) {
  if (engine::Node* marker = maskImg.get()) marker->SetActive(false);
  if (engine::Node* hintZoom = guideZoom.get()) hintZoom->SetActive(false);
  engine::Image* picture = image.get();
  if (!picture) return;
  ResExtend::LoadPNGCustom(picture, imgPath, group);
  size = picture->node()->rect().size();

  // The previous level's buttons are disposed and cached before the new level is laid out, so the
  // loop below can take them back instead of instantiating.
  for (auto& [index, button] : itemDic) {
    if (BtnItme* b = button.get()) {
      b->Dispose();
      cache.push_back(button);
    }
  }
  itemDic.clear();

  for (std::size_t i = 0; i < configs.size(); ++i) {
    const peskel::ConfigRect& config = configs[i];
    BtnItme* button = nullptr;
    while (!button && !cache.empty()) {
      button = cache.front().get();
      cache.pop_front();
    }
    if (!button) {
      engine::Node* made = engine::Templates::Instantiate(btnTemplate, picture->node());
      button = made ? made->GetComponent<BtnItme>() : nullptr;
      if (!button) {
        engine::Log::Error("GameItem.Init: no difference button from " + btnTemplate);
        // Gives up on the remaining rectangles; the buttons placed so far stay in itemDic.
        return;
      }
    }
    const auto w = static_cast<float>(config.w), h = static_cast<float>(config.h);
    engine::RectTransform& rect = button->node()->rect();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({w, h});
    // Config positions count from the picture's top left with y down, the anchored position from
    // its centre with y up. In a 1000 by 800 picture, (700, 200) becomes (200, 200).
    rect.SetAnchoredPosition({static_cast<float>(config.x) - size.x / 2, -(static_cast<float>(config.y) - size.y / 2)});
    rect.SetLocalRotation(static_cast<float>(config.angle));
    rect.SetLocalScale({kButtonScale, kButtonScale});
    const auto index = static_cast<std::int32_t>(i);
    button->Init(index, this);
    // The button takes the rectangle's angle; its guide, hand and ring turn back by as much, so at
    // 30 degrees they get -30 and stay upright.
    const float upright = -static_cast<float>(config.angle);
    // The longer side makes the guide and ring square: an 80 by 120 rectangle gets 120 by 120,
    // before the button's own scale of 1.2.
    const float ring = std::max(w, h);
    for (engine::Node* part : {button->guide ? button->guide->node() : nullptr, button->hand.get(),
                               button->click ? button->click->node() : nullptr}) {
      if (part) part->rect().SetLocalRotation(upright);
    }
    if (button->guide) button->guide->node()->rect().SetSizeDelta({ring, ring});
    if (button->click) button->click->node()->rect().SetSizeDelta({ring, ring});
    itemDic[index] = engine::Ref<BtnItme>(button);
  }
}

BtnItme* GameItem::Get(std::int32_t index) const {
  auto it = itemDic.find(index);
  return it == itemDic.end() ? nullptr : it->second.get();
}

void GameItem::SetZoomText(std::int32_t percent) {
  if (engine::Text* text = zoomText.get()) text->SetText(std::to_string(percent) + "%");
}

void GameItem::SetScale(float s, bool isAnim, engine::Vector2 offset) {
  scale = s;
  // The bounds must be those of the new zoom before the offset is clamped, and SetMove goes on
  // using them.
  maxPos = PictureZoom::MaxPos(size, s);
  offset = PictureZoom::ClampOffset(offset, maxPos);
  if (engine::Node* badge = zoom.get()) badge->SetActive(s > 1);
  const auto percent = static_cast<std::int32_t>(s * 100);
  engine::Image* picture = image.get();
  if (!picture) return;
  engine::Node* pictureNode = picture->node();
  // Running tweens go first in both cases, or an old animation would keep changing the scale,
  // position or text set below.
  engine::Tweens::Kill(pictureNode->Handle());
  if (engine::Text* text = zoomText.get()) engine::Tweens::Kill(text->Handle());
  if (isAnim) {
    engine::DOScale(pictureNode, s, kZoomTime);
    engine::DOAnchorPos(pictureNode, offset, kZoomTime);
    if (engine::Text* text = zoomText.get())
      engine::DOVirtual::Int(text->Handle(), lastScale, percent, kZoomTime, [this](int value) { SetZoomText(value); });
  } else {
    pictureNode->rect().SetLocalScale({s, s});
    pictureNode->rect().SetAnchoredPosition(offset);
    SetZoomText(percent);
  }
  // Starting number of the next animated count: from zoom 1 to 1.5 the text runs from 100 to 150.
  // It holds the target even while the count is still running.
  lastScale = percent;
}

void GameItem::SetMove(engine::Vector2 delta) {
  engine::Image* picture = image.get();
  if (!picture) return;
  engine::RectTransform& rect = picture->node()->rect();
  // Unzoomed, the picture is not panned, so a drag puts it back in the centre if it is off it.
  if (scale != 1) {
    rect.SetAnchoredPosition(PictureZoom::ClampOffset(rect.anchoredPosition() + delta, maxPos));
  } else if (rect.anchoredPosition() != engine::Vector2{}) {
    rect.SetAnchoredPosition({0, 0});
  }
}

std::optional<engine::Vector2> GameItem::PointUnder(engine::Vector2 screen) const {
  const engine::Image* picture = image.get();
  if (!picture) return std::nullopt;
  const engine::Node* pictureNode = picture->node();
  const engine::Node* frame = pictureNode->parent() ? pictureNode->parent() : pictureNode;
  // Tested against the parent, because a zoomed picture reaches beyond its frame and points out
  // there do not count.
  if (!frame->rect().ContainsWorldPoint(screen)) return std::nullopt;
  return pictureNode->rect().InverseTransformPoint(screen);
}

float GameItem::shownScale() const {
  const engine::Image* picture = image.get();
  // Read from the widget, since the scale field already holds the target while an animation runs.
  return picture ? picture->node()->rect().localScale().x : scale;
}

void GameItem::SetGuideMask(std::int32_t guideIndex, bool value) {
  engine::Node* marker = maskImg.get();
  if (!marker) return;
  if (value) {
    if (BtnItme* button = Get(guideIndex)) marker->rect().SetPosition(button->node()->rect().position());
  }
  marker->SetActive(value);
}

void GameItem::ShowOverEffect() {
  auto sequence = engine::Tweens::Sequence(Handle());
  for (auto& [index, button] : itemDic) {
    BtnItme* b = button.get();
    // An active ring marks a found difference; the others are left out and take no time in the
    // sequence, where each ring takes 0.18 seconds.
    if (!b || !b->click || !b->click->node()->activeSelf()) continue;
    engine::Node* ring = b->click->node();
    sequence.Append(engine::DOScale(ring, kPulseScale, kPulseUpTime));
    sequence.Append(engine::DOScale(ring, 1.0f, kPulseDownTime));
  }
}

void GameItem::SwitchMask() {
  // Each mask flips its own state, so a second call restores both, whatever they were before.
  for (engine::Component* mask : {mask1.get(), mask2.get()})
    if (mask) mask->SetEnabled(!mask->enabled());
}

void GameItem::OnPointerClick(engine::PointerEventData& eventData) {
  if (LumoraGameController* controller = Controller()) controller->OnClickError(eventData.position);
}

void GameItem::OnBeginDrag(engine::PointerEventData& eventData) {
  if (LumoraGameController* controller = Controller()) controller->OnBeginDrag(eventData);
}

void GameItem::OnDrag(engine::PointerEventData& eventData) {
  if (LumoraGameController* controller = Controller()) controller->OnDrag(eventData);
}

void GameItem::OnEndDrag(engine::PointerEventData& eventData) {
  if (LumoraGameController* controller = Controller()) controller->OnEndDrag(eventData);
}

}  // namespace Games::Lumora
