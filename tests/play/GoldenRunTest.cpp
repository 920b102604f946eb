#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "app/RunRecording.h"
#include "app/StateHash.h"
#include "support/EngineTest.h"

namespace {

// A scripted run of the first level: a touch to start, then the finger sweeps
// the stick left and right until the VIP goes down. Its end is pinned: a change to the
// simulation (physics, the actors, the first level, the frame order) moves it.
// When such a change is meant, run this test, read the new hash from its
// failure and put it here, saying why in the commit.
RunRecording ScriptedRun() {
  RunRecording r;
  r.seed = 0x5EED;
  r.dt = 1.0f / 60;
  r.startLevel = 0;
  r.frames = uint64_t{30} * 60;
  using K = engine::InputEvent::Kind;
  const engine::Vector2 press{270, 300};
  r.inputs.push_back({60, {{K::PointerDown, 0, press, engine::Key::Unknown, {}}}, {}});
  for (uint64_t frame = 90; frame < r.frames; frame += 30) {
    float side = (frame / 30) % 4 < 2 ? -1.0f : 1.0f;
    r.inputs.push_back(
        {frame, {{K::PointerMove, 0, press + engine::Vector2(side * 60, 30), engine::Key::Unknown, {}}}, {}});
  }
  return r;
}

TEST(GoldenRunTest, TheScriptedFirstLevelEndsWhereItAlwaysHas) {
  RunRecording script = ScriptedRun();
  PlaySettings s;
  s.content = SourceDir() / "content";
  s.dt = script.dt;
  s.startLevel = script.startLevel;
  s.replay = &script;
  PlayResult run = PlayInNewWorld(s, script.seed, {});
  EXPECT_EQ(run.frames, script.frames);
  EXPECT_EQ(run.errors, 0);
  // The sweeping guard misses the fans that matter: the VIP goes down before the finish.
  ASSERT_EQ(run.levels.size(), 1u);
  EXPECT_FALSE(run.levels[0].won);
  EXPECT_EQ(HashText(run.hash), "30126dfbab161d71");
  // The same script twice gives the same end: the pin is not luck.
  EXPECT_EQ(PlayInNewWorld(s, script.seed, {}).hash, run.hash);
}

}  // namespace
