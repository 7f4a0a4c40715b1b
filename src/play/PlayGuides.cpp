/*
 * Decides when a guide may be shown from counters copied in at Start and the chosen index that the
 * later checks read. The hand at the end is driven by its node being enabled and disabled.
 */
#include "play/PlayGuides.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace Games::Lumora {

void PlayGuides::Start(const Settings& settings) {
  isForceGuide_ = settings.isForceGuide;
  isHand_ = settings.isHand;
  guideCount_ = settings.guideCount;
  noClickGuideTime_ = settings.noClickGuideTime;
  noClickGuideCount_ = settings.noClickGuideCount;
  // A play that starts over begins without a guide, whatever the previous play left shown.
  isGuideing_ = false;
  guideIndex_ = -1;
}

void PlayGuides::ChooseCandidate(const FindProgress& finds) { guideIndex_ = finds.LowestOpen(guideIndex_); }

bool PlayGuides::WantsGuide() const { return !isGuideing_ && (guideCount_ > 0 || isForceGuide_); }

bool PlayGuides::CanStart(const FindProgress& finds) const {
  return guideIndex_ != -1 && finds.Get(guideIndex_) != ItemStatus::Click;
}

void PlayGuides::Started() {
  // The count may fall below zero, since WantsGuide lets a forced guide through whatever it is.
  if (isForceGuide_) --guideCount_;
  isGuideing_ = true;
}

bool PlayGuides::IdleGuideDue(float idle, bool paused, std::int32_t differences) const {
  if (!isCheckUnInputGuide() || noClickGuideCount_ == 0 || isForceGuide_ || isGuideing_ || paused) return false;
  // The last difference gets no idle guide: with 5 differences index 4 is refused, while -1 passes
  // this test.
  if (guideIndex_ >= differences - 1) return false;
  return idle > noClickGuideTime_;
}

void PlayGuides::IdleGuideShown() {
  // A negative count is left alone, so it never reaches the zero that IdleGuideDue refuses.
  if (noClickGuideCount_ > 0) --noClickGuideCount_;
}

}  // namespace Games::Lumora

namespace Games::Lumora {

void PlayGuideHand::Awake() {
  GuideHand::Awake();
  rest_ = node()->rect().anchoredPosition();
}

void PlayGuideHand::OnEnable() { StartTapAnim(node()->rect().position(), kTapTime); }

void PlayGuideHand::OnDisable() { StopGuideAnim(); }

// The requested position is ignored and the place saved in Awake restored.
void PlayGuideHand::PlaceAt(engine::Vector3) { node()->rect().SetAnchoredPosition(rest_); }

void RegisterPlayGuideHand() {
  engine::ComponentRegistry::Register<PlayGuideHand>(
      "PlayGuideHand", [](PlayGuideHand& hand, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        ApplyGuideHandSettings("PlayGuideHand", hand, settings, reader);
      });
}

}  // namespace Games::Lumora
