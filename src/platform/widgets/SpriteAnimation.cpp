/*
 * Works out the frame to show from the time elapsed since Play, not by counting updates, so a long
 * step skips frames instead of slowing the animation.
 */
#include "platform/widgets/SpriteAnimation.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetEvents.h"

namespace engine {

void SpriteAnimation::Play() {
  playing_ = !frames.empty();
  time_ = 0;
  frame_ = 0;
  Show();
}

void SpriteAnimation::Stop() { playing_ = false; }

void SpriteAnimation::Show() {
  if (frames.empty()) return;
  if (Image* image = GetComponent<Image>()) image->SetSprite(frames[static_cast<std::size_t>(frame_)]);
}

void SpriteAnimation::Advance(float dt) {
  if (!playing_ || frames.empty() || fps <= 0) return;
  time_ += dt;
  auto n = static_cast<long long>(frames.size());
  // The small bias keeps a sum of float steps that lands just under a frame boundary from showing
  // the previous frame.
  auto index = static_cast<long long>(std::floor(time_ * fps + 1e-4f));
  bool finished = false;
  if (loop) {
    index %= n;
  } else if (index >= n) {
    index = n - 1;
    finished = true;
  }
  frame_ = static_cast<int>(index);
  Show();
  if (finished) {
    // Cleared before the listeners run, so one that calls Play() restarts the animation without
    // being undone here.
    playing_ = false;
    InvokeListeners("SpriteAnimation.onComplete", onComplete);
  }
}

void SpriteAnimation::OnEnable() {
  if (playOnAwake) Play();
}

void SpriteAnimation::Update() {
  if (playing_) Advance(static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

}  // namespace engine
