#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "save/SaveLoadData.h"

// Owns the save record for the whole run: reads it from the preferences store
// when created and writes it back, throttled, whenever asked. Every write reaches
// the store at once (the game reads it back immediately); the store's durable
// write to disk follows the throttle window on its own: at most once per window,
// the last request of a window written when it closes, and anything pending at exit.
class SaveLoadSystem : public engine::Behaviour {
 public:
  static constexpr const char* DataKey = "Data";
  // Where an unreadable record is kept, so that no saved text is ever lost.
  static constexpr const char* DamagedDataKey = "Data.damaged";

  float saveDelay = 1;

  static engine::Ref<SaveLoadSystem> Instance;
  SaveLoadData* Data() const { return data_.get(); }

  void Save();      // throttled
  void SaveData();  // at once

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine SaveTimer();
  void KeepAside(const std::string& text, const std::string& problem, bool keptReadable);
  void WriteToDisk();

  float delay = 0;
  bool needSave = false;
  float diskDelay_ = 0;  // time left before the next durable write may start
  bool diskPending_ = false;
  bool timerRunning_ = false;
  std::unique_ptr<SaveLoadData> data_;
  std::string text_;  // the record's text, kept so that a save reuses its room
};

// The static facade the rest of the game uses.
class SLS {
 public:
  static SaveLoadData& Data();
  static void Save();
};
