#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "actors/ActorTypes.h"
#include "actors/CarController.h"
#include "actors/GuardController.h"
#include "actors/IPunchable.h"
#include "actors/VIPController.h"
#include "app/GameStartup.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerEventData.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "scenario/TestContent.h"
#include "support/EngineTest.h"

// A stand-in for a fan or prop: counts what is done to it.
class CountingPunchable : public engine::Behaviour, public IPunchable {
 public:
  bool usedByPlayer = false;
  bool usedByVIP = false;
  int punches = 0;
  int pulsesBeforePunch = -1;
  engine::Transform* lastHitter = nullptr;

  bool IsUsedByPlayer() const override { return usedByPlayer; }
  void SetIsUsedByPlayer(bool value) override { usedByPlayer = value; }
  bool IsUsedByVIP() const override { return usedByVIP; }
  void SetIsUsedByVIP(bool value) override { usedByVIP = value; }
  void OnPunch(engine::Transform* fromWho) override;
  void Disactive() override {}
};

// The real main scene with ActorLevel1 as its only level, loaded and started.
class GuardLevelScenario : public EngineTest {
 protected:
  GuardLevelScenario() {
    BuildContent();
    scene_ = StartGame(world(), content_.path());
  }

  // Runs until the level has run its first frame (its actors have set up).
  bool LoadLevel() {
    if (!scene_) return false;
    return driver().StepUntil([] { return LevelController::IsRunning(); }, 180);
  }
  void Touch() {
    driver().Tap({540, 960});
    Step();
  }

  GuardController& guard() { return *LevelController::Instance->Guard->GetComponent<GuardController>(); }
  VIPController& vip() { return *LevelController::Instance->VIP->GetComponent<VIPController>(); }
  CarController* car() {
    engine::GameObject* found = engine::GameObject::Find("Car");
    return found ? found->GetComponent<CarController>() : nullptr;
  }

  // A punchable with a small static sphere, at a world point.
  CountingPunchable* Punchable(const engine::Vector3& at, const std::string& tag = "Fan") {
    engine::GameObject* object = engine::GameObject::Create("Punchable");
    object->tag = tag;
    object->transform().setPosition(at);
    object->AddComponent<engine::SphereCollider>()->setRadius(0.3f);
    return object->AddComponent<CountingPunchable>();
  }

  // A stick steered by hand: no keyboard, no screen element, 100 px to full deflection.
  engine::Joystick& HandStick() {
    if (!handStick_) {
      auto* stick = engine::GameObject::Create("HandStick")->AddComponent<engine::Joystick>();
      stick->keyboardInput = false;
      stick->floating = false;
      engine::PointerEventData press;
      press.pointerId = 7;
      stick->OnPointerDown(press);
      handStick_ = stick;
    }
    return *handStick_;
  }
  void Deflect(float h, float v) {
    engine::PointerEventData drag;
    drag.pointerId = 7;
    drag.position = {h * 100, v * 100};
    HandStick().OnDrag(drag);
  }
  // Widens the guard's limits so that only the steering moves it.
  void FreeGuard() {
    GuardController& g = guard();
    g.rightLimit = g.upLimit = 1000;
    g.leftLimit = g.downLimit = -1000;
    g.radius = 0;
  }

 private:
  void BuildContent() { BuildTestContent(content_.path(), {"ActorLevel1"}); }
  TempDir content_;
  engine::Scene* scene_ = nullptr;
  engine::Ref<engine::Joystick> handStick_;
};
