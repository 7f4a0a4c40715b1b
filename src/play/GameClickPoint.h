#pragma once
// The row of found-markers: one on/off marker per required find, each with a fade group
// named "eff" that the end sequence flashes.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace Games::Lumora {

class GameClickPoint : public engine::Component {
public:
  std::string TypeName() const override { return "GameClickPoint"; }

  // Rebuilds the row with `count` markers, all off.
  void Init(std::int32_t count);
  // The marker's world position; (0, 0) outside the row.
  engine::Vector3 GetPos(std::int32_t index) const;
  void SetIsOn(std::int32_t index, bool value);
  // Flashes each marker's "eff" group in turn (OnItemStart(index) as each one starts), then
  // calls `callback` once.
  void ShowEffect(std::function<void()> callback, std::function<void(std::int32_t)> OnItemStart);

  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::CanvasGroup>> effs;
  std::deque<engine::Ref<engine::Toggle>> list;
  std::string markerTemplate = "Play/ClickPoint.prefab";
};

}  // namespace Games::Lumora
