/*
 * Drives the analytics SDK through a real world and checks the three places where a call can leave
 * a trace: the journal file on disk, the journal's lines in memory and the log window. The cases
 * go from plain recording, through refused calls and odd names, to journals that cannot or must
 * not be written. The SDK and the journal are looked up through Current(), so whichever world is
 * current decides where a record lands; tests restart the fixture's world or put a second one on
 * top to change that. The file is read back from disk after the calls, while the world is still
 * running, so a record has to reach it without waiting for shutdown.
 */
#include "engine/services/AnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/AnalyticsJournal.h"
#include "engine/services/LogWindow.h"
#include "support/EngineTest.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Splits on '\n' alone, and binary mode leaves a '\r' in place. A last piece without a newline
// still counts as a line, so "a\nb" and "a\nb\n" both give two; a missing file gives none.
std::vector<std::string> FileLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The exact bytes, for checks that FileLines cannot make, such as whether the last line is ended.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AnalyticsSdkTest : public EngineTest {
 protected:
  fs::path JournalFile() const { return dataDir() / "analytics.jsonl"; }
};

TEST_F(AnalyticsSdkTest, RecordsEachCallAsOneJsonLineAndMirrorsItToTheLogWindow) {
  // Two steps put the world at frame 2, the frame expected for the initialize record; each single
  // Step below moves the next records on by one, to 3 and then 4.
  Step(2);
  AnalyticsSdk& sdk = AnalyticsSdk::Current();
  EXPECT_FALSE(sdk.IsInitialized());
  sdk.Initialize();
  EXPECT_TRUE(sdk.IsInitialized());
  Step();
  sdk.NewProgressionEvent(ProgressionStatus::Start, "Game", "Level_1");
  sdk.NewProgressionEvent(ProgressionStatus::Complete, "Game", "Level_1", "Boss");
  Step();
  sdk.NewProgressionEvent(ProgressionStatus::Fail, "Game");

  // An empty optional means that the key must be absent from the JSON, which is not the same as
  // being there with an empty string.
  struct Expected {
    std::string event;
    uint64_t frame;
    std::optional<std::string> status, p1, p2, p3;
    std::string summary;
  };
  const Expected expected[] = {
      {"initialize", 2, {}, {}, {}, {}, ""},
      {"progression", 3, "Start", "Game", "Level_1", {}, "Start Game:Level_1"},
      {"progression", 3, "Complete", "Game", "Level_1", "Boss", "Complete Game:Level_1:Boss"},
      {"progression", 4, "Fail", "Game", {}, {}, "Fail Game"},
  };
  std::vector<std::string> lines = FileLines(JournalFile());
  ASSERT_EQ(lines.size(), std::size(expected));
  // Memory holds the same text as the file, without the line ends.
  EXPECT_EQ(
      std::vector<std::string>(AnalyticsJournal::Current().Lines().begin(), AnalyticsJournal::Current().Lines().end()),
      lines);
  const auto& entries = LogWindow::Current().Entries();
  ASSERT_EQ(entries.size(), std::size(expected));
  // Tells a missing key from a present one, so that a name the caller left out cannot pass as "".
  auto field = [](const json& j, const char* key) -> std::optional<std::string> {
    if (!j.contains(key)) return std::nullopt;
    return j[key].get<std::string>();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(json::accept(lines[i])) << lines[i];
    json j = json::parse(lines[i]);
    const Expected& e = expected[i];
    EXPECT_EQ(j["sdk"], "analytics") << lines[i];
    EXPECT_EQ(j["event"], e.event) << lines[i];
    EXPECT_EQ(j["frame"], e.frame) << lines[i];
    EXPECT_TRUE(j["time"].is_number()) << lines[i];
    EXPECT_EQ(field(j, "status"), e.status) << lines[i];
    EXPECT_EQ(field(j, "progression01"), e.p1) << lines[i];
    EXPECT_EQ(field(j, "progression02"), e.p2) << lines[i];
    EXPECT_EQ(field(j, "progression03"), e.p3) << lines[i];
    EXPECT_EQ(entries[i].title, e.event);
    EXPECT_EQ(entries[i].detail, e.summary);
    EXPECT_EQ(entries[i].category, "AnalyticsSDK");
  }
}

