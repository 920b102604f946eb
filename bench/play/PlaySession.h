#pragma once
// The real game on its real content, headless, with a data folder of its own:
// the first street level, played frame by frame as a player would.
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "scenario/KeySteering.h"

class PlaySession {
 public:
  PlaySession();
  ~PlaySession();

  engine::World& world() { return *world_; }
  // Starts the game and the first level, and touches the screen to set the VIP walking.
  bool Start();
  // One frame; with `steer`, the guard is sent at the running fan nearest the VIP first.
  void Frame(bool steer);
  // -1 still playing, 0 lost, 1 won.
  int result() const { return result_; }
  // Presses the level-end panel's button (next level or replay). False when none is shown.
  bool PressPanelButton();
  // Touches the middle of the screen in the next frame and lifts the finger in the one after.
  void Tap();
  // Whether the preferences file was written since the last call.
  bool PrefsWritten();

 private:
  void Steer();
  std::filesystem::path dataDir_;
  std::filesystem::path prefsFile_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
  KeySteering steering_;
  int result_ = -1;
  bool lift_ = false;
  std::filesystem::file_time_type prefsTime_{};
  uint64_t prefsHanded_ = 0;
};
