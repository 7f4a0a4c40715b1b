#pragma once
// CommonAnimation: animates its own node through lists of key values set in the view
// template — position, rotation, scale, colour, transparency, size and fill, each a channel
// with its own switch, delay and duration — with looping, ping-pong, reverse play, pause and
// removing or hiding the node once every channel has ended.
//
// A channel runs when it is switched on and has more than two keys, or two different ones.
// It moves linearly from key to key at (keys − 1) / duration segments a second, by the scaled
// time of each frame; delays and the pause poll are real time. Looping without ping-pong
// starts the keys over; with ping-pong it turns round at either end, waiting the delay again
// each time round. A channel ends on its own (not looping), on Stop() (back to its first
// key) or at once when the component is disabled.
//
// Template settings ("type": "CommonAnimation"): per channel <ch> in point, angle, scale,
// color, alpha, size, fillAmount: "<ch>" (bool switch), "<ch>List" (keys: [x, y] or
// [x, y, z] for point, angle (z is the angle) and scale; colours for color; numbers for
// alpha and fillAmount; [w, h] for size), "<ch>DelayTime", "<ch>Time" (seconds, default 1);
// and "space" ("Self" or "World", for point), "isLoop", "isPingPong", "isFoward", "isAutoPlay",
// "isBackInit", "isDisappear", "disType" ("Destroy" or "Disable").

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

class CommonAnimation : public engine::Component {
public:
  enum class AnimationType : std::int32_t { Point = 1, Angle = 2, Scale = 3, Color = 4, Alpha = 5, Size = 6, FillAmount = 7 };
  enum class DisappearType : std::int32_t { Destroy = 0, Disable = 1 };
  enum class Space { Self, World };

  bool point = false;
  std::vector<engine::Vector3> pointList;
  std::function<void()> pointEndAction;
  float pointDelayTime = 0;
  float pointTime = 1;

  bool angle = false;
  std::vector<engine::Vector3> angleList;  // Euler angles; the UI turns about z only
  std::function<void()> angleEndAction;
  float angleDelayTime = 0;
  float angleTime = 1;

  bool scale = false;
  std::vector<engine::Vector3> scaleList;
  std::function<void()> scaleEndAction;
  float scaleDelayTime = 0;
  float scaleTime = 1;

  bool color = false;
  std::vector<engine::Color> colorList;
  std::function<void()> colorEndAction;
  float colorDelayTime = 0;
  float colorTime = 1;

  bool alpha = false;
  std::vector<float> alphaList;
  std::function<void()> alphaEndAction;
  float alphaDelayTime = 0;
  float alphaTime = 1;

  bool size = false;
  std::vector<engine::Vector2> sizeList;
  std::function<void()> sizeEndAction;
  float sizeDelayTime = 0;
  float sizeTime = 1;

  bool fillAmount = false;
  std::vector<float> fillAmountList;
  std::function<void()> fillAmountEndAction;
  float fillAmountDelayTime = 0;
  float fillAmountTime = 1;

  Space space = Space::Self;
  bool isLoop = false;
  bool isPingPong = false;
  bool isFoward = true;
  bool isAutoPlay = false;
  bool isBackInit = false;
  bool isDisappear = false;
  DisappearType disType = DisappearType::Destroy;
  bool isPause = false;
  bool isStop = false;
  std::int32_t animationNum = 0;      // channels started by the last Play
  std::int32_t currentFisishNum = 0;  // of them, ended on their own since
  float pauseWait = 0.1f;             // real seconds between two looks while paused

  // Starts every channel that can run from its first key (channels still running from an
  // earlier Play are ended first).
  void Play();
  // Every switched-on channel (or the one given) at its first key; clears isPause and isStop.
  void Init();
  void Init(AnimationType type);
  // Each running channel goes back to its first key at its next frame and ends.
  void Stop();
  void Pause() { isPause = true; }
  void Continue() { isPause = false; }
  // Forgets the keys, end actions, delays (0) and durations (1) of every channel but
  // FillAmount; clears isAutoPlay, isLoop, isDisappear, isPause and isStop; disType Destroy.
  void Clear();

  std::string TypeName() const override { return "CommonAnimation"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  using Key = std::array<float, 4>;
  struct Channel {
    bool* on;
    std::function<void()>* endAction;
    float* delay;
    float* duration;
  };
  Channel ChannelOf(AnimationType type);
  std::vector<Key> KeysOf(AnimationType type) const;
  static bool CanRun(const std::vector<Key>& keys);
  void Apply(AnimationType type, const Key& value);
  void ApplyFirstKey(AnimationType type);
  engine::Sequence Run(AnimationType type, double delay, double duration);
  void EndRun(AnimationType type);
  void StopRuns();

  std::vector<engine::SequenceHandle> runs_;
  bool addedGroup_ = false;  // the Alpha channel added the node's canvas group
};

// Registers "CommonAnimation" for templates.
void RegisterCommonAnimation();
