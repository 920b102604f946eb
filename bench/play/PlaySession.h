#pragma once
// The real game on its real content, headless, with a data folder of its own:
// the first street level, played frame by frame as a player would.
#include <chrono>
#include <cstdint>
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
  // Whether a write of the preferences file was asked for since the last call: the frame that
  // asks does the work of the save; the write itself runs on the store's own thread.
  bool PrefsWritten();

 private:
  void Steer();
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
  KeySteering steering_;
  int result_ = -1;
  bool lift_ = false;
  uint64_t prefsWrites_ = 0;
};
