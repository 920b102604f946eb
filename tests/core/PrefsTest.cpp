#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/PrefsValue.h"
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
    world().prefs().Flush();  // the write is the writer thread's; wait for it to land
    EXPECT_EQ(ReadFile(aside), damaged) << "saving never overwrites the damaged copy";
    fs::remove(aside);
  }
}

// The file's text, byte for byte, for values of every kind: what older builds of the game wrote
// and read, so an old file loads and a new one reads in an old build.
TEST(PrefsFileTest, TheFileIsWrittenInItsKnownText) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  {
    Prefs prefs(file);
    prefs.SetString("Data", R"({"Game":{"Level":{"Value":3}},"Passed":[1,2]})");
    prefs.SetInt("AH_GA_Level", -7);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("whole", 2.0f);
    prefs.SetString("name", "caf\xc3\xa9\ttab\x01");
    prefs.SetString("broken", std::string("a\xff") + "b");
    prefs.SetString("", "empty key");
    prefs.Save();
  }
  const char* lines[] = {
      "{",
      R"( "": "empty key",)",
      R"( "AH_GA_Level": -7,)",
      R"( "Data": "{\"Game\":{\"Level\":{\"Value\":3}},\"Passed\":[1,2]}",)",
      R"( "broken": "a)"
      "\xef\xbf\xbd"
      R"(b",)",  // broken UTF-8 is replaced
      R"( "name": "caf)"
      "\xc3\xa9"
      R"(\ttab\u0001",)",
      R"( "volume": 0.10000000149011612,)",
      R"( "whole": 2.0)",
      "}",
  };
  std::string expected;
  for (const char* line : lines) expected += expected.empty() ? line : std::string("\n") + line;
  EXPECT_EQ(ReadFile(file), expected);
}

// Saves in quick succession, each changing the values while the one before may still be
// written: every file that reaches the disk holds one save whole, they land in the order
// asked, and the last one asked (just before the store closes) is the one that stays.
TEST(PrefsFileTest, SavesLandInOrderAndTheLastOneAtCloseStays) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  struct Landed {
    int counter;
    size_t padding;
    bool odd;
  };
  std::vector<Landed> landed;  // read back after each write, on the writer's thread
  Prefs::SetAfterDurableWrite([&] {
    auto doc = nlohmann::json::parse(ReadFile(file));
    landed.push_back({doc.at("counter").get<int>(), doc.at("padding").get<std::string>().size(), doc.contains("odd")});
  });
  constexpr int kSaves = 200;
  {
    Prefs prefs(file);
    for (int i = 1; i <= kSaves; ++i) {
      prefs.SetInt("counter", i);
      prefs.SetString("padding", std::string(static_cast<size_t>(i) * 7, 'p'));
      if (i % 2)
        prefs.SetString("odd", "yes");
      else
        prefs.DeleteKey("odd");
      prefs.Save();
      if (i == kSaves / 2) prefs.Flush();
    }
  }
  Prefs::SetAfterDurableWrite({});
  ASSERT_FALSE(landed.empty());
  for (size_t i = 0; i < landed.size(); ++i) {
    const Landed& l = landed[i];
    EXPECT_EQ(l.padding, static_cast<size_t>(l.counter) * 7) << "write " << i << " mixes two saves";
    EXPECT_EQ(l.odd, l.counter % 2 == 1) << "write " << i << " mixes two saves";
    if (i > 0) {
      EXPECT_GT(l.counter, landed[i - 1].counter) << "write " << i << " is older than the one before";
    }
  }
  EXPECT_TRUE(std::any_of(landed.begin(), landed.end(), [](const Landed& l) { return l.counter == kSaves / 2; }))
      << "a flushed save is written, not dropped for a later one";
  EXPECT_EQ(landed.back().counter, kSaves);
  Prefs again(file);
  EXPECT_EQ(again.GetInt("counter"), kSaves);
  EXPECT_FALSE(again.HasKey("odd"));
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

