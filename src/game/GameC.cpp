/*
 * Drives the cycle of levels by raising events that other components answer. Start prepares the
 * menu and camera, then a deferred callback raises the init event and loads the saved level. After
 * LevelEnd has announced the result, NextLevel or RestartLevel restores the start framing and
 * loads again. The multiplier phase is a coroutine that counts punches until its time runs out or
 * a restart cuts it off.
 */
#include "game/GameC.h"

#include "analytics/AnalyticsHelper.h"
#include "camera/CameraController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/InstancePool.h"
#include "game/LevelController.h"
#include "save/SaveLoadSystem.h"
#include "toolkit/CoroutineTemplate.h"
#include "ui/MenuUI.h"

using namespace engine;

Ref<GameC> GameC::Instance;

void GameC::Awake() {
  if (!Instance) Instance = this;
}

void GameC::Start() {
  CoinsPerLVL = 0;
  Time::setTargetFrameRate(60);
  MenuUI::Instance->DishowMultiplyText();
  OnInitComplite.Subscribe(&AnalyticsHelper::Init);
  CameraController::Instance->SetStartCamera();
  OnGameStart.Subscribe(this, &GameC::GameStart);
  // Deferred so that others can subscribe first: CoinsForm, for one, joins the init event in its
  // own Start.
  CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] {
    OnInitComplite.Raise();
    LoadLevel();
  });
}

void GameC::LoadLevel() {
  CoinsPerLVL = 0;
  int level = SLS::Data().Game.Level.Value();
  AnalyticsHelper::StartLevel();
  OnLevelStart.Raise(level);
}

void GameC::LevelEnd(bool playerWin) {
  if (playerWin)
    AnalyticsHelper::CompleteLevel();
  else
    AnalyticsHelper::FailLevel();
  MenuUI::Instance->DishowMultiplyText();
  OnLevelEnd.Raise(playerWin);
  // The frames of the end panel and the next level's first ones make ahead what play will spawn.
  World::Current().Service<InstancePool>().WarmUp();
}

void GameC::NextLevel() {
  UnloadLevel(true);
  LoadLevel();
}

void GameC::RestartLevel() {
  // This also stops a multiplier phase before its closing steps, so the flag, the punch
  // subscription and the text are cleared by hand below.
  StopAllCoroutines();
  Time::setTimeScale(1);
  OnMutiply = false;
  if (LevelController* level = LevelController::Instance.Get()) level->OnPunch.Unsubscribe(this, &GameC::OnPunch);
  MenuUI::Instance->DishowMultiplyText();
  // Must come before LoadLevel: coins still on their way credit themselves here, and LoadLevel
  // then sets the level's count back to 0.
  OnRestart.Raise();
  UnloadLevel(false);
  LoadLevel();
}

void GameC::UnloadLevel(bool nextLvl) {
  if (nextLvl) SLS::Data().Game.Level.SetValue(SLS::Data().Game.Level.Value() + 1);
  MenuUI::Instance->ShowStartTutorial();
  CameraController::Instance->SetStartCamera();
}

void GameC::StartMultiply() { StartCoroutine(MultiplyController()); }

Routine GameC::MultiplyController() {
  punchCount = 1;
  OnMutiply = true;
  MenuUI::Instance->UpdateMultiply(1);
  MenuUI::Instance->ShowMultiplyText();
  LevelController::Instance->OnPunch.Subscribe(this, &GameC::OnPunch);
  co_await WaitSeconds{1.85};
  OnMutiply = false;
  if (LevelController* level = LevelController::Instance.Get()) level->OnPunch.Unsubscribe(this, &GameC::OnPunch);
  MenuUI::Instance->DishowMultiplyText();
}

// The phase begins at 1, so the first punch shows 2.
void GameC::OnPunch() {
  punchCount = punchCount + 1;
  MenuUI::Instance->UpdateMultiply(punchCount);
}

void GameC::GameStart() { CameraController::Instance->SetVIPCamera(); }
