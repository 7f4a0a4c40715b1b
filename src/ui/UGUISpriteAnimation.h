#pragma once
// Plays SpriteFrames on this node's Image at FPS frames per second, forwards or backwards,
// once or looping; it can be paused, resumed, stopped (back to the first frame) and rewound.
//
// Template settings: "SpriteFrames" (list of sprites), "FPS" (number > 0), "AutoPlay", "Loop"
// (bools).

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

class UGUISpriteAnimation : public engine::Component {
public:
  std::vector<std::shared_ptr<engine::Sprite>> SpriteFrames;
  float FPS = 5;
  bool Foward = true;
  bool AutoPlay = false;
  bool Loop = false;

  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
  bool IsPlaying() const { return playing_; }
  int CurrentFrame() const { return frame_; }

  void Play();         // forwards from the current frame
  void PlayReverse();  // backwards from the current frame
  void Pause() { playing_ = false; }
  void Resume();
  void Stop();         // pauses on the first frame
  void Rewind();       // back to the first frame and plays forwards
  void SetSprite(int idx);

  std::string TypeName() const override { return "UGUISpriteAnimation"; }

protected:
  void Start() override;
  void Update() override;

private:
  bool playing_ = false;
  int frame_ = 0;
  double delta_ = 0;
};

void RegisterUGUISpriteAnimation();
