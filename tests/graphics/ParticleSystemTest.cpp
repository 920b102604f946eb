/*
 * Runs particle effects through fixed numbers of frames and checks their counts, motion, end of
 * emission and limits. Make builds an effect with its randomness off, the test sets the remaining
 * fields, and Play or waking starts it. Steps run at 60 frames a second, so the expected values
 * follow from rate, lifetime and duration.
 */
#include <gtest/gtest.h>

#include "engine/graphics/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  ParticleSystem* Make(bool play = false) {
    GameObject* go = GameObject::Create("Effect");
    // The object sleeps while its fields are set, so that playOnAwake already has its value when
    // it wakes. With no randomness, lifetime and speed are exactly what the test sets.
    go->SetActive(false);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = play;
    p->lifetimeRandomness = 0;
    p->speedRandomness = 0;
    go->SetActive(true);
    return p;
  }
};

TEST_F(ParticleSystemTest, EmitsItsBurstAtOnceAndItsRateOverTime) {
  ParticleSystem* p = Make();
  p->burstCount = 12;
  p->rateOverTime = 30;
  p->lifetime = 10;
  p->duration = 5;
  p->Play();
  // The burst is there straight after Play, before any frame has run.
  EXPECT_EQ(p->particleCount(), 12);
  Step(60);  // one second
  // One second at 30 per second adds 30, give or take one at a frame edge. The lifetime of 10
  // seconds keeps any from dying in the meantime.
  EXPECT_NEAR(p->particleCount(), 12 + 30, 1);
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndDieAtTheEndOfTheirLife) {
  ParticleSystem* p = Make();
  p->rateOverTime = 0;
  p->burstCount = 1;
  p->lifetime = 0.5f;
  p->startSpeed = 2;
  p->coneAngle = 0;  // straight up
  p->gravityModifier = 1;
  p->transform().setPosition({1, 2, 3});
  p->Play();
  Step(6);  // 0.1 s
  ASSERT_EQ(p->particleCount(), 1);
  const Particle& q = p->particles()[0];
  EXPECT_NEAR(q.velocity.y, 2 - 9.81f * 0.1f, 0.02f);
  EXPECT_GT(q.position.y, 2);
  EXPECT_NEAR(q.position.x, 1, 1e-4f);
  Color c = p->ColorAt(q);
  // At 0.1 s of a 0.5 s life the particle is a fifth of the way through, so it has begun to fade
  // but is still mostly opaque.
  EXPECT_LT(c.a, 1);
  EXPECT_GT(c.a, 0.7f);
  // This makes 36 frames, or 0.6 s, which is past the lifetime of 0.5 s.
  Step(30);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotEffectEndsAndStopEndsEmission) {
  struct Case {
    const char* what;
    bool loop;
    bool stop, clear;
    bool emittingAfter, particlesAfter;
  };
  const Case cases[] = {
      {"one shot, after its duration", false, false, false, false, true},
      {"looping", true, false, false, true, true},
      {"stopped", true, true, false, false, true},
      {"stopped and cleared", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    ParticleSystem* p = Make();
    p->loop = c.loop;
    p->duration = 0.5f;
    p->lifetime = 2;
    p->rateOverTime = 20;
    p->Play();
    // 45 frames are 0.75 s: past the duration of 0.5 s, yet short of the 2 s lifetime, so what was
    // emitted is still alive.
    Step(45);
    if (c.stop) p->Stop(c.clear);
    EXPECT_EQ(p->isEmitting(), c.emittingAfter) << c.what;
    EXPECT_EQ(p->particleCount() > 0, c.particlesAfter) << c.what;
    int count = p->particleCount();
    Step(10);
    if (!c.emittingAfter) {
      EXPECT_LE(p->particleCount(), count) << c.what << ": no new particles";
    }
  }
}

TEST_F(ParticleSystemTest, RespectsTheLimitTheTimeScaleAndTheGamesRandomSequence) {
  Random::InitState(7);
  float expected[3] = {Random::Value(), Random::Value(), Random::Value()};
  // Seeding again rewinds the game's sequence after the three values were recorded; if the effect
  // drew from it, the comparison below would be out of step.
  Random::InitState(7);
  ParticleSystem* p = Make(true);
  p->maxParticles = 25;
  p->rateOverTime = 1000;
  p->lifetime = 5;
  Step(30);
  // Half a second at 1000 per second would give 500, so the limit is what holds the count at 25.
  EXPECT_EQ(p->particleCount(), 25);
  for (float e : expected) EXPECT_EQ(Random::Value(), e) << "effects draw from their own generator";

  Time::setTimeScale(0);
  // This is a copy, so it keeps the old ages while the system goes on stepping.
  std::vector<Particle> before = p->particles();
  Step(10);
  EXPECT_EQ(p->particles()[0].age, before[0].age) << "paused with the game";
}

}  // namespace
