#pragma once
// SpriteAnimation: plays a list of sprite frames on the node's Image at `fps` frames per
// second, once or looping. A finished one-shot animation stays on its last frame and calls
// onComplete.
//
// Template settings: "frames" (list of sprites), "fps" (number > 0), "loop",
// "playOnAwake", "useUnscaledTime" (bools).

#include <memory>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace engine {

class SpriteAnimation : public Component {
public:
  MulticastDelegate<void()> onComplete;

  std::vector<std::shared_ptr<Sprite>> frames;
  float fps = 12;
  bool loop = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;

  void Play();  // from the first frame
  void Stop();
  bool isPlaying() const { return playing_; }
  int currentFrame() const { return frame_; }
  // Moves the animation on by dt seconds.
  void Advance(float dt);

  std::string TypeName() const override { return "SpriteAnimation"; }

protected:
  void OnEnable() override;
  void Update() override;

private:
  void Show();

  bool playing_ = false;
  float time_ = 0;
  int frame_ = 0;
};

}  // namespace engine
