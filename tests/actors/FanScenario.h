#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "actors/ActorTypes.h"
#include "actors/FanController.h"
#include "app/GameStartup.h"
#include "coins/CoinTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "scenario/TestContent.h"
#include "support/EngineTest.h"

// The real main scene with CrowdLevel1 as its only level.
class FanScenario : public EngineTest {
 protected:
  FanScenario() {
    BuildContent();
    scene_ = StartGame(world(), content_.path());
  }

  // Runs until the level has run its first frame (its actors have set up).
  bool LoadLevel() {
    if (!scene_) return false;
    return driver().StepUntil([] { return LevelController::IsRunning(); }, 180);
  }
  void StepUntil(const std::function<bool()>& done, int frames) { driver().StepUntil(done, frames); }

  // A copy of one of our templates at a world point; it starts on its first frame.
  // A template of the game's own: "Fan" from templates/fans, "Crate" and the like from templates/props.
  engine::GameObject* Spawn(const std::string& name, const engine::Vector3& at) {
    const char* folder = name == "Fan" ? "templates/fans/" : "templates/props/";
    return SpawnTemplate(std::string(folder) + name + ".template.json", at);
  }
  FanController* SpawnFan(const engine::Vector3& at, bool running = true) {
    engine::GameObject* fan = Spawn("Fan", at);
    if (!fan) return nullptr;
    auto* controller = fan->GetComponent<FanController>();
    controller->IsStartRun = running;
    return controller;
  }
  engine::Transform& VIP() { return *LevelController::Instance->VIP; }

 private:
  void BuildContent() { BuildTestContent(content_.path(), {"CrowdLevel1"}); }
  TempDir content_;
  engine::Scene* scene_ = nullptr;
};
