#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "camera/CameraController.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "levels/LevelsController.h"
#include "save/SaveLoadSystem.h"
#include "scenario/TestContent.h"
#include "support/EngineTest.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

// The real main scene with the test levels in place of the game's levels: a
// copy of content/ whose build list is Main + tests/scenario/levels/*.
class GameScenario : public EngineTest {
 protected:
  GameScenario() {
    BuildContent();
    Start();
  }

  // Starts the game in the current world (again after RestartWorld).
  void Start() {
    ASSERT_NE(StartGame(world(), content_.path()), nullptr);
    WatchLevelEvents();
  }
  void RestartApp() {
    RestartWorld();
    Start();
  }

  // Where the level's first touch lands: the middle of the screen.
  void Touch() {
    driver().Tap({540, 960});
    Step();
  }
  // Steps until the current level reports itself loaded (at most 2 s).
  bool StepUntilLoaded() {
    loaded_ = false;
    return driver().StepUntil([&] { return loaded_; }, 120);
  }
  // Subscribed before the main scene's first frame, so it hears every event.
  void WatchLevelEvents() {
    auto* watcher = engine::GameObject::Create("watcher")->AddComponent<Watcher>();
    watcher->owner = this;
    engine::DontDestroyOnLoad(&watcher->gameObject());
    LevelsController::Instance->OnLevelLoaded.Subscribe(watcher, &Watcher::Loaded);
    LevelsController::Instance->OnLevelLoadingStart.Subscribe(watcher, &Watcher::LoadingStart);
    GameC::Instance->OnLevelStart.Subscribe(watcher, &Watcher::LevelStart);
    GameC::Instance->OnGameStart.Subscribe(watcher, &Watcher::GameStart);
    GameC::Instance->OnLevelEnd.Subscribe(watcher, &Watcher::LevelEnd);
  }
  std::string LoadedLevelName() {
    engine::Scene* level = engine::SceneManager::sceneCount() > 1 ? engine::SceneManager::GetSceneAt(1) : nullptr;
    return level ? level->name() : "";
  }
  // Progression lines of the analytics journal as "Status Level_n".
  std::vector<std::string> Progressions() {
    std::vector<std::string> out;
    for (const std::string& line : engine::AnalyticsJournal::Current().Lines()) {
      auto j = nlohmann::json::parse(line);
      if (j.value("event", "") == "progression")
        out.push_back(j["status"].get<std::string>() + " " + j["progression02"].get<std::string>());
    }
    return out;
  }

  struct Watcher : engine::Behaviour {
    GameScenario* owner = nullptr;
    void Loaded() {
      owner->loaded_ = true;
      owner->events.push_back("loaded");
    }
    void LoadingStart() { owner->events.push_back("loading"); }
    void LevelStart(int n) { owner->events.push_back("start " + std::to_string(n)); }
    void GameStart() { owner->events.push_back("game start"); }
    void LevelEnd(bool won) { owner->events.push_back(won ? "won" : "lost"); }
  };

  std::vector<std::string> events;
  bool loaded_ = false;

 private:
  void BuildContent() { BuildTestContent(content_.path(), {"TestLevel1", "TestLevel2", "TestLevel3"}); }
  TempDir content_;
};
