#pragma once
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "actors/FanController.h"
#include "app/GameStartup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "save/SaveLoadSystem.h"
#include "scenario/KeySteering.h"
#include "support/EngineTest.h"

// The game's own content, one shipped level played headless at a chosen frame
// rate from its first touch, by a bot that holds the stick's keys.
class ShippedLevelPlay : public EngineTest {
 public:
  // How many levels the build list ships.
  static int ShippedLevelCount() {
    std::ifstream in(SourceDir() / "content" / "build.json");
    return static_cast<int>(nlohmann::json::parse(in)["scenes"].size()) - 1;
  }

 protected:
  struct Outcome : engine::Behaviour {
    int result = -1;  // -1 still playing, 0 lost, 1 won
    void End(bool won) { result = won ? 1 : 0; }
  };

  // Starts the game on level `level` (0-based), waits for it and touches the screen.
  Outcome* StartLevel(int level, int fps = 60) {
    driver().setDt(1.0f / static_cast<float>(fps));
    EXPECT_NE(StartGame(world(), SourceDir() / "content"), nullptr);
    SLS::Data().Game.Level.SetValue(level);
    Step(2);
    auto* outcome = engine::GameObject::Create("outcome")->AddComponent<Outcome>();
    engine::DontDestroyOnLoad(&outcome->gameObject());
    GameC::Instance->OnLevelEnd.Subscribe(outcome, &Outcome::End);
    driver().StepUntil([] { return LevelController::IsRunning(); }, 4 * fps);
    Step(fps / 2);
    driver().Tap({540, 960});
    Step();
    return outcome;
  }
  // Plays on until the level ends or `seconds` have passed; `each` runs before every frame.
  template <class F>
  int PlayOut(Outcome* outcome, float seconds, F each) {
    int frames = static_cast<int>(seconds / driver().dt());
    for (int i = 0; i < frames && outcome->result < 0; ++i) {
      each();
      Step();
    }
    return outcome->result;
  }

  // Holds the keys that steer the guard towards `target` (the stick reads WASD).
  void SteerTowards(const engine::Vector3& target) { steering_.Toward(driver(), target); }

  // The running fan nearest the VIP within 9 m, else a point just ahead of the VIP.
  engine::Vector3 Threat() { return KeySteering::Threat(world()); }

  // Just in front of the VIP, reached by going round its shoulder: the guard parked as a shield.
  engine::Vector3 ParkSpot() {
    engine::Vector3 vip = LevelController::Instance->VIP->position();
    float lead = LevelController::Instance->Guard->position().z - vip.z;
    return vip + (lead < 1.2f ? engine::Vector3(1.8f, 0, 2.0f) : engine::Vector3(0, 0, 2.0f));
  }

  KeySteering steering_;
};
