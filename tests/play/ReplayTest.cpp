/*
 * Plays the first level with the bot while recording it, then feeds the recording to a second run
 * in a new world and compares how the two end. FirstLevel supplies the settings both runs share,
 * and each test then points `record` or `replay` at a RunRecording. One test sends the recording
 * through a file first, one alters a single input to show that a mismatch is noticed, and the last
 * gives the loader broken files and checks the reason it reports.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/PlaySession.h"
#include "app/RunRecording.h"
#include "app/StateHash.h"
#include "support/EngineTest.h"

namespace {

// The first real level, played by the reference bot or by a recording, in a
// world of its own with its saves in memory.
PlaySettings FirstLevel(float dt) {
  PlaySettings s;
  s.content = SourceDir() / "content";
  s.dt = dt;
  s.startLevel = 0;
  s.levelsToPlay = 1;
  return s;
}

TEST(ReplayTest, ARecordedBotRunPlaysBackToTheSameEndAndHash) {
  // The frame time also has to survive the file. Binary floats cannot hold 1/30, 1/60 or 1/120
  // exactly, so a value rounded on saving would make the replay step differently.
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
    SCOPED_TRACE(dt);
    RunRecording recording;
    PlaySettings rec = FirstLevel(dt);
    rec.autoplay = true;
    rec.record = &recording;
    PlayResult original = PlayInNewWorld(rec, 1234, {});
    // Asserted because levels[0] is read further down. A failed assert leaves the whole test, so
    // the remaining frame times are not tried.
    ASSERT_EQ(original.levels.size(), 1u);
    EXPECT_EQ(recording.seed, 1234u);
    EXPECT_EQ(recording.frames, original.frames);
    EXPECT_EQ(recording.finalHash, original.hash);
    // With no inputs in the recording, the replay below would prove nothing about feeding them
    // back.
    ASSERT_FALSE(recording.inputs.empty());

    // Through the file, as --record and --replay do.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(recording.Save(dir.path() / "run.json", &error)) << error;
    std::optional<RunRecording> loaded = RunRecording::Load(dir.path() / "run.json", &error);
    ASSERT_TRUE(loaded) << error;

    // From here on, the settings and the seed come from the loaded file and not from the first
    // run, so a field lost in saving shows up as a different end.
    PlaySettings play = FirstLevel(loaded->dt);
    play.width = loaded->width;
    play.height = loaded->height;
    play.startLevel = loaded->startLevel;
    // Replaces the 1 from FirstLevel. The replay still has to stop after the same number of frames
    // and report exactly one level.
    play.levelsToPlay = 0;
    // A plain pointer into the optional, so `loaded` has to stay alive and unchanged until the run
    // returns.
    play.replay = &*loaded;
    PlayResult replayed = PlayInNewWorld(play, loaded->seed, {});
    EXPECT_EQ(replayed.divergedAt, 0u);
    EXPECT_EQ(replayed.frames, original.frames);
    EXPECT_EQ(HashText(replayed.hash), HashText(original.hash));
    ASSERT_EQ(replayed.levels.size(), 1u);
    EXPECT_EQ(replayed.levels[0].won, original.levels[0].won);
    EXPECT_EQ(replayed.levels[0].hp, original.levels[0].hp);
  }
}

TEST(ReplayTest, AReplayWhoseInputsDifferIsToldApart) {
  RunRecording recording;
  PlaySettings rec = FirstLevel(1.0f / 60);
  rec.autoplay = true;
  rec.record = &recording;
  PlayResult original = PlayInNewWorld(rec, 7, {});

  // One stick movement a little to the side: the guard goes elsewhere, the stick reads otherwise.
  RunRecording nudged = recording;
  // Changes just the first matching frame after 200, then stops. The stick values and finalHash
  // copied along with it still describe the original run. If no frame matched, the copy would
  // equal the recording and both checks at the end would fail.
  for (RunRecording::Frame& f : nudged.inputs)
    if (f.frame > 200 && !f.events.empty() && f.events[0].kind == engine::InputEvent::Kind::PointerMove) {
      f.events[0].position.x += 40;
      break;
    }
  PlaySettings play = FirstLevel(1.0f / 60);
  play.levelsToPlay = 0;
  play.replay = &nudged;
  PlayResult replayed = PlayInNewWorld(play, 7, {});
  // Zero stands for no divergence, as the faithful replay above expects.
  EXPECT_NE(replayed.divergedAt, 0u);
  EXPECT_NE(replayed.hash, original.hash);
}

TEST(ReplayTest, DamagedRecordingsAreRefusedWithAReason) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  // `reason` is a piece of text the error has to contain, so a file refused on other grounds still
  // fails the test. The later cases are complete recordings with one bad part: frame 5 followed by
  // frame 3, for example, where both lie below the 10 frames declared.
  const Case cases[] = {
      {"not json", "{\"format\": 1, \"seed\"", "parse"},
      {"other format", R"({"format": 2})", "format"},
      {"bad dt",
       R"({"format": 1, "seed": 1, "dt": 0, "width": 540, "height": 960, "startLevel": 0, "frames": 10, "finalHash": "0000000000000000", "inputs": []})",
       "frame time"},
      {"bad screen",
       R"({"format": 1, "seed": 1, "dt": 0.02, "width": 0, "height": 960, "startLevel": 0, "frames": 10, "finalHash": "0000000000000000", "inputs": []})",
       "screen"},
      {"bad hash",
       R"({"format": 1, "seed": 1, "dt": 0.02, "width": 540, "height": 960, "startLevel": 0, "frames": 10, "finalHash": "xyz", "inputs": []})",
       "hash"},
      {"frames out of order",
       R"({"format": 1, "seed": 1, "dt": 0.02, "width": 540, "height": 960, "startLevel": 0, "frames": 10, "finalHash": "0000000000000000",
           "inputs": [{"frame": 5, "events": [], "stick": [0, 0]}, {"frame": 3, "events": [], "stick": [0, 0]}]})",
       "order"},
      {"unknown input",
       R"({"format": 1, "seed": 1, "dt": 0.02, "width": 540, "height": 960, "startLevel": 0, "frames": 10, "finalHash": "0000000000000000",
           "inputs": [{"frame": 5, "events": [{"kind": "wiggle"}], "stick": [0, 0]}]})",
       "wiggle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = dir.path() / "bad.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file. Opening it also discards the previous case's text.
    std::ofstream(file) << c.text;
    // Fresh for each case, so a reason left by the one before cannot match.
    std::string error;
    EXPECT_FALSE(RunRecording::Load(file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(RunRecording::Load(dir.path() / "missing.json", &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
