/*
 * Keeps a row of markers and a parallel list of their fade groups, so one index addresses both.
 * Init fills the row from a pool of hidden markers before instantiating new ones and resets each
 * marker; SetIsOn and GetPos then work on that row, and ShowEffect turns it into one tween
 * sequence. Init has to come first, as the row starts empty.
 */
#include "play/GameClickPoint.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetTweens.h"

namespace Games::Lumora {

namespace {

constexpr double kFlashInTime = 0.1;
constexpr double kFlashOutTime = 0.08;

engine::CanvasGroup* EffOf(engine::Toggle* marker) {
  engine::Node* eff = marker ? marker->node()->Find("eff") : nullptr;
  return eff ? eff->GetComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

void GameClickPoint::Init(std::int32_t count) {
  if (count < 0) count = 0;
  // A row of the right length is kept; otherwise the whole row goes into the pool first. Going
  // from 5 markers to 3 pools 5, takes 3 back and leaves 2 hidden.
  if (toggles.size() != static_cast<std::size_t>(count)) {
    for (auto& marker : toggles) {
      if (engine::Toggle* t = marker.get()) {
        t->node()->SetActive(false);
        list.push_back(marker);
      }
    }
    toggles.clear();
    while (toggles.size() < static_cast<std::size_t>(count)) {
      engine::Toggle* marker = nullptr;
      // A pooled reference can have lost its marker, so empty ones are dropped until a live one
      // turns up.
      while (!marker && !list.empty()) {
        marker = list.front().get();
        list.pop_front();
      }
      if (!marker) {
        engine::Node* made = engine::Templates::Instantiate(markerTemplate, node());
        marker = made ? made->GetComponent<engine::Toggle>() : nullptr;
        if (!marker) {
          engine::Log::Error("GameClickPoint.Init: no marker from " + markerTemplate);
          break;
        }
      }
      toggles.emplace_back(marker);
    }
  }
  effs.clear();
  for (auto& ref : toggles) {
    engine::Toggle* marker = ref.get();
    if (!marker) {
      // An empty entry keeps effs in step with toggles.
      effs.emplace_back();
      continue;
    }
    // Each marker goes before the ones already handled, so the row's children end up in reverse
    // index order.
    marker->node()->SetAsFirstSibling();
    marker->node()->SetActive(true);
    marker->SetIsOnWithoutNotify(false);
    marker->SetInteractable(false);
    engine::CanvasGroup* eff = EffOf(marker);
    if (eff) {
      // A flash still running would write over the alpha set below.
      engine::Tweens::Kill(eff->Handle());
      eff->SetAlpha(0);
    }
    effs.emplace_back(eff);
  }
}

engine::Vector3 GameClickPoint::GetPos(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= toggles.size()) return {};
  engine::Toggle* marker = toggles[static_cast<std::size_t>(index)].get();
  return marker ? engine::Vector3(marker->node()->rect().position()) : engine::Vector3{};
}

void GameClickPoint::SetIsOn(std::int32_t index, bool value) {
  if (index < 0 || static_cast<std::size_t>(index) >= toggles.size()) return;
  if (engine::Toggle* marker = toggles[static_cast<std::size_t>(index)].get()) marker->SetIsOnWithoutNotify(value);
}

void GameClickPoint::ShowEffect(std::function<void()> callback, std::function<void(std::int32_t)> OnItemStart) {
  auto sequence = engine::Tweens::Sequence(Handle());
  for (std::size_t i = 0; i < effs.size(); ++i) {
    engine::CanvasGroup* eff = effs[i].get();
    const auto index = static_cast<std::int32_t>(i);
    // Queued before the check for a fade group, so a marker without one still reports its start.
    sequence.AppendCallback([OnItemStart, index] {
      if (OnItemStart) OnItemStart(index);
    });
    if (!eff) continue;
    sequence.Append(engine::DOFade(eff, 1, kFlashInTime));
    sequence.Append(engine::DOFade(eff, 0, kFlashOutTime));
  }
  sequence.AppendCallback([callback] {
    if (callback) callback();
  });
}

}  // namespace Games::Lumora
