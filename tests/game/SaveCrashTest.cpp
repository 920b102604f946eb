#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// What the running game holds, as it reports it before every frame: its progress, the saves it
// has handed to the preferences writer and the newest of them the writer knows on disk.
struct Report {
  int64_t frame;
  int32_t level;
  int32_t coins;
  uint64_t handedOver;
  uint64_t onDisk;
};

constexpr float kDt = 1.0f / 60.0f;
// Each kill plays the real game for a few seconds: under the sanitizers (ten times slower) fewer
// kills keep the suite inside CI's time; the release suite makes all 200.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kKills = 40;
#else
constexpr int kKills = 200;
#endif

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
  for (int64_t frame = 0;; ++frame) {
    const GameData& game = SLS::Data().Game;
    Report now{frame, game.Level.Value(), game.Coins.Value(), world.prefs().durableWrites(),
               world.prefs().savesOnDisk()};
    if (::write(out, &now, sizeof now) != sizeof now) ::_exit(0);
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

// The real game, winning levels and picking up coins, killed with SIGKILL at a random frame
// kKills times, each run going on from what the last one saved: every time the file reads whole,
// and it holds at least what the game held when it handed over the newest save its writer had
// reported on disk. (How soon a save reaches the disk is the machine's: bench_play measures it.)
TEST(SaveCrashTest, AGameKilledAtRandomMomentsKeepsEverySaveReportedOnDisk) {
  TempDir dir;
  std::mt19937 random(20261224);
  std::pair<int, int> best{0, 0};
  int checkedAgainstPlay = 0;
  for (int round = 0; round < kKills; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      PlayUntilKilled(dir.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::vector<Report> reports;
    auto readReport = [&](int timeoutMs) {
      pollfd p{pipeFds[0], POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      Report r{};
      if (::read(pipeFds[0], &r, sizeof r) != sizeof r) return false;
      reports.push_back(r);
      return true;
    };
    // The moment is a frame of play, not a time: a slow build (sanitizers) is killed as far into
    // the game as a fast one. The writer thread runs on meanwhile, so kills land anywhere in a write.
    // Three kills in four come early in a level (start-up, the first saves, coins); one in four
    // late enough that a level was won first.
    const int64_t killFrame = std::bernoulli_distribution(0.75)(random)
                                  ? std::uniform_int_distribution<int64_t>(60, 700)(random)
                                  : std::uniform_int_distribution<int64_t>(1600, 2200)(random);
    while (reports.empty() || reports.back().frame < killFrame)
      ASSERT_TRUE(readReport(60'000)) << "round " << round << ": the game stopped reporting";
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (readReport(0)) {
    }
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended by itself (" << status << ")";

    std::optional<std::pair<int, int>> saved = SavedProgress(dir.path(), round);
    if (HasFailure()) return;
    if (!saved) continue;  // killed before its first save
    EXPECT_GE(*saved, best) << "round " << round << ": progress went back";
    // The save numbered `onDisk` was handed over in the frame after the last report that had
    // not handed it over yet: it holds at least what that report holds.
    if (!reports.empty() && reports.back().onDisk > 0) {
      const uint64_t onDisk = reports.back().onDisk;
      const Report* floor = nullptr;
      for (const Report& r : reports)
        if (r.handedOver < onDisk) floor = &r;
      if (floor) {
        ++checkedAgainstPlay;
        EXPECT_GE(saved->first, floor->level) << "round " << round;
        EXPECT_GE(saved->second, floor->coins) << "round " << round << ": coins of a save on disk lost";
      }
    }
    best = std::max(best, *saved);
  }
  std::printf("%d kills: saved level %d, %d coins; %d checked against the game's own reports\n", kKills, best.first,
              best.second, checkedAgainstPlay);
  EXPECT_GE(best.first, 2) << "the runs won levels";
  EXPECT_GT(best.second, 20) << "and picked up coins";
  EXPECT_GE(checkedAgainstPlay, kKills / 8) << "enough kills came late enough to check against play";
}

}  // namespace
