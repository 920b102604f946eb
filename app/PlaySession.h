#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}
struct RunRecording;

// How to play the game in a world without a window: which content, the frame
// time, where to start, who plays (the reference bot, a recording, or one
// touch to start and nothing more) and when to stop.
struct PlaySettings {
  std::filesystem::path content;
  float dt = 1.0f / 60.0f;
  int width = 540, height = 960;         // the screen, in pixels: where touches land
  int startLevel = -1;                   // 0-based; -1 keeps the saved level
  bool autoplay = false;                 // the reference bot plays
  int tapAt = -1;                        // frame of a lone touch at the screen centre; -1: none
  int levelsToPlay = 0;                  // stop once this many levels have ended; 0: play maxFrames
  uint64_t maxFrames = 0;                // stop after this many frames; 0: no limit besides levelsToPlay
  bool tellStory = false;                // print what happens
  const RunRecording* replay = nullptr;  // plays these inputs back (and stops at their end)
  RunRecording* record = nullptr;        // writes the run's inputs here
};

struct LevelOutcome {
  int level = 0;  // 0-based index into the build's levels
  std::string scene;
  std::string title;  // the level root's name: its title and look
  // What the level holds when it is loaded.
  float length = 0;  // z of the finish
  int fans = 0;      // waiting fans and spawn triggers
  int triggers = 0;
  int props = 0;
  int ropes = 0;  // lengths of rope across the road
  bool won = false;
  int hp = 0;  // the VIP's health left at the end
  int maxHp = 0;
  float seconds = 0;  // game time from the first touch to the end
};

struct PlayResult {
  bool started = false;  // the main scene loaded
  std::vector<LevelOutcome> levels;
  uint64_t frames = 0;
  uint64_t hash = 0;        // StateHash at the end
  int errors = 0;           // error lines in the log
  uint64_t divergedAt = 0;  // replays: first frame that left the recording, 0 if none
};

// Starts the game in `world` (fresh, nothing loaded yet) and plays it frame by
// frame with a fixed time step.
PlayResult Play(engine::World& world, const PlaySettings& settings);

// The same in a world of its own with the given seed, saving into `dataDir`.
PlayResult PlayInNewWorld(const PlaySettings& settings, uint64_t seed, const std::filesystem::path& dataDir);
