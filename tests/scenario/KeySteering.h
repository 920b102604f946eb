#pragma once
#include <cmath>

#include "actors/FanController.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "game/LevelController.h"

// The simple scripted steering of the scenario tests and the play benchmark: the guard is sent
// at a point by holding the keys the stick reads (WASD), never through game state.
class KeySteering {
 public:
  // The running fan nearest the VIP within 9 m, else a point just ahead of the VIP.
  static engine::Vector3 Threat(engine::World& world) {
    engine::Vector3 vip = LevelController::Instance->VIP->position();
    engine::Vector3 target = vip + engine::Vector3(0, 0, 1.5f);
    float best = 9;
    for (engine::GameObject* o : world.objects())
      if (o && o->CompareTag("Fan") && o->activeInHierarchy())
        if (auto* fan = o->GetComponent<FanController>(); fan && fan->IsStartRun) {
          float d = glm::length(o->transform().position() - vip);
          if (d < best) {
            best = d;
            target = o->transform().position();
          }
        }
    return target;
  }

  // Holds the keys that steer the guard towards `target`.
  void Toward(engine::HeadlessDriver& driver, const engine::Vector3& target) {
    engine::Vector3 d = target - LevelController::Instance->Guard->position();
    engine::Key want[2] = {std::fabs(d.x) > 0.3f ? (d.x > 0 ? engine::Key::D : engine::Key::A) : engine::Key::Unknown,
                           std::fabs(d.z) > 0.3f ? (d.z > 0 ? engine::Key::W : engine::Key::S) : engine::Key::Unknown};
    for (int i = 0; i < 2; ++i) {
      if (want[i] == held_[i]) continue;
      if (held_[i] != engine::Key::Unknown) driver.KeyUp(held_[i]);
      if (want[i] != engine::Key::Unknown) driver.KeyDown(want[i]);
      held_[i] = want[i];
    }
  }

 private:
  engine::Key held_[2] = {engine::Key::Unknown, engine::Key::Unknown};
};
