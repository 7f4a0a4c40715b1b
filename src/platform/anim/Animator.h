#pragma once
// The Animator component plays the states of an AnimatorController on its node and the
// nodes below it.
//
// - Each layer is in one state at a time, entered at its default state when the controller
//   is set. Play(state, layer, normalizedTime) enters a state at that point of its clip and
//   samples it at once, so the pose shows without waiting for a frame; a state entered
//   during a frame starts counting time from the next one (as timers do), so a timer of
//   the clip's length started with it runs out in the frame the state reaches its end.
// - The animator advances in the Animators phase of each frame while it is active and
//   enabled, by scaled time (or real time with AnimatorUpdateMode::UnscaledTime) times its
//   speed and the state's speed. Disabled, it keeps its states and times and resumes where
//   it was; Play and Update(deltaTime) still work on a disabled animator when called.
// - A looping state wraps around; a non-looping one holds its last pose at its end and
//   calls onStateEnd once for that play (Play starts a new play).
// - A transition switches a layer when its bool parameter has the given value; the new
//   state starts at its beginning. At most one transition per layer and frame.
// - Tracks whose path names no node, or whose property is unknown, are skipped and logged
//   once. The animator is a component: destroying its node stops it at once, and every
//   callback it makes (property setters, onStateEnd listeners) runs guarded.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;          // "" when the layer is in no state
  float normalizedTime = 0;  // 0..1 over the clip; a looping state counts on (1.5 = half-way through the second loop)
  float length = 0;          // seconds
  bool loop = false;
  float speed = 1;  // the state's own speed

  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
public:
  Animator() = default;
  std::string TypeName() const override { return "Animator"; }

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Enters `stateName` on `layer` (-1: the first layer that has such a state) at
  // `normalizedTime` of its clip, and samples it at once. False (and a warning) when there
  // is no such state.
  bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  // Advances every layer by deltaTime seconds (scaled by the speeds) now and samples them;
  // Update(0) shows the current pose at once.
  void Update(float deltaTime);

  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
  bool HasState(int layer, std::string_view stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

  // Every clip of the controller, to look clips and their lengths up by name.
  const std::vector<std::shared_ptr<const AnimationClip>>& animationClips() const;
  const AnimationClip* FindClip(std::string_view clipName) const;

  // Parameters declared by the controller; an unknown name is logged and ignored (reads
  // false). Transitions look at them the next time the animator advances.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // A non-looping state reached its end: (layer index, state name). Once per play.
  MulticastDelegate<void(int, const std::string&)> onStateEnd;

protected:
  using Component::Update;
  void OnEnable() override;

private:
  struct LayerRun {
    int state = -1;
    double time = 0;  // seconds into the state
    bool ended = false;
    std::int64_t enteredFrame = -1;
  };

  friend struct AnimatorTicker;
  void Tick(double deltaTime, bool fromFrameLoop);
  void Enter(std::size_t layer, int state, double time);
  bool TakeTransition(std::size_t layer);
  bool Advance(std::size_t layer, double delta);  // true when a non-looping state just ended
  bool Sample(std::size_t layer);                 // false once the animator is gone
  bool ApplyTrack(const AnimationClip& clip, const AnimationTrack& track, float clipTime);
  void NotifyEnd(int layer, const std::string& state);
  void LogOnce(const AnimationTrack& track, const std::string& message);
  const AnimatorState* CurrentState(std::size_t layer) const;
  std::string Where() const;  // the node's path, for messages

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRun> layers_;
  std::map<std::string, bool, std::less<>> parameters_;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  std::set<const AnimationTrack*> logged_;
  std::uint64_t enlisted_ = 0;  // the ticker generation this animator is listed in
};

}  // namespace engine
