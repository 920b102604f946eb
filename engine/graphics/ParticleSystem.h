#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
  Vector3 position{};
  Vector3 velocity{};
  float age = 0;
  float lifetime = 1;
  float size = 1;  // start size; the drawn size follows sizeAtEnd over life
};

// A simple CPU particle emitter: particles leave the object's position in a
// cone around its up axis, live in world space, fall with gravity and change
// colour and size over their life. Simulated once per frame in scaled time.
class ParticleSystem : public Behaviour {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;       // seconds of emission per cycle
  float rateOverTime = 20;  // particles per second while emitting
  int burstCount = 0;       // particles emitted at once at the start of each cycle
  float lifetime = 1;
  float lifetimeRandomness = 0.2f;  // fraction of lifetime taken off at random
  float startSpeed = 3;
  float speedRandomness = 0.3f;
  float coneAngle = 25;  // degrees around the object's up axis; 180 is a full sphere
  float startSize = 0.25f;
  float sizeAtEnd = 0.1f;  // multiplier of the start size at the end of life
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;  // times 9.81 m/s² downwards
  float drag = 0;             // fraction of speed lost per second
  int maxParticles = 500;
  bool additive = false;  // glowing sparks rather than smoke or confetti

  void Play();
  // Stops emitting; live particles finish their life unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  // Advances emission and every particle by dt seconds (the frame hook calls it).
  void Simulate(float dt);

  // Reuse by the instance pool: swaps the particle buffer with `other`'s and empties it.
  void TakeBuffers(ParticleSystem& other);
  void MakeRoom() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class GraphicsScene;
  float Random01();
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  uint64_t rng_ = 0;
  int sceneIndex_ = -1;
};

}  // namespace engine
