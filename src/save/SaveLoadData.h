#pragma once
#include <string>

#include "save/StoredValue.h"

class GameData {
 public:
  // No player reaches these; they keep every +1 far from overflow.
  static constexpr int kMaxLevel = 999'999;
  static constexpr int kMaxCoins = 999'999'999;
  StoredValue<int> Level{0, {0, kMaxLevel, "Game.Level"}};
  StoredValue<int> Coins{0, {0, kMaxCoins, "Game.Coins"}};
  StoredValue<bool> TutorialShown{false};
};

class SettingsData {
 public:
  StoredValue<bool> SoundEnabled{true};
  StoredValue<bool> VibrationEnabled{true};
};

class TutorialData {
 public:
  StoredValue<IntList> Passed;
};

// The one save record of a run.
class SaveLoadData {
 public:
  GameData Game;
  SettingsData Settings;
  class TutorialData TutorialData;

  // Compact JSON into `out` (its room is reused): members in declaration order, each
  // stored value as {"Value": ...}.
  void WriteJson(std::string& out) const;

  struct ReadResult {
    bool parsed = false;   // false: the text is not a JSON object at all
    bool complete = true;  // false: some member had the wrong type and kept its default
    std::string problem;   // what was wrong, for the log
  };
  // Fills this record (which holds defaults) from text: present members replace
  // defaults, missing ones keep them, unknown ones are skipped. Raises nothing.
  ReadResult FromJson(const std::string& text);
};
