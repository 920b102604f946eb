#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// The reference player: one finger on the on-screen stick, steering the guard
// into the running fans. It sees what a player sees: where the VIP, the guard
// and the fans are (and, from frame to frame, how they move), and the panel
// buttons after a level. Everything it does goes through queued touches.
class AutoPlayer : public engine::Behaviour {
 public:
  // Where the finger goes down, as a fraction of the screen (the lower middle).
  engine::Vector2 anchor{0.5f, 0.3f};

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Adds a player to the world that lives across level loads.
  static AutoPlayer* Create(engine::World& world);

 private:
  struct Seen {
    const engine::GameObject* object;
    engine::Vector3 position;
    engine::Vector3 velocity;
    bool running;  // seen moving at least once: it is after the VIP
  };
  void Loaded();
  void LevelEnd(bool won);
  void Finished();
  void GameStart();
  void Steer();
  void PressPanelButton();
  engine::Vector3 Target(const engine::Vector3& vip, const engine::Vector3& guard);
  engine::Vector3 AroundProps(engine::Vector3 target, const engine::Vector3& guard) const;
  engine::Vector2 StickFor(const engine::Vector3& target, const engine::Vector3& guard) const;
  void Hold(engine::Vector2 deflection);
  void Release();
  float StickRadius() const;

  enum class Phase { Waiting, Playing, Ended };
  Phase phase_ = Phase::Waiting;
  bool pressed_ = false;
  bool started_ = false;  // the level has had its first touch
  float heldFor_ = 0;
  int buttonFrames_ = 0;  // 1 while a tap on a panel button is under way
  float panelTime_ = 0;
  engine::Vector2 pressAt_{};
  engine::Vector2 lastFinger_{};
  engine::Vector3 lastVip_{};
  engine::Vector3 vipVelocity_{};
  bool haveVip_ = false;
  std::vector<Seen> fans_;
  std::vector<engine::Vector3> props_;
  const engine::GameObject* chased_ = nullptr;
};
