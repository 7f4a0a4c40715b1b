/*
 * Advances animators once a frame and writes the poses of their current states to the nodes.
 * Enabling an animator puts it in a shared list, and the frame handler walks that list and ticks
 * the active ones. A tick handles each layer in turn: it takes a transition or adds time, applies
 * the clip's tracks, then reports an end that was reached. Property setters and end listeners can
 * destroy the animator or replace its controller, so the tick checks for both before it goes on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimatedProperties.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Guard.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"

namespace engine {

// Every animator that has been enabled, advanced once a frame in the Animators phase.
// Hooked into the frame loop by the first animator; emptied by a host reset.
struct AnimatorTicker {
  struct Entry {
    // Checked before the raw pointer beside it is used, since an entry can outlive its animator
    // until the next sweep.
    OwnerHandle handle;
    Animator* animator;
  };
  std::vector<Entry> entries;
  // Starts at 1 because an animator's enlisted_ starts at 0, so a new animator never counts as
  // listed already.
  std::uint64_t generation = 1;
  bool hooked = false;

  static AnimatorTicker& Get() {
    static AnimatorTicker ticker;
    return ticker;
  }

  static void Enlist(Animator* animator) {
    AnimatorTicker& t = Get();
    // Enabling an animator again adds no second entry, which would advance it twice a frame. A
    // host reset raises the generation, so the next enabling lists it afresh.
    if (animator->enlisted_ == t.generation) return;
    animator->enlisted_ = t.generation;
    t.entries.push_back({animator->Handle(), animator});
    if (!t.hooked) {
      // The reset callback is added once per process, while the frame handler is added again after
      // each reset, because the callback clears `hooked`.
      static bool resetHooked = false;
      if (!resetHooked) {
        resetHooked = true;
        OnHostReset([] {
          AnimatorTicker& r = Get();
          r.entries.clear();
          r.hooked = false;
          ++r.generation;
        });
      }
      t.hooked = true;
      FrameLoop::AddHandler(FramePhase::Animators, "animators", [] { TickAll(); });
    }
  }

  static void TickAll() {
    AnimatorTicker& t = Get();
    std::size_t count = t.entries.size();  // animators enabled now start with the next frame
    for (std::size_t i = 0; i < count; ++i) {
      Entry entry = t.entries[i];  // the list may grow while this one runs
      if (!entry.handle.IsAlive()) continue;
      Animator* a = entry.animator;
      // An inactive animator keeps its entry, so it resumes without having to be listed again.
      if (!a->isActiveAndEnabled()) continue;
      double dt = a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
      a->Tick(dt, true);
    }
    // Done after the loop, as erasing inside it would shift entries that are still to be ticked.
    std::erase_if(t.entries, [](const Entry& e) { return !e.handle.IsAlive(); });
  }
};

void Animator::OnEnable() { AnimatorTicker::Enlist(this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  layers_.clear();
  parameters_.clear();
  // The set holds addresses of the old controller's tracks; a new track at a reused address would
  // otherwise never be logged.
  logged_.clear();
  if (!controller_) return;
  parameters_ = controller_->parameters;
  layers_.resize(controller_->layers.size());
  // Only enters the states. The pose appears at the next tick or Update.
  for (std::size_t i = 0; i < layers_.size(); ++i) Enter(i, controller_->layers[i].DefaultStateIndex(), 0);
}

void Animator::Enter(std::size_t layer, int state, double time) {
  LayerRun& run = layers_[layer];
  run.state = state;
  run.time = time;
  // Clearing this lets the state report its end again, even when the same state is entered once
  // more.
  run.ended = false;
  run.enteredFrame = Time::frameCount();
}

// Null for a layer whose index is -1, such as one without states. Tick, Sample and the state info
// take that as nothing to play.
const AnimatorState* Animator::CurrentState(std::size_t layer) const {
  if (!controller_ || layer >= layers_.size() || layer >= controller_->layers.size()) return nullptr;
  const auto& states = controller_->layers[layer].states;
  int s = layers_[layer].state;
  return s >= 0 && static_cast<std::size_t>(s) < states.size() ? &states[static_cast<std::size_t>(s)] : nullptr;
}

std::string Animator::Where() const { return node() ? node()->Path() : std::string("(no node)"); }

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (IsDestroyed()) return false;
  auto refuse = [&](const std::string& why) {
    Log::Warning("Animator.Play(\"" + std::string(stateName) + "\") on " + Where() + ": " + why);
    return false;
  };
  if (!controller_) return refuse("no controller");
  int count = layerCount();
  if (layer < -1 || layer >= count) return refuse("no layer " + std::to_string(layer));
  int state = -1;
  // With -1 this walks the layers until one has the state; with a given layer it makes a single
  // pass. `layer` ends up as the one that was found.
  for (int i = layer < 0 ? 0 : layer; i < (layer < 0 ? count : layer + 1) && state < 0; ++i) {
    state = controller_->layers[static_cast<std::size_t>(i)].FindState(stateName);
    if (state >= 0) layer = i;
  }
  if (state < 0) return refuse("no such state");
  auto index = static_cast<std::size_t>(layer);
  double length = controller_->layers[index].states[static_cast<std::size_t>(state)].length();
  // NaN, infinite and negative positions start at 0. Position 1.5 of a 2 second clip gives 3
  // seconds, which ClipTime wraps to 1 when looping and holds at 2 otherwise.
  double start = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime * length : 0.0;
  Enter(index, state, start);
  Sample(index);
  return true;
}

void Animator::Update(float deltaTime) { Tick(deltaTime, false); }

void Animator::Tick(double deltaTime, bool fromFrameLoop) {
  auto controller = controller_;  // kept alive while a callback replaces it
  if (!controller || IsDestroyed()) return;
  // Taken up front, because after a listener has run `this` may be gone and only the handle can
  // tell.
  OwnerHandle self = Handle();
  for (std::size_t i = 0; i < layers_.size() && controller_ == controller; ++i) {
    const AnimatorState* state = CurrentState(i);
    if (!state) continue;
    bool ended = false;
    // A state entered during this frame counts nothing of it.
    if (!fromFrameLoop || layers_[i].enteredFrame != Time::frameCount()) {
      // A transition uses up the layer's step: the new state is sampled at 0 and gets nothing of
      // deltaTime.
      if (!TakeTransition(i)) ended = Advance(i, deltaTime);
    }
    // The last pose is applied before listeners hear of the end, so a state that a listener plays
    // is not overwritten by the old one.
    if (!Sample(i)) return;
    if (ended) {
      NotifyEnd(static_cast<int>(i), state->name);
      if (!self.IsAlive() || controller_ != controller) return;
    }
  }
}

// Needs a current state, which Tick has checked. Transitions that lead to the current state or to
// none are passed over and the search goes on. The parameter is not reset: with A to B and B to A
// both on the same true value, the layer switches every frame.
bool Animator::TakeTransition(std::size_t layer) {
  const AnimatorLayer& l = controller_->layers[layer];
  const AnimatorState* current = CurrentState(layer);
  for (const auto& t : l.transitions) {
    if (t.from != current->name) continue;
    auto p = parameters_.find(t.parameter);
    // A parameter the controller does not declare counts as false.
    bool value = p != parameters_.end() && p->second;
    if (value != t.value) continue;
    int to = l.FindState(t.to);
    if (to < 0 || to == layers_[layer].state) continue;
    Enter(layer, to, 0);
    return true;
  }
  return false;
}

bool Animator::Advance(std::size_t layer, double delta) {
  const AnimatorState* state = CurrentState(layer);
  LayerRun& run = layers_[layer];
  // The speeds multiply: 0.1 seconds at state speed 1.5 and animator speed 2 adds 0.3. A negative
  // product plays backwards.
  delta *= static_cast<double>(state->speed) * speed_;
  if (state->loop()) {
    // Left unwrapped, since normalizedTime counts the loops; ClipTime wraps it for sampling.
    run.time += delta;
    return false;
  }
  if (run.ended) return false;
  double length = state->length();
  // The clamp lands exactly on the bound, so the comparisons below need no tolerance. A state of
  // length 0 ends at its first forward advance, even by 0.
  run.time = std::clamp(run.time + delta, 0.0, length);
  // Played backwards, a state ends at its start.
  bool atEnd = delta >= 0 ? run.time >= length : run.time <= 0;
  if (atEnd) run.ended = true;
  return atEnd;
}

bool Animator::Sample(std::size_t layer) {
  const AnimatorState* state = CurrentState(layer);
  if (!state || !state->clip) return true;
  std::shared_ptr<const AnimationClip> clip = state->clip;  // the tracks stay while setters run
  // Read once, so a setter that enters another state does not change the time used for the
  // remaining tracks.
  float clipTime = clip->ClipTime(layers_[layer].time);
  for (const auto& track : clip->tracks)
    if (!ApplyTrack(*clip, track, clipTime)) return false;
  return true;
}

// False means only that the node or the animator is gone. A track that is skipped returns true so
// that the others still run.
bool Animator::ApplyTrack(const AnimationClip& clip, const AnimationTrack& track, float clipTime) {
  Node* own = node();
  if (!own) return false;
  Node* target = track.path.empty() ? own : own->Find(track.path);
  if (!target) {
    LogOnce(track, "clip \"" + clip.name + "\": no node at \"" + track.path + "\"; track skipped");
    return true;
  }
  auto kind = AnimatedProperties::KindOf(track.property);
  if (!kind || (*kind == AnimatedValueKind::Vector2) != track.isVector) {
    LogOnce(track, "clip \"" + clip.name + "\": " + (kind ? "wrong kind of value for" : "unknown") + " property \"" +
                       track.property + "\"; track skipped");
    return true;
  }
  auto value = track.Evaluate(clipTime);
  if (!value) return true;
  OwnerHandle self = Handle();
  Guarded("Animator property", [&] { AnimatedProperties::Apply(*target, track.property, *value); });
  return self.IsAlive();
}

void Animator::NotifyEnd(int layer, const std::string& state) {
  // With the name and the listeners held in locals, the loop touches no member after a listener
  // destroys the animator.
  std::string name = state;  // the listeners may replace the controller that holds it
  auto listeners = onStateEnd.Items();
  for (const auto& listener : listeners) Guarded("Animator state end", [&] { listener(layer, name); });
}

void Animator::LogOnce(const AnimationTrack& track, const std::string& message) {
  // Keyed by track, so each one is logged at most once until SetController clears the set.
  if (!logged_.insert(&track).second) return;
  Log::Warning("Animator on " + Where() + ": " + message);
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->GetLayerIndex(layerName) : -1;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return controller_->layers[static_cast<std::size_t>(layer)].FindState(stateName) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0) return info;
  const AnimatorState* state = CurrentState(static_cast<std::size_t>(layer));
  if (!state) return info;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  info.name = state->name;
  info.length = state->length();
  info.loop = state->loop();
  info.speed = state->speed;
  if (info.length > 0) {
    double n = run.time / info.length;
    // Play can put a non-looping state beyond its length, and the time stays there until the next
    // advance; the clamp reports 1 meanwhile.
    info.normalizedTime = static_cast<float>(info.loop ? n : std::clamp(n, 0.0, 1.0));
  } else {
    // Length 0 rules out the division: a non-looping state reads 0 until it has ended and 1
    // afterwards.
    info.normalizedTime = !info.loop && run.ended ? 1.0f : 0.0f;
  }
  return info;
}

const std::vector<std::shared_ptr<const AnimationClip>>& Animator::animationClips() const {
  // Gives the returned reference something lasting to refer to when there is no controller.
  static const std::vector<std::shared_ptr<const AnimationClip>> none;
  return controller_ ? controller_->clips : none;
}

const AnimationClip* Animator::FindClip(std::string_view clipName) const {
  return controller_ ? controller_->FindClip(clipName) : nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = parameters_.find(name);
  // Looking up instead of indexing keeps a misspelt name from creating a parameter.
  if (it == parameters_.end()) {
    Log::Warning("Animator on " + Where() + ": no parameter \"" + std::string(name) + "\"");
    return;
  }
  it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Log::Warning("Animator on " + Where() + ": no parameter \"" + std::string(name) + "\"");
    return false;
  }
  return it->second;
}

}  // namespace engine
