/*
 * Runs the game in a private world and advances it one driver step at a time. Start loads the
 * content, hooks the level-end event to result_ and makes the first touch; after that the caller
 * repeats Frame and reads result(). Steering is applied before a step and a finger is lifted after
 * one, so input reaches the game in a fixed order.
 */
#include "PlaySession.h"

#include <unistd.h>

#include <cmath>

#include "actors/FanController.h"
#include "app/GameStartup.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "scenario/KeySteering.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;

// Hears the level's end.
struct Outcome : Behaviour {
  int* result = nullptr;
  void End(bool won) { *result = won ? 1 : 0; }
};

}  // namespace

PlaySession::PlaySession() {
  dataDir_ = fs::temp_directory_path() / ("crowdguard-bench-play-" + std::to_string(::getpid()));
  fs::remove_all(dataDir_);
  fs::create_directories(dataDir_);
  prefsFile_ = dataDir_ / "prefs.json";
  WorldOptions options;
  options.dataDir = dataDir_;
  world_ = std::make_unique<World>(options);
  driver_ = std::make_unique<HeadlessDriver>(*world_, kDt);
}

PlaySession::~PlaySession() {
  // The driver was built on a reference to the world, so it goes first; the folder goes last, once
  // the world is gone. The error_code overload keeps a failed removal from throwing out of the
  // destructor.
  driver_.reset();
  world_.reset();
  std::error_code ec;
  fs::remove_all(dataDir_, ec);
}

bool PlaySession::Start() {
  if (!StartGame(*world_, fs::path(CROWDGUARD_SOURCE_TREE) / "content")) return false;
  driver_->Step(2);
  if (!GameC::Instance) return false;
  auto* outcome = GameObject::Create("outcome")->AddComponent<Outcome>();
  outcome->result = &result_;
  // The listener has to outlast the level's scene, or later levels would end without result_
  // changing.
  DontDestroyOnLoad(&outcome->gameObject());
  GameC::Instance->OnLevelEnd.Subscribe(outcome, &Outcome::End);
  driver_->Step(60);
  Tap();
  Frame(false);
  // Called for its side effect: it takes the startup writes as seen, so the caller's first query
  // reports only later ones.
  PrefsWritten();
  return LevelController::Instance != nullptr;
}

void PlaySession::Frame(bool steer) {
  if (steer && result_ < 0 && LevelController::Instance) Steer();
  // After Tap, this step runs with the finger down; the release is sent after it and is met by the
  // following step.
  bool lift = lift_;
  driver_->Step();
  if (lift) {
    driver_->PointerUp({540, 960});
    lift_ = false;
  }
}

bool PlaySession::PressPanelButton() {
  if (!MenuUI::Instance) return false;
  for (Button* button : {MenuUI::Instance->winUI ? MenuUI::Instance->winUI->button.Get() : nullptr,
                         MenuUI::Instance->loseUI ? MenuUI::Instance->loseUI->button.Get() : nullptr})
    if (button && button->isActiveAndEnabled() && button->interactable) {
      // Cleared before the press, so that a result reported during Press would not be overwritten.
      result_ = -1;
      button->Press();
      return true;
    }
  return false;
}

void PlaySession::Tap() {
  driver_->PointerDown({540, 960});
  lift_ = true;
}

bool PlaySession::PrefsWritten() {
  // A save handed to the writer in the frame (its text made there), or the file written since.
  uint64_t handed = world_->prefs().durableWrites();
  bool asked = handed != prefsHanded_;
  // Both marks are kept between calls, so one save can be reported twice: when handed over, and
  // later when the file's time changes.
  prefsHanded_ = handed;
  std::error_code ec;
  auto time = fs::last_write_time(prefsFile_, ec);
  if (ec || time == prefsTime_) return asked;
  prefsTime_ = time;
  return true;
}

void PlaySession::Steer() {
  LevelController& level = *LevelController::Instance;
  if (!level.Guard || !level.VIP) return;
  steering_.Toward(*driver_, KeySteering::Threat(*world_));
}