namespace {

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A value of every kind the file may hold: what can be read is kept, the rest set aside,
// and the original file is copied aside before anything is rewritten.
TEST(PrefsSalvageTest, EveryReadableKeySurvivesBesideAnUnreadableOne) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  const std::string original =
      R"({"Data":"{\"Game\":{\"Level\":{\"Value\":5},\"Coins\":{\"Value\":530}}}","AH_GA_Level":3,"volume":0.5,)"
      R"("flag":true,"nothing":null,"list":[1],"tooBig":1e39,"counter":99999999999,"low":-99999999999})";
  WriteFile(file, original);
  {
    LogCapture log;
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetString("Data").substr(0, 9), R"({"Game":{)");
    EXPECT_EQ(prefs.GetInt("AH_GA_Level"), 3);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.GetInt("counter"), std::numeric_limits<int>::max()) << "clamped, not narrowed";
    EXPECT_EQ(prefs.GetInt("low"), std::numeric_limits<int>::min());
    for (const char* aside : {"flag", "nothing", "list", "tooBig"}) EXPECT_FALSE(prefs.HasKey(aside)) << aside;
    EXPECT_EQ(prefs.GetNonStringText("list"), "[1]");
    EXPECT_EQ(prefs.GetNonStringText("AH_GA_Level"), "3");
    EXPECT_EQ(prefs.GetNonStringText("Data"), "");
    EXPECT_TRUE(prefs.Saving());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("\"counter\" 99999999999 is beyond 32 bits"));
    EXPECT_TRUE(log.Contains("\"flag\" (boolean) is no preference value"));
    EXPECT_TRUE(log.Contains("kept as"));
    EXPECT_EQ(ReadFile(prefs.damagedCopy()), original);
    prefs.SetFloat("volume", std::numeric_limits<float>::infinity());  // refused: JSON holds no infinity
    prefs.SetFloat("nan", std::nanf(""));
    prefs.SetInt("touched", 1);
    prefs.Save();
  }
  LogCapture log;
  Prefs again(file);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "what was written reads back whole";
  EXPECT_EQ(again.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(again.HasKey("nan"));
  EXPECT_EQ(again.GetInt("touched"), 1);
}

// Files the store must not take: each is reported and left as it is, or set aside whole,
// and the run never hangs (a FIFO) nor reads without end (a link to /dev/zero).
TEST(PrefsSalvageTest, OnlyARegularFileOfSaneSizeIsRead) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool untouched;  // else moved aside whole
    const char* log;
  };
  std::vector<Case> cases = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, true, "not a regular file"},
      {"directory", [](const fs::path& f) { fs::create_directory(f); }, true, "not a regular file"},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, true, "symbolic link"},
      {"oversized",
       [](const fs::path& f) { WriteFile(f, "{\"pad\":\"" + std::string(Prefs::kMaxFileSize, 'x') + "\"}"); }, false,
       "over the limit"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    c.make(file);
    auto before = fs::symlink_status(file).type();
    LogCapture log;
    {
      Prefs prefs(file);
      EXPECT_TRUE(log.Contains(c.log)) << c.name;
      EXPECT_EQ(prefs.Saving(), !c.untouched) << c.name;
      prefs.SetInt("new", 1);
      EXPECT_EQ(prefs.Save(), !c.untouched) << c.name;
    }
    if (c.untouched) {
      EXPECT_EQ(fs::symlink_status(file).type(), before) << c.name << ": left as it was";
      EXPECT_FALSE(log.Contains("kept as")) << c.name;
    } else {
      EXPECT_TRUE(log.Contains("kept it as")) << c.name;
      EXPECT_EQ(Prefs(file).GetInt("new"), 1) << c.name;
    }
  }
}

// A file the game may not read is no damaged file: progress in it must not be reset,
// moved or overwritten. The check runs in a child without root's rights.
TEST(PrefsSalvageTest, AFileThatCannotBeReadIsNeitherMovedNorOverwritten) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  WriteFile(file, R"({"Data":"progress"})");
  ::chmod(file.c_str(), 0);
  ::chmod(dir.path().c_str(), 0777);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(10);
    LogCapture log;
    Prefs prefs(file);
    if (prefs.Saving() || !log.Contains("cannot read") || !log.Contains("Permission denied")) ::_exit(11);
    prefs.SetString("Data", "fresh");
    if (prefs.Save()) ::_exit(12);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(ReadFile(file), R"({"Data":"progress"})");
  for (auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.damaged")) << entry.path();
}

