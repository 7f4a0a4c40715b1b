#pragma once
// AnimateView: a view whose lifecycle steps play animator states of the same name ("OnEnter",
// "OnExit", "OnPause", "OnResume" on "Base Layer") and end in the matching On…AnimateEnd hook
// after the clip's length. Parts that animate with the view (IAnim) follow its enter and exit;
// the fly-in and fly-out sounds go through a player hook that the audio module installs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Owner.h"
#include "platform/core/Timer.h"
#include "ui/BaseView.h"

class AnimateView : public BaseView {
public:
  class IAnim {
  public:
    virtual ~IAnim() = default;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
  };

  // Plays a sound by its name ("audio_pause_in", "audio_pause_out").
  using SoundPlayer = std::function<void(std::string_view soundName)>;
  static constexpr const char* FLY_IN_SOUND = "audio_pause_in";
  static constexpr const char* FLY_OUT_SOUND = "audio_pause_out";
  static constexpr const char* ANIMATOR_LAYER = "Base Layer";

  engine::Ref<engine::Animator> _animator;
  std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
  engine::Timer::Ptr animatorTimer;
  int animatorLayer = -1;
  float exitAnimationLength = 0;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnPause(const std::shared_ptr<BaseContext>& context) override;
  void OnResume(const std::shared_ptr<BaseContext>& context) override;
  // Pops without hiding first: the exit animation hides the view.
  void UIPopSelf(const UIType& uIType) override;
  using BaseView::UIPopSelf;

  virtual void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>&) {}
  virtual void OnPauseAnimateEnd(const std::shared_ptr<BaseContext>&) {}
  virtual void OnResumeAnimateEnd(const std::shared_ptr<BaseContext>&) {}
  virtual void OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {}

  // A part registers itself with its owner (the component it is); a part whose owner is gone
  // is skipped.
  void AddAnim(IAnim& anim, engine::OwnerHandle owner);
  void RemoveAnim(const IAnim& anim);
  std::size_t AnimCount() const { return anims.size(); }

  // Plays the state and returns the length of the clip of the same name.
  float PlayAnimation(std::string_view stateName, int layerIndex, float normalizedTime);
  const engine::AnimationClip* GetAnimatorClipInfo(std::string_view clipName) const;
  float GetAnimationLength(std::string_view clipName) const;
  float GetAnimationStateLenght(std::string_view clipName) const { return GetAnimationLength(clipName); }
  float GetExitAnimationLength() const { return exitAnimationLength; }
  void ResetTimer();

  void PlayFlyInAudioDelay(double delay);
  void PlayFlyOutAudioDelay(double delay);
  virtual void PlayFlyInAudio();
  virtual void PlayFlyOutAudio();

  // An endless back-and-forth scale of rootTf to 1.1 over 1 s at timeScale.
  void PlayBreathAnim(engine::Node* rootTf, float timeScale);

  static void SetSoundPlayer(SoundPlayer player);

  std::string TypeName() const override { return "AnimateView"; }

  // Plays the state (when the animator has it on animatorLayer) and calls its end hook after
  // the clip's length, or at once without a clip.
  void SetAnimatorState(const std::shared_ptr<BaseContext>& context, const std::string& stateName);

private:
  struct AnimPart {
    IAnim* anim;
    engine::OwnerHandle owner;
  };
  void RunAnims(bool enter);

  std::vector<AnimPart> anims;
};
