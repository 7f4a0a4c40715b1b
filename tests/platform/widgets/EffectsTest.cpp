// Particle emitters (deterministic with a seed) and sprite frame animations.

#include <cmath>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/SpriteAnimation.h"

namespace widgettest {
namespace {

using engine::ParticleBurst;
using engine::ParticleEmitter;

class EffectsTest : public WidgetTest {
protected:
  ParticleEmitter* MakeEmitter(std::uint32_t seed) {
    auto* p = MakeRect("fx", MakeCanvas("canvas"), {0, 0}, {10, 10})->AddComponent<ParticleEmitter>();
    p->playOnAwake = false;
    p->seed = seed;
    p->emissionRate = 30;
    p->startSpeed = {50, 150};
    p->startSize = {10, 30};
    p->startLifetime = {0.5f, 1.5f};
    p->spread = 90;
    p->radius = 20;
    p->gravity = {0, -200};
    p->bursts = {ParticleBurst{0, 12, 1, 0.01f}, ParticleBurst{0.4f, 5, 2, 0.1f}};
    return p;
  }
  static std::vector<float> Snapshot(const ParticleEmitter& p) {
    std::vector<float> out;
    for (const auto& q : p.particles()) {
      out.insert(out.end(), {q.position.x, q.position.y, q.velocity.x, q.velocity.y, q.size, q.lifetime, q.age});
    }
    return out;
  }
};

TEST_F(EffectsTest, SameSeedGivesTheSameParticles) {
  // Seeds are set after the emitters were added; they count from the first Play.
  ParticleEmitter* a = MakeEmitter(7);
  ParticleEmitter* b = MakeEmitter(7);
  ParticleEmitter* c = MakeEmitter(8);
  for (auto* p : {a, b, c}) p->Play();
  for (int i = 0; i < 40; ++i) {
    for (auto* p : {a, b, c}) p->Simulate(1.0f / 30);
    ASSERT_EQ(Snapshot(*a), Snapshot(*b)) << "step " << i;
  }
  EXPECT_GT(a->particleCount(), 0u);
  EXPECT_NE(Snapshot(*a), Snapshot(*c));
  // Playing again from a stop repeats the same particles.
  std::vector<float> first;
  a->Stop(true);
  a->Play();
  a->Simulate(0.1f);
  first = Snapshot(*a);
  a->Stop(true);
  a->Play();
  a->Simulate(0.1f);
  EXPECT_EQ(Snapshot(*a), first);
}

TEST_F(EffectsTest, BurstsAndRateEmitTheConfiguredCounts) {
  ParticleEmitter* p = MakeEmitter(1);
  p->emissionRate = 0;
  p->looping = false;
  p->duration = 1;
  p->startLifetime = {10, 10};
  p->Play();
  struct Step {
    float dt;
    std::size_t count;
  };
  // 12 at once; 5 at 0.4 s and 5 more at 0.5 s; nothing after the one-second cycle.
  for (Step s : {Step{0.1f, 12}, Step{0.2f, 12}, Step{0.15f, 17}, Step{0.1f, 22}, Step{1, 22}}) {
    p->Simulate(s.dt);
    EXPECT_EQ(p->particleCount(), s.count);
  }
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying());  // its particles are still alive

  ParticleEmitter* rate = MakeEmitter(1);
  rate->bursts.clear();
  rate->emissionRate = 20;
  rate->startLifetime = {10, 10};
  rate->Play();
  for (int i = 0; i < 10; ++i) rate->Simulate(0.05f);  // half a second at 20 a second
  EXPECT_EQ(rate->particleCount(), 10u);
}

TEST_F(EffectsTest, ParticlesFallFadeAndDie) {
  ParticleEmitter* p = MakeEmitter(3);
  p->bursts = {ParticleBurst{0, 1, 1, 0}};
  p->emissionRate = 0;
  p->startSpeed = {0, 0};
  p->radius = 0;
  p->startLifetime = {1, 1};
  p->looping = false;
  p->duration = 0.5f;
  p->Play();
  p->Simulate(0.001f);
  ASSERT_EQ(p->particleCount(), 1u);
  for (int i = 0; i < 50; ++i) p->Simulate(0.01f);
  const auto& q = p->particles()[0];
  // Half a second under 200 px/s² of gravity: about 25 px down (stepwise, within 4%).
  EXPECT_NEAR(q.position.y, -0.5f * 200 * q.age * q.age, 0.04f * 25);
  EXPECT_NEAR(p->ParticleColor(q).a, 1 - q.age, 1e-4f);
  // It is drawn where it is, in screen space.
  Frames(1);
  bool drawn = false;
  for (const auto& item : engine::CanvasRenderer::CollectDrawList()) {
    if (item.kind != engine::DrawKind::Particle) continue;
    drawn = true;
    Vector2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_LT(centre.y, 960 - 20);
  }
  EXPECT_TRUE(drawn);
  for (int i = 0; i < 60; ++i) p->Simulate(0.01f);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(EffectsTest, StopEndsEmissionAndPlayOnAwakeRunsWithFrames) {
  auto* p = MakeRect("fx", MakeCanvas("canvas"), {0, 0}, {10, 10})->AddComponent<ParticleEmitter>();
  p->emissionRate = 100;  // set up after adding: playOnAwake starts it at its first frame
  p->startLifetime = {0.2f, 0.2f};
  EXPECT_FALSE(p->isPlaying());
  Frames(1);
  EXPECT_TRUE(p->isPlaying());
  Frames(5);
  EXPECT_GT(p->particleCount(), 0u);
  p->Stop();
  EXPECT_FALSE(p->isEmitting());
  Frames(20);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  Frames(3);
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(EffectsTest, SpriteAnimationStepsThroughFrames) {
  std::vector<std::shared_ptr<engine::Sprite>> frames;
  for (int i = 0; i < 4; ++i) {
    frames.push_back(std::make_shared<engine::Sprite>());
    frames.back()->name = "f" + std::to_string(i);
  }
  auto* image = MakeImage("anim", MakeCanvas("canvas"), {0, 0}, {10, 10});
  auto* anim = image->node()->AddComponent<engine::SpriteAnimation>();
  anim->frames = frames;
  anim->fps = 10;
  anim->loop = false;
  int completed = 0;
  anim->onComplete.Add([&] { ++completed; });
  anim->Play();
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    anim->Advance(0.1f);
    seen.push_back(image->sprite()->name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"f1", "f2", "f3", "f3", "f3", "f3"}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(anim->isPlaying());
  anim->loop = true;
  anim->Play();
  EXPECT_EQ(image->sprite()->name, "f0");
  seen.clear();
  for (int i = 0; i < 6; ++i) {
    anim->Advance(0.1f);
    seen.push_back(image->sprite()->name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"f1", "f2", "f3", "f0", "f1", "f2"}));
  // Driven by frames too: 12 frames per second at 60 frames per second is one every 5.
  anim->fps = 12;
  anim->Play();
  Frames(5);
  EXPECT_EQ(anim->currentFrame(), 1);
}

}  // namespace
}  // namespace widgettest
