#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

// The inputs of one run of the game, enough to play it again: the seed, the
// frame time, the level it started on, and per frame the touches, keys and
// text that arrived and where the stick stood after the frame. Frames where
// nothing arrived and the stick stayed put are left out. The run's end (frame
// count and final state hash) is kept so a replay can tell whether it matched.
struct RunRecording {
  struct Frame {
    uint64_t frame = 0;
    std::vector<engine::InputEvent> events;
    engine::Vector2 stick{0, 0};
  };
  uint64_t seed = 0;
  float dt = 1.0f / 60.0f;
  int width = 540, height = 960;  // the screen the touches were made on
  int startLevel = 0;             // 0-based
  uint64_t frames = 0;
  uint64_t finalHash = 0;
  std::vector<Frame> inputs;

  bool Save(const std::filesystem::path& file, std::string* error) const;
  // Empty, with a reason, for a missing or damaged file.
  static std::optional<RunRecording> Load(const std::filesystem::path& file, std::string* error);
};

// Writes what reaches a world into a recording, frame by frame, while it lives.
class RunRecorder {
 public:
  RunRecorder(engine::World& world, RunRecording& into);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

 private:
  engine::World& world_;
  RunRecording& into_;
  std::vector<engine::InputEvent> pending_;
  engine::Vector2 lastStick_{0, 0};
  int inputHook_;
  int stickHook_;
};

// Feeds a recording back into a world: call BeforeFrame() before each frame and
// AfterFrame() after it. The first frame whose stick differs from the
// recording is kept as the point where the replay went its own way.
class RunReplayer {
 public:
  RunReplayer(engine::World& world, const RunRecording& from) : world_(world), from_(from) {}
  void BeforeFrame();
  void AfterFrame();
  bool Done() const;
  // 0 while the replay follows the recording.
  uint64_t divergedAt() const { return divergedAt_; }

 private:
  engine::World& world_;
  const RunRecording& from_;
  size_t next_ = 0;
  engine::Vector2 expected_{0, 0};
  uint64_t divergedAt_ = 0;
};

// Where the stick stands now (0, 0 without a game).
engine::Vector2 CurrentStick();
