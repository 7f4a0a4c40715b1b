#pragma once
// One of the two pictures of a level: the picture widget, one BtnItme per difference, its
// zoom and pan, the zoom badge and the guide marker. Pointer events on the picture go to the
// play controller: a click outside any difference is a wrong tap; drags zoom and pan.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigRect.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/input/EventHandlers.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace Games::Lumora {

class BtnItme;

class GameItem : public engine::Component,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
  std::string TypeName() const override { return "GameItem"; }

  // Loads the picture `imgPath` from bundle `group` and places one button per rectangle.
  void Init(const std::vector<peskel::ConfigRect>& configs, const std::string& imgPath, const std::string& group);
  // The button of that difference, or nullptr.
  BtnItme* Get(std::int32_t index) const;
  // Zooms to `scale` with the picture at `offset` (kept within the pan bounds of that zoom).
  void SetScale(float scale, bool isAnim, engine::Vector2 offset = {});
  void SetMove(engine::Vector2 delta);
  // The point of the picture (its own unscaled units from its centre) under the screen point
  // `screen`, when that point is inside the picture's frame (the part that is shown).
  std::optional<engine::Vector2> PointUnder(engine::Vector2 screen) const;
  // The zoom the picture shows now (mid-animation, too).
  float shownScale() const;
  // Moves the guide marker onto the guided button and shows it, or hides it.
  void SetGuideMask(std::int32_t guideIndex, bool value);
  // Pulses every found ring one after another.
  void ShowOverEffect();
  // Flips the enabled state of the picture's two mask components.
  void SwitchMask();

  // The picture's current offset (its anchored position).
  engine::Vector2 offset() const;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Image> image;
  engine::Vector2 size{};
  std::map<std::int32_t, engine::Ref<BtnItme>> itemDic;
  std::deque<engine::Ref<BtnItme>> cache;
  float scale = 1;
  engine::Vector2 maxPos{};
  engine::Ref<engine::Node> zoom;
  engine::Ref<engine::Text> zoomText;
  std::int32_t lastScale = 100;
  engine::Ref<engine::Node> maskImg;
  engine::Ref<engine::Node> guideZoom;
  // The two mask components switched by SwitchMask.
  engine::Ref<engine::Component> mask1;
  engine::Ref<engine::Component> mask2;
  // Template of the difference buttons.
  std::string btnTemplate = "Play/BtnItme.prefab";

private:
  void SetZoomText(std::int32_t percent);
};

}  // namespace Games::Lumora
