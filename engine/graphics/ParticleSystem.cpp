/*
 * Emits, moves and retires particles kept in one vector. Play starts a cycle with a burst,
 * Simulate adds the steady flow and ages what lives, and both create particles through Emit, which
 * enforces maxParticles. Stopping ends emission only, so Simulate must keep running for the
 * remaining particles to die out.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/graphics/GraphicsScene.h"

namespace engine {

void ParticleSystem::Awake() {
  // Particles draw from their own generator so that effects never shift the game's random sequence.
  rng_ = GraphicsScene::Current().NextParticleSeed() | 1;
  // The seed must be set by now, because Play may emit its burst at once. The forced low bit keeps
  // the state from being 0, where the shifts in Random01 would stay forever.
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { GraphicsScene::Current().Add(this); }
void ParticleSystem::OnDisable() { GraphicsScene::Current().Remove(this); }

void ParticleSystem::Play() {
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::MakeRoom() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0))); }

void ParticleSystem::TakeBuffers(ParticleSystem& other) {
  // The other system receives this one's old particles; clearing after the swap keeps the capacity
  // gained.
  particles_.swap(other.particles_);
  particles_.clear();
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  Vector3 origin = t.position();
  Quaternion rotation = t.rotation();
  // At 25 degrees cosTheta runs from 1 down to about 0.906; at 180 it reaches -1, the full sphere.
  float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap of half-angle `cone` around +y.
    float cosTheta = 1 - Random01() * (1 - std::cos(cone));
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = Random01() * 6.2831853f;
    Vector3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.position = origin;
    p.velocity = rotation * dir * (startSpeed * (1 - speedRandomness * Random01()));
    // The floor of 0.01 keeps the divisions by lifetime in ColorAt and SizeAt valid.
    p.lifetime = std::max(0.01f, lifetime * (1 - lifetimeRandomness * Random01()));
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (emitting_) {
    cycleTime_ += dt;
    emitDebt_ += rateOverTime * dt;
    // Fractions carry over between frames: at 20 per second and 0.016 s each step adds 0.32, so
    // the fourth reaches 1.28, emits one and keeps 0.28. Particles refused for lack of room are
    // not owed later.
    int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= duration) {
      if (loop) {
        // Subtracting instead of zeroing keeps the overshoot, so cycles do not drift.
        cycleTime_ -= duration;
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  Vector3 gravity(0, -9.81f * gravityModifier * dt, 0);
  // Clamped at 0 so that strong drag stops a particle rather than reversing it.
  float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity) * keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::SizeAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // Halfway through life with sizeAtEnd 0.1 the factor is 0.55, so a start size of 0.25 gives
  // 0.1375.
  return p.size * (1 + (sizeAtEnd - 1) * t);
}

}  // namespace engine
