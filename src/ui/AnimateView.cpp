/*
 * Ties a view's enter, pause, resume and exit to animator states and reports when each is over.
 * OnInit caches the clips and the layer index that the later steps look up, so it has to run
 * first. The four steps share SetAnimatorState and its single timer: starting a step cancels the
 * end hook still waiting from the step before. Enter and exit also schedule a sound and notify the
 * registered parts.
 */
#include "ui/AnimateView.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "ui/ContextManager.h"

namespace {

AnimateView::SoundPlayer& Sounds() {
  static AnimateView::SoundPlayer player;
  return player;
}

void PlaySound(std::string_view name) {
  if (Sounds()) Sounds()(name);
}

}  // namespace

void AnimateView::SetSoundPlayer(SoundPlayer player) { Sounds() = std::move(player); }

void AnimateView::OnInit() {
  BaseView::OnInit();
  if (!_animator) _animator = GetComponent<engine::Animator>();
  clips.clear();
  if (auto* animator = _animator.get()) {
    clips = animator->animationClips();
    animatorLayer = animator->GetLayerIndex(ANIMATOR_LAYER);
  }
  // Stays 0 when there is no animator or no clip named OnExit.
  exitAnimationLength = GetAnimationLength("OnExit");
}

void AnimateView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetContext(context);
  BaseView::OnEnter(context);
  PlayFlyInAudioDelay(0);
  // Without a clip to wait for, the end hook runs inside this call, so OnEnterAnimateEnd then
  // comes before the parts' OnEnter.
  SetAnimatorState(context, "OnEnter");
  RunAnims(true);
}

void AnimateView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);
  PlayFlyOutAudioDelay(0.1);
  SetAnimatorState(context, "OnExit");
  RunAnims(false);
}

void AnimateView::OnPause(const std::shared_ptr<BaseContext>& context) { SetAnimatorState(context, "OnPause"); }

void AnimateView::OnResume(const std::shared_ptr<BaseContext>& context) {
  SetContext(context);
  SetAnimatorState(context, "OnResume");
}

void AnimateView::UIPopSelf(const UIType& uIType) { ContextManager::Instance().Pop(uIType, true); }

void AnimateView::AddAnim(IAnim& anim, engine::OwnerHandle owner) {
  // Registering a part again replaces its entry, so it is called once per step; it also moves to
  // the end of the calling order.
  RemoveAnim(anim);
  anims.push_back(AnimPart{&anim, std::move(owner)});
}

void AnimateView::RemoveAnim(const IAnim& anim) {
  std::erase_if(anims, [&](const AnimPart& part) { return part.anim == &anim; });
}

void AnimateView::RunAnims(bool enter) {
  std::erase_if(anims, [](const AnimPart& part) { return !part.owner.IsAlive(); });
  // A part's hook may add or remove parts, which would invalidate a loop over anims itself.
  // Because of the copy, a part removed during the loop is still called in this round if its owner
  // is alive.
  auto parts = anims;
  for (const auto& part : parts) {
    // The hook of an earlier part may have destroyed this owner since the sweep above.
    if (!part.owner.IsAlive()) continue;
    engine::Guarded(enter ? "AnimateView IAnim.OnEnter" : "AnimateView IAnim.OnExit", [&] {
      if (enter)
        part.anim->OnEnter();
      else
        part.anim->OnExit();
    });
  }
}

float AnimateView::PlayAnimation(std::string_view stateName, int layerIndex, float normalizedTime) {
  if (auto* animator = _animator.get()) animator->Play(stateName, layerIndex, normalizedTime);
  return GetAnimationLength(stateName);
}

const engine::AnimationClip* AnimateView::GetAnimatorClipInfo(std::string_view clipName) const {
  for (const auto& clip : clips)
    if (clip && clip->name == clipName) return clip.get();
  return nullptr;
}

float AnimateView::GetAnimationLength(std::string_view clipName) const {
  const auto* clip = GetAnimatorClipInfo(clipName);
  // An unknown name gives 0, which SetAnimatorState takes as nothing to wait for.
  return clip ? clip->length : 0.0f;
}

void AnimateView::ResetTimer() {
  if (animatorTimer) engine::Timer::Cancel(animatorTimer);
  animatorTimer.reset();
}

void AnimateView::SetAnimatorState(const std::shared_ptr<BaseContext>& context, const std::string& stateName) {
  ResetTimer();
  float duration = 0;
  auto* animator = _animator.get();
  // When the state is missing or animatorLayer is still -1, nothing is played, duration stays 0
  // and the end hook runs at once.
  if (animator && animatorLayer >= 0 && animator->HasState(animatorLayer, stateName)) {
    duration = GetAnimationLength(stateName);
    animator->Play(stateName, animatorLayer, 0);
    animator->Update(0);
  }
  // The context is captured by value so that it lives until the timer fires. A state name outside
  // these four has no hook and is only logged.
  auto complete = [this, context, stateName, layer = animatorLayer] {
    if (stateName == "OnEnter")
      OnEnterAnimateEnd(context);
    else if (stateName == "OnPause")
      OnPauseAnimateEnd(context);
    else if (stateName == "OnResume")
      OnResumeAnimateEnd(context);
    else if (stateName == "OnExit")
      OnExitAnimateEnd(context);
    else
      engine::Log::Error("SetAnimatorState failured:" + std::to_string(layer) + " " + stateName);
  };
  if (duration > 0)
    animatorTimer = engine::TimerExtensions::AttachTimer(*this, duration, complete);
  else
    complete();
}

// This timer is not kept in animatorTimer, so ResetTimer does not stop a sound that is waiting.
void AnimateView::PlayFlyInAudioDelay(double delay) {
  engine::TimerExtensions::AttachTimer(*this, delay, [this] { PlayFlyInAudio(); });
}

void AnimateView::PlayFlyOutAudioDelay(double delay) {
  engine::TimerExtensions::AttachTimer(*this, delay, [this] { PlayFlyOutAudio(); });
}

void AnimateView::PlayFlyInAudio() { PlaySound(FLY_IN_SOUND); }

void AnimateView::PlayFlyOutAudio() { PlaySound(FLY_OUT_SOUND); }

void AnimateView::PlayBreathAnim(engine::Node* rootTf, float timeScale) {
  if (!rootTf) {
    engine::Log::Error("PlayBreathAnim error: ,rootTf is null");
    return;
  }
  // One swing out and back takes 2 s at timeScale 1, and 1 s at timeScale 2.
  engine::DOScale(rootTf, 1.1f, 1.0).SetLoops(-1, engine::LoopType::Yoyo).SetTimeScale(timeScale);
}
