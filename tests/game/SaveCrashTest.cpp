#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "app/GameStartup.h"
#include "save/SaveLoadSystem.h"
#include "scenario/LevelBot.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

// What the running game holds, as it reports it after every frame that changed it.
struct Report {
  int64_t frame;
  int32_t level;
  int32_t coins;
};

constexpr float kDt = 1.0f / 30.0f;
constexpr int64_t kWindowFrames = 32;                         // the 1 s save throttle at kDt, and a frame to spare
constexpr auto kWriteMoment = std::chrono::milliseconds(50);  // one durable write, at most

// The child: the real game on `dataDir`, played by the bot until it is killed.
[[noreturn]] void PlayUntilKilled(const fs::path& dataDir, int out) {
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDERR_FILENO);  // the game's own log is not this test's output
  ::dup2(null, STDOUT_FILENO);
  WorldOptions options;
  options.dataDir = dataDir;
  World world(options);
  HeadlessDriver driver(world, kDt);
  if (!StartGame(world, SourceDir() / "content")) ::_exit(3);
  LevelBot bot(driver);
  Report last{-1, -1, -1};
  for (int64_t frame = 0;; ++frame) {
    const GameData& game = SLS::Data().Game;
    if (game.Level.Value() != last.level || game.Coins.Value() != last.coins) {
      last = {frame, game.Level.Value(), game.Coins.Value()};
      if (::write(out, &last, sizeof last) != sizeof last) ::_exit(0);
    }
    bot.Step();
  }
}

// The record in the data directory's preferences file; fails the test when it does not read whole.
std::optional<std::pair<int, int>> SavedProgress(const fs::path& dataDir, int round) {
  fs::path file = dataDir / "prefs.json";
  if (!fs::exists(file)) return std::nullopt;
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  EXPECT_TRUE(doc.is_object()) << "round " << round << ": prefs.json does not parse";
  if (!doc.is_object() || !doc.contains("Data")) return std::nullopt;
  SaveLoadData record;
  SaveLoadData::ReadResult read = record.FromJson(doc["Data"].get<std::string>());
  EXPECT_TRUE(read.complete) << "round " << round << ": " << read.problem;
  return std::pair{record.Game.Level.Value(), record.Game.Coins.Value()};
}

// The real game, winning levels and picking up coins, killed with SIGKILL at random moments
// 200 times, each run going on from what the last one saved: every time the file reads whole,
// and it holds at least what the game held one throttle window (and one write) before the kill.
TEST(SaveCrashTest, AGameKilledAtRandomMomentsKeepsAllButTheLastWindow) {
  TempDir dir;
  std::mt19937 random(20261224);
  std::pair<int, int> best{0, 0};
  int checkedAgainstPlay = 0;
  for (int round = 0; round < 200; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      PlayUntilKilled(dir.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::vector<std::pair<Report, SteadyClock::time_point>> reports;
    auto readReports = [&](int timeoutMs) {
      pollfd p{pipeFds[0], POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      Report r;
      if (::read(pipeFds[0], &r, sizeof r) != sizeof r) return false;
      reports.push_back({r, SteadyClock::now()});
      return true;
    };
    auto killAt = SteadyClock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(40, 260)(random));
    while (SteadyClock::now() < killAt)
      readReports(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(killAt - SteadyClock::now()).count() + 1));
    ::kill(pid, SIGKILL);
    SteadyClock::time_point killed = SteadyClock::now();
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (readReports(0)) {
    }
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended by itself (" << status << ")";

    std::optional<std::pair<int, int>> saved = SavedProgress(dir.path(), round);
    if (HasFailure()) return;
    if (!saved) continue;  // killed before its first save
    EXPECT_GE(*saved, best) << "round " << round << ": progress went back";
    // The newest state older than one window of game time and one write of real time.
    if (!reports.empty()) {
      int64_t lastFrame = reports.back().first.frame;
      const Report* floor = nullptr;
      for (const auto& [r, at] : reports)
        if (r.frame <= lastFrame - kWindowFrames && at <= killed - kWriteMoment) floor = &r;
      if (floor) {
        ++checkedAgainstPlay;
        EXPECT_GE(saved->first, floor->level) << "round " << round;
        EXPECT_GE(saved->second, floor->coins) << "round " << round << ": more than the last window's coins lost";
      }
    }
    best = std::max(best, *saved);
  }
  std::printf("200 kills: saved level %d, %d coins; %d checked against the game's own reports\n", best.first,
              best.second, checkedAgainstPlay);
  EXPECT_GE(best.first, 2) << "the runs won levels";
  EXPECT_GT(best.second, 20) << "and picked up coins";
  EXPECT_GT(checkedAgainstPlay, 100) << "most kills came late enough to check against play";
}

}  // namespace
