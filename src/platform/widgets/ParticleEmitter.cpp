/*
 * Runs the particle simulation: live particles are moved, aged and removed first, then new ones
 * are added. Update feeds frame time to Simulate, which walks through the cycle with Advance, and
 * Advance turns each time slice into calls to Emit. Two flags carry the state: emitting_ lets new
 * particles appear, while playing_ stays on until the last one dies and gates the simulation in
 * Update.
 */
#include "platform/widgets/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/Node.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

ParticleEmitter::ParticleEmitter() { SetRaycastTarget(false); }

// Keeps the top 24 of 32 random bits, which a float holds exactly, so the result is at least 0 and
// strictly below 1.
float ParticleEmitter::Random01() { return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f); }

float ParticleEmitter::Between(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }

void ParticleEmitter::Play() {
  // A system whose last particles are still dying after Stop gets past this test but is not
  // reseeded: it keeps them and continues the random sequence, with a new cycle from time 0.
  if (playing_ && emitting_) return;
  if (!playing_) {
    rng_.seed(seed);
    particles_.clear();
  }
  playing_ = emitting_ = true;
  time_ = 0;
  pendingEmission_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleEmitter::Emit(int count) {
  Affine2D toWorld = ParticleToWorld();
  float scale = simulationSpace == SimulationSpace::World && node() ? node()->rect().lossyScale().x : 1;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // Each particle takes eight random draws in a fixed order, even for ranges with equal ends, so
    // adding or reordering a draw changes what a seed produces.
    float dirDeg = angle + (Random01() - 0.5f) * spread;
    float dir = dirDeg * kPi / 180;
    float speed = Between(startSpeed);
    float at = Random01() * 2 * kPi;
    // The square root spreads particles evenly over the disc's area; without it they would crowd
    // the centre.
    float r = radius * std::sqrt(Random01());
    Vector2 local{std::cos(at) * r, std::sin(at) * r};
    Vector2 velocity{std::cos(dir) * speed, std::sin(dir) * speed};
    p.lifetime = std::max(0.001f, Between(startLifetime));
    p.startSize = p.size = Between(startSize);
    p.rotation = Between(startRotation);
    p.angularVelocity = Between(angularVelocity);
    p.color = startColor;
    if (simulationSpace == SimulationSpace::World) {
      p.position = toWorld.Apply(local);
      p.velocity = toWorld.ApplyVector(velocity);
      p.startSize = p.size = p.size * scale;
    } else {
      p.position = local;
      p.velocity = velocity;
    }
    particles_.push_back(p);
  }
}

// Emission over [from, to) of the current cycle.
void ParticleEmitter::Advance(float from, float to) {
  for (const ParticleBurst& b : bursts) {
    for (int c = 0; c < std::max(1, b.cycles); ++c) {
      float t = b.time + static_cast<float>(c) * b.interval;
      if (t >= from && t < to) Emit(b.count);
    }
  }
  pendingEmission_ += emissionRate * (to - from);
  int n = static_cast<int>(std::floor(pendingEmission_));
  if (n > 0) {
    // The fraction carries over: at 10 per second and 0.016 s steps, 0.16 builds up each step and
    // the seventh emits one.
    pendingEmission_ -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleEmitter::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Existing particles move and age first; new ones start from age 0.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = p.startSize * (1 + (endSizeScale - 1) * t);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    float cycle = std::max(0.001f, duration);
    float remaining = dt;
    while (remaining > 0 && emitting_) {
      // A long frame is cut at cycle ends: when looping with duration 5, a step of 12 from time 0
      // runs as 5, 5 and 2.
      float step = std::min(remaining, cycle - time_);
      Advance(time_, time_ + step);
      time_ += step;
      remaining -= step;
      if (time_ >= cycle) {
        if (looping) time_ = 0;
        else emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleEmitter::ParticleColor(const Particle& p) const {
  Color c = p.color;
  if (fadeOut) c.a *= 1 - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return c;
}

Affine2D ParticleEmitter::ParticleToWorld() const { return node() ? node()->rect().localToWorld() : Affine2D{}; }

void ParticleEmitter::Start() {
  started_ = true;
  if (playOnAwake && !playing_) Play();
}

void ParticleEmitter::OnEnable() {
  Graphic::OnEnable();
  if (started_ && playOnAwake) Play();
}

void ParticleEmitter::Update() {
  Graphic::Update();
  if (playing_) Simulate(static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

}  // namespace engine
