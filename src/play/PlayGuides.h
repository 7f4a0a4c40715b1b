#pragma once
// The guides of a play, apart from any scene: which difference the next guide points at
// (guideIndex), whether a guide is shown (isGuideing), the level's guide counter, the idle
// guides left and when one is due. The controller shows and hides the guides on the pictures
// and tells this part when it did.
//
//   guides.Start(settings);
//   guides.ChooseCandidate(finds);
//   if (guides.WantsGuide() && guides.CanStart(finds)) { /* show it */ guides.Started(); }

#include <cstdint>
#include <string>

#include "menus/widgets/GuideHand.h"
#include "play/FindProgress.h"

namespace Games::Lumora {

class PlayGuides {
public:
  // From the level.
  struct Settings {
    bool isHand = false;                // guides show the pointing hand
    std::int32_t guideCount = 0;        // the level's guide counter
    float noClickGuideTime = 0;         // idle seconds before an idle guide; 0 for none
    std::int32_t noClickGuideCount = 0; // idle guides of a play; negative for no limit
    bool isForceGuide = false;          // the tutorial level: guides are forced
  };

  // A new play: no guide shown, no difference chosen yet.
  void Start(const Settings& settings);
  // guideIndex becomes the lowest open difference; it keeps its value when none is open.
  void ChooseCandidate(const FindProgress& finds);
  // A scheduled check starts a guide: none is shown and the level has guides (or is the
  // tutorial).
  bool WantsGuide() const;
  // A guide can go on guideIndex: one is chosen and it is not found yet.
  bool CanStart(const FindProgress& finds) const;
  // A guide was shown; the tutorial counts its guides down.
  void Started();
  // The guide shown was stopped or its difference found.
  void Stopped() { isGuideing_ = false; }
  // An idle guide is due after `idle` seconds without input in a play of `differences`.
  bool IdleGuideDue(float idle, bool paused, std::int32_t differences) const;
  // An idle guide was shown; a limited count goes down.
  void IdleGuideShown();

  bool isForceGuide() const { return isForceGuide_; }
  bool isGuideing() const { return isGuideing_; }
  bool isCheckUnInputGuide() const { return noClickGuideTime_ > 0; }
  bool isHand() const { return isHand_; }
  float noClickGuideTime() const { return noClickGuideTime_; }
  std::int32_t noClickGuideCount() const { return noClickGuideCount_; }
  std::int32_t guideCount() const { return guideCount_; }
  std::int32_t guideIndex() const { return guideIndex_; }

private:
  bool isForceGuide_ = false;
  bool isGuideing_ = false;
  bool isHand_ = false;
  float noClickGuideTime_ = 0;
  std::int32_t noClickGuideCount_ = 0;
  std::int32_t guideCount_ = 0;
  std::int32_t guideIndex_ = -1;
};

}  // namespace Games::Lumora

// The pointing hand of a guide on a picture (the "Hand" of the difference button template):
// whenever the button shows it, it taps its own spot — pressed after 0.3 s, up after 0.6 s,
// hidden, and again a second later — until the button hides it. It stays at its place in the
// button, so it follows the picture through zoom and pan.

namespace Games::Lumora {

class PlayGuideHand : public GuideHand {
public:
  static constexpr float kTapTime = 0.9f;

  std::string TypeName() const override { return "PlayGuideHand"; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void PlaceAt(engine::Vector3 position) override;

private:
  engine::Vector2 rest_;
};

// Registers "PlayGuideHand" (the settings of "GuideHand").
void RegisterPlayGuideHand();

}  // namespace Games::Lumora
