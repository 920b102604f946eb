// Plays the real game headless for N levels with a simple bot and prints, per level, the
// process's resident memory and the frame times, so that a leak or a slow frame shows:
//   crowdguard_soak [--levels N] [--dt S] [--warmup K] [--max-growth-kb KB] [--content DIR]
// Memory growth is taken from the end of level K (start-up and first-use caches done; by
// default every level of the build list played once, and 10 more) to the end of the last level; with --max-growth-kb
// the run fails above that bound. The heap column (what malloc has handed out) tells memory still in use from a heap
// that only grew more ragged.
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/GameStartup.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "save/SaveLoadSystem.h"
#include "scenario/LevelBot.h"
#include "support/EngineTest.h"

namespace {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes malloc has handed out and not had back, so a live leak can be told from heap fragmentation.
long HeapInUseKb() {
  struct mallinfo2 info = ::mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception that reaches main ends the tool with its message.
int main(int argc, char** argv) {
  int levels = 20, warmup = -1;
  float dt = 1.0f / 60.0f;
  long maxGrowthKb = -1;
  std::string content = (SourceDir() / "content").string();
  CLI::App cli{"Soak: the real game played level after level by a bot"};
  cli.add_option("--levels", levels, "Levels to play")->check(CLI::Range(1, 1'000'000));
  cli.add_option("--dt", dt, "Fixed frame time")->check(CLI::Range(0.001f, 0.1f));
  cli.add_option("--warmup", warmup, "Levels before memory growth is counted (default: the build list's, and 10)");
  cli.add_option("--max-growth-kb", maxGrowthKb, "Fail when memory grows by more after the warm-up");
  cli.add_option("--content", content, "Content folder")->take_last();  // tools/soak.sh names one; a later one wins
  CLI11_PARSE(cli, argc, argv);

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  TempDir data;
  engine::WorldOptions options;
  options.dataDir = data.path();
  engine::World world(options);
  engine::HeadlessDriver driver(world, dt);
  if (!StartGame(world, content)) return 1;
  LevelBot bot(driver);
  // Each level's first visit fills caches of its own (templates, pools at a new peak).
  if (warmup < 0) warmup = engine::SceneManager::sceneCountInBuildSettings() - 1 + 10;
  std::printf("level result  frames  rss_kb  heap_kb  frame_max_ms  frame_p99_ms  frames_over_1ms  coins\n");
  long baseline = 0, heapBaseline = 0;
  std::vector<double> frameMs;
  using Clock = std::chrono::steady_clock;
  for (int level = 1; level <= levels; ++level) {
    int ended = bot.levelsEnded(), wins = bot.wins;
    frameMs.clear();
    for (int f = 0; bot.levelsEnded() == ended; ++f) {
      if (f > 20'000) {
        std::fprintf(stderr, "level %d did not end\n", level);
        return 1;
      }
      auto start = Clock::now();
      bot.Step();
      frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    long rss = ResidentKb();
    if (level == std::min(warmup, levels)) {
      baseline = rss;
      heapBaseline = HeapInUseKb();
    }
    std::printf("%5d %-6s %7zu %7ld %8ld %13.3f %13.3f %16zu %6d\n", level, bot.wins > wins ? "won" : "lost",
                frameMs.size(), rss, HeapInUseKb(), sorted.back(), sorted[sorted.size() * 99 / 100],
                static_cast<size_t>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 1; })),
                SLS::Data().Game.Coins.Value());
    std::fflush(stdout);
  }
  long growth = ResidentKb() - baseline;
  std::printf("levels %d (won %d, lost %d); resident memory grew by %ld KB (heap in use by %ld KB) after level %d\n",
              levels, bot.wins, bot.losses, growth, HeapInUseKb() - heapBaseline, std::min(warmup, levels));
  if (maxGrowthKb >= 0 && growth > maxGrowthKb) {
    std::fprintf(stderr, "memory grew by %ld KB, over the bound of %ld KB\n", growth, maxGrowthKb);
    return 1;
  }
  return 0;
}
