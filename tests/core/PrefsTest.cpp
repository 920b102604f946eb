#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(EngineTest, PrefsKeepTypedValuesAcrossRuns) {
  PlayerPrefs::SetString("Data", "{\"a\":1}");
  PlayerPrefs::SetInt("AH_GA_Level", 3);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  RestartWorld();  // saves at exit, loads at start
  EXPECT_EQ(PlayerPrefs::GetString("Data"), "{\"a\":1}");
  EXPECT_EQ(PlayerPrefs::GetInt("AH_GA_Level", 1), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Data", 7), 7) << "a value of another type reads as the fallback";
}

TEST_F(EngineTest, ADamagedPrefsFileIsKeptAsideAndReported) {
  for (const std::string& damaged : {std::string("{\"Data\": \"abc"), std::string("[1,2]"), std::string("{\"k\": [1]}"),
                                     std::string("\x01\x02garbage")}) {
    fs::path file = dataDir() / "prefs.json";
    { std::ofstream(file) << damaged; }
    LogCapture log;
    RestartWorld();
    EXPECT_TRUE(log.Contains("damaged"));
    const fs::path& aside = world().prefs().damagedCopy();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(aside), damaged) << "the damaged text is kept byte for byte";
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(ReadFile(aside), damaged) << "saving never overwrites the damaged copy";
    fs::remove(aside);
  }
}

// A child process rewrites the store as fast as it can and is killed at random
// moments; every time, the file must read back whole, holding one of the values written.
TEST(PrefsCrashTest, AKilledWriterNeverLeavesATornFile) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  std::srand(1234);
  int lastSeen = -1;
  for (int round = 0; round < 300; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      Prefs prefs(file);
      std::string padding(2000 + round, 'x');  // big enough that a write is not one block
      for (int i = 0;; ++i) {
        prefs.SetInt("counter", round * 1000000 + i);
        prefs.SetString("padding", padding);
        prefs.Save();
        char byte = 1;
        if (::write(pipeFds[1], &byte, 1) != 1) ::_exit(0);
      }
    }
    ::close(pipeFds[1]);
    int saves = std::rand() % 4;  // let it finish a few saves, then kill it mid-way through another
    char byte;
    for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(pipeFds[0]);

    if (!fs::exists(file)) {
      ASSERT_EQ(lastSeen, -1) << "round " << round << ": the file vanished";
      continue;
    }
    auto doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "round " << round << ": torn file";
    int counter = doc.at("counter").get<int>();
    EXPECT_GE(counter, lastSeen) << "round " << round << ": an older value came back";
    EXPECT_TRUE(counter / 1000000 == round || counter == lastSeen) << "round " << round << ": unknown value";
    EXPECT_EQ(doc.at("padding").get<std::string>().size(), static_cast<size_t>(2000 + counter / 1000000));
    lastSeen = counter;
  }
}

}  // namespace