TEST_F(AnalyticsSdkTest, DropsWhatTheRealSdkWouldRefuseWithAWarning) {
  // Each case breaks one rule only; an empty string stands for a name that was not given.
  struct Case {
    const char* name;
    bool initialize;
    std::string p1, p2, p3;
  };
  const Case cases[] = {
      {"before Initialize", false, "Game", "Level_1", ""},
      {"no first name", true, "", "Level_1", ""},
      {"third name without a second", true, "Game", "", "Boss"},
  };
  for (const Case& c : cases) {
    // A fresh world per case brings back an SDK that is not initialized, which the first case
    // depends on.
    RestartWorld();
    AnalyticsSdk& sdk = AnalyticsSdk::Current();
    if (c.initialize) sdk.Initialize();
    // Counted after Initialize, whose own record would otherwise look like the refused event
    // getting through.
    size_t before = AnalyticsJournal::Current().Lines().size();
    LogCapture log;
    sdk.NewProgressionEvent(ProgressionStatus::Start, c.p1, c.p2, c.p3);
    EXPECT_EQ(AnalyticsJournal::Current().Lines().size(), before) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.name;
  }
  // A second Initialize is refused the same way.
  LogCapture log;
  // Still the world of the last case, which was initialized there: its journal holds that one
  // record, and the refused call must leave the count at 1.
  AnalyticsSdk::Current().Initialize();
  EXPECT_EQ(AnalyticsJournal::Current().Lines().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AnalyticsSdkTest, AppendsAcrossRunsAndStartsAfreshAfterATornLine) {
  AnalyticsSdk::Current().Initialize();
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Start, "Game", "Level_1");
  RestartWorld();
  AnalyticsSdk::Current().Initialize();
  std::vector<std::string> firstRuns = FileLines(JournalFile());
  // Initialize and Start from the first world, then Initialize from the second: a restart appends
  // and does not truncate.
  ASSERT_EQ(firstRuns.size(), 3u);

  // A run that died in the middle of a write.
  const std::string torn = R"({"frame":9,"time":0.1,"sdk":"anal)";
  { std::ofstream(JournalFile(), std::ios::app | std::ios::binary) << torn; }
  // The torn text has no newline, so the new run has to end that line before its first record, or
  // both would merge into one line that is not JSON.
  RestartWorld();
  AnalyticsSdk::Current().Initialize();
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Fail, "Game", "Level_1");

  std::vector<std::string> lines = FileLines(JournalFile());
  // Three whole lines, the torn one left as it was, and the two records of the new run.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), firstRuns);
  EXPECT_EQ(lines[3], torn);
  EXPECT_EQ(json::parse(lines[4])["event"], "initialize");
  EXPECT_EQ(json::parse(lines[5])["status"], "Fail");
  // FileLines gives the same result with or without a final newline, so the last byte is looked at
  // directly.
  EXPECT_EQ(FileText(JournalFile()).back(), '\n');
}

// A long session: the file gets every line, memory keeps only the latest.
TEST_F(AnalyticsSdkTest, TheFileHasEveryLineAndMemoryOnlyTheLatest) {
  const size_t total = AnalyticsJournal::kMemoryLimit + 10;
  AnalyticsSdk::Current().Initialize();
  // Starts at 1 because Initialize has already written the first line. That makes `total` lines in
  // all, ten more than memory holds, so the initialize record and Level_1 to Level_9 are the ones
  // that fall out.
  for (size_t i = 1; i < total; ++i)
    AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Start, "Game", "Level_" + std::to_string(i));
  std::vector<std::string> lines = FileLines(JournalFile());
  ASSERT_EQ(lines.size(), total);
  const auto& kept = AnalyticsJournal::Current().Lines();
  ASSERT_EQ(kept.size(), AnalyticsJournal::kMemoryLimit);
  // The kept lines must be the tail of the file in the same order, not just the right number of
  // them.
  EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end()),
            std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(kept.size()), lines.end()));
}

