#pragma once
// ParticleEmitter: a small particle system of sprites for bursts, trails and fireworks.
// While playing it emits `emissionRate` particles a second and the configured bursts (at a
// time into each cycle of `duration` seconds, repeated `cycles` times `interval` apart);
// a looping emitter starts a new cycle after each duration, a non-looping one stops
// emitting after one and stops playing when its last particle dies. Each particle leaves
// from within `radius` of the emitter in a direction within `spread` degrees around
// `angle` (90 = up), with a speed, size, lifetime and spin drawn between their minimum and
// maximum, falls with `gravity` (pixels per second squared), may shrink towards
// `endSizeScale` and fades out over its life when `fadeOut` is on. Particles live in the
// emitter's local space (they follow the node) or in world space (they stay where they
// were emitted, so a moving emitter leaves a trail). The random numbers come from `seed`:
// every Play from a stop repeats the same particles.
//
// Template settings: "sprite" (sprite), "color", "startColor" (colours), "duration"
// (number > 0), "looping", "playOnAwake", "fadeOut", "useUnscaledTime" (bools),
// "startLifetime", "startSpeed", "startSize", "startRotation", "angularVelocity" (a number
// or [min, max]), "endSizeScale", "emissionRate", "angle", "spread", "radius" (numbers),
// "gravity" ([x, y]), "bursts" ([{"time", "count", "cycles", "interval"}]),
// "maxParticles" (int > 0), "seed" (int), "simulationSpace" ("Local" | "World").

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/widgets/Graphic.h"

namespace engine {

struct Particle {
  Vector2 position{};  // local space of the emitter, or world space
  Vector2 velocity{};
  float age = 0;
  float lifetime = 1;
  float startSize = 10;
  float size = 10;
  float rotation = 0;  // degrees
  float angularVelocity = 0;
  Color color{1, 1, 1, 1};
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleEmitter : public Graphic {
public:
  enum class SimulationSpace { Local, World };

  ParticleEmitter();
  GraphicKind kind() const override { return GraphicKind::Particles; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  Color startColor{1, 1, 1, 1};  // each particle's own colour, under the emitter's colour
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  bool fadeOut = true;
  bool useUnscaledTime = false;
  FloatRange startLifetime{1};
  FloatRange startSpeed{100};
  FloatRange startSize{20};
  FloatRange startRotation{0};
  FloatRange angularVelocity{0};
  float endSizeScale = 1;
  float emissionRate = 10;
  float angle = 90;
  float spread = 360;
  float radius = 0;
  Vector2 gravity{0, 0};
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  std::uint32_t seed = 1;
  SimulationSpace simulationSpace = SimulationSpace::Local;

  void Play();
  // Stops emitting; the live particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Steps the system by dt seconds (Update does this every frame while playing).
  void Simulate(float dt);

  // Playing: emitting, or particles of a finished non-looping cycle still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  float time() const { return time_; }
  std::size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's own colour now: its start colour, faded by age when fadeOut is on (the
  // emitter's colour and groups apply on top).
  Color ParticleColor(const Particle& p) const;
  // Where the emitter's local-space particles go to on screen (world-space ones are
  // already there).
  Affine2D ParticleToWorld() const;

  std::string TypeName() const override { return "ParticleEmitter"; }

protected:
  // playOnAwake starts the emitter at its first frame (so code can set it up right after
  // adding it) and again each time it is enabled after that.
  void Start() override;
  void OnEnable() override;
  void Update() override;

private:
  void Emit(int count);
  void Advance(float from, float to);
  float Random01();
  float Between(const FloatRange& r);

  std::shared_ptr<Sprite> sprite_;
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool playing_ = false;
  bool emitting_ = false;
  bool started_ = false;
  float time_ = 0;
  float pendingEmission_ = 0;
};

}  // namespace engine