// One writer per data directory: a second game on the same folder reads, plays and
// says it does not save; it never writes, so it cannot tear the first one's file.
TEST(PrefsWriterTest, ASecondInstanceOnOneDirectoryDoesNotWrite) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  Prefs first(file);
  first.SetString("Data", "one");
  first.Save();
  first.Flush();
  LogCapture log;
  {
    Prefs second(file);
    EXPECT_EQ(second.GetString("Data"), "one") << "it still reads what is saved";
    EXPECT_FALSE(second.Saving());
    EXPECT_TRUE(log.Contains("another Crowdguard is running"));
    second.SetString("Data", "two");
    EXPECT_FALSE(second.Save());
  }
  EXPECT_EQ(Prefs(file).GetString("Data"), "one") << "a third one, after the second, sees the first's save";
  first.SetString("Data", "three");
  first.Save();
  first.Flush();
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["Data"], "three");
}

// Temp files are created exclusively under names of this process: a link planted at any
// of them, or at the old shared temp name, is never written through.
TEST(PrefsWriterTest, ALinkAtATempNameIsNeverFollowed) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.json";
  fs::path victim = dir.path() / "victim";
  WriteFile(victim, "precious");
  fs::create_symlink(victim, dir.path() / "prefs.json.tmp");
  for (int n = 0; n < 3; ++n)
    fs::create_symlink(victim, dir.path() / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  {
    Prefs prefs(file);  // takes the lock and clears stale temp names; then plant them again
    for (int n = 0; n < 3; ++n)
      fs::create_symlink(victim,
                         dir.path() / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
    prefs.SetInt("k", 7);
    prefs.Save();
    prefs.Flush();
    EXPECT_TRUE(prefs.Saving());
  }
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_EQ(Prefs(file).GetInt("k"), 7);
}

// The disk goes away under a running game: the reason is logged once, not per save,
// the store says it is not saving, and says so again no more once a write succeeds.
TEST(PrefsWriterTest, AFailingDirectoryIsReportedOnceWithItsReason) {
  TempDir root;
  fs::path dir = root.path() / "data";
  fs::create_directories(dir);
  Prefs prefs(dir / "prefs.json");
  fs::remove_all(dir);
  WriteFile(dir, "a file where the folder was");
  LogCapture log;
  for (int i = 0; i < 5; ++i) {
    prefs.SetInt("k", i);
    prefs.Save();
    prefs.Flush();
  }
  EXPECT_FALSE(prefs.Saving());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Not a directory"));
  EXPECT_NE(prefs.NotSavingReason().find("Not a directory"), std::string::npos);
  fs::remove(dir);
  fs::create_directories(dir);
  prefs.Save();  // no change since, but a failed write is tried again
  prefs.Flush();
  EXPECT_TRUE(prefs.Saving());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "prefs.json"))["k"], 4);
}

}  // namespace

// A save buffer refilled save after save holds exactly the store's values, whatever keys came or
// went, and a text keeps its room when keys before it come or go (a text given new room would
// have twice its new length: each length below tells them apart).
TEST(PrefsRoomTest, ABufferRefilledAsKeysComeAndGoHoldsTheValuesAndKeepsTheTextsRoom) {
  auto text = [](size_t n) { return std::string(2000 + n, 'd'); };
  const std::vector<std::map<std::string, PrefsValue>> saves = {
      {{"m", text(0)}},
      {{"a", 1}, {"m", text(1)}},                             // a key before the text
      {{"a", 2}, {"b", 2.5f}, {"m", text(2)}, {"z", 3}},      // one between, one after
      {{"b", std::string("short")}, {"m", text(3)}},          // keys gone, a value changes type
      {{"0", std::string(20, 'x')}, {"m", std::string("")}},  // a new first key, the text now empty
      {},
  };
  PrefsValues buffer;
  size_t room = 0;
  for (size_t n = 0; n < saves.size(); ++n) {
    PrefsRoom::Fill(buffer, saves[n]);
    ASSERT_EQ(buffer.size(), saves[n].size()) << "save " << n;
    size_t i = 0;
    for (const auto& [key, value] : saves[n]) {
      EXPECT_EQ(buffer[i].key, key) << "save " << n;
      EXPECT_EQ(buffer[i].value, value) << "save " << n << " key " << key;
      ++i;
    }
    if (n >= 4) continue;
    auto m = std::find_if(buffer.begin(), buffer.end(), [](const PrefsEntry& e) { return e.key == "m"; });
    size_t capacity = std::get<std::string>(m->value).capacity();
    if (n == 0) room = capacity;
    EXPECT_EQ(capacity, room) << "save " << n << ": the text was given new room";
  }
}