TEST_F(AnalyticsSdkTest, NamesFromTheGameBecomeExactlyOneValidLine) {
  struct Case {
    std::string name;
    bool validUtf8;
  };
  // The last name gives its length, since a plain C string would stop at the NUL and test only
  // "nul".
  const Case cases[] = {
      {"say \"hi\"", true},  {"two\nlines", true}, {"cr\rlf\r\n", true},         {"tab\tback\\slash", true},
      {"Уровень_1 🎉", true}, {"{\"a\":1}", true},  {"bad \xff\xfe utf8", false}, {std::string("nul\0in", 6), true},
  };
  AnalyticsSdk::Current().Initialize();
  for (const Case& c : cases) {
    // The file grows from case to case, so each is judged by the difference: a raw newline in
    // "two\nlines" would add two lines instead of one.
    size_t before = FileLines(JournalFile()).size();
    AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Start, "Game", c.name);
    std::vector<std::string> lines = FileLines(JournalFile());
    ASSERT_EQ(lines.size(), before + 1) << c.name;
    ASSERT_TRUE(json::accept(lines.back())) << lines.back();
    std::string written = json::parse(lines.back())["progression02"];
    // A valid name must come back byte for byte after parsing. JSON text cannot carry broken
    // UTF-8, so there only the replacement character is looked for.
    if (c.validUtf8)
      EXPECT_EQ(written, c.name);
    else
      EXPECT_NE(written.find("\xEF\xBF\xBD"), std::string::npos) << "broken bytes become U+FFFD";
  }
}

TEST_F(AnalyticsSdkTest, WithoutADataDirectoryTheJournalStaysInMemory) {
  World memoryOnly;  // current until it ends
  AnalyticsSdk::Current().Initialize();
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Start, "Game", "Level_1");
  EXPECT_TRUE(AnalyticsJournal::Current().File().empty());
  EXPECT_EQ(AnalyticsJournal::Current().Lines().size(), 2u);
  // An empty directory joined with the file name would give a relative path, so a stray journal
  // would turn up in the working directory.
  EXPECT_FALSE(fs::exists(fs::current_path() / "analytics.jsonl"));
  EXPECT_FALSE(fs::exists(JournalFile()));
}

TEST_F(AnalyticsSdkTest, AJournalThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
  // A regular file in the place of the directory makes opening anything below it fail, whatever
  // rights the test runs with.
  fs::path blocker = dataDir() / "not-a-directory";
  { std::ofstream(blocker) << "x"; }
  LogCapture log;
  {
    WorldOptions options;
    options.dataDir = blocker;
    World world(options);
    AnalyticsSdk::Current().Initialize();
    AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Start, "Game", "Level_1");
    EXPECT_FALSE(AnalyticsJournal::Current().Writable());
    EXPECT_EQ(AnalyticsJournal::Current().Lines().size(), 2u);
    int journalWarnings = 0;
    // Each matching message adds one. Two records are made, so a report per failed write would
    // give 2.
    for (const auto& line : log.Lines()) journalWarnings += line.message.find("analytics journal") != std::string::npos;
    EXPECT_EQ(journalWarnings, 1);
  }
  // Read after the inner world has ended, so that its shutdown is covered too.
  EXPECT_EQ(FileText(blocker), "x");
}

// The journal is appended only by the game that holds the data directory, only to a
// regular file, and never through a link: what a link points at stays as it was.
TEST_F(AnalyticsSdkTest, TheJournalIsNeverAppendedThroughALinkNorByASecondGame) {
  fs::path victim = dataDir() / "victim";
  { std::ofstream(victim) << "precious"; }
  struct Case {
    const char* name;
    bool link;  // else: a second game on the same directory
    const char* reason;
  };
  for (Case c : {Case{"link", true, "symbolic link"}, Case{"second game", false, "another Crowdguard is running"}}) {
    // The link case gets a directory of its own, where no other world is running and the link is
    // the only reason to refuse. It is declared before the world and so outlives it.
    TempDir other;
    // The fixture's world is still alive and holds dataDir(), which makes the world created below
    // the second game there.
    fs::path dir = c.link ? other.path() : dataDir();
    if (c.link) fs::create_symlink(victim, dir / "analytics.jsonl");
    LogCapture log;
    {
      WorldOptions options;
      options.dataDir = dir;
      World second(options);
      AnalyticsSdk::Current().Initialize();
      EXPECT_FALSE(AnalyticsJournal::Current().Writable()) << c.name;
      EXPECT_EQ(AnalyticsJournal::Current().Lines().size(), 1u) << c.name << ": kept in memory";
      EXPECT_TRUE(log.Contains(c.reason)) << c.name;
    }
    EXPECT_EQ(FileText(victim), "precious") << c.name;
  }
  // With the inner worlds gone the fixture's world is current again, and it must not have lost its
  // hold on the directory to the refused one.
  size_t before = FileLines(JournalFile()).size();
  AnalyticsSdk::Current().Initialize();
  EXPECT_EQ(FileLines(JournalFile()).size(), before + 1) << "the first game still writes its journal";
}

}  // namespace
