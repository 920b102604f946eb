#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "save/SaveLoadSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr const char* kDefaults =
    R"({"Game":{"Level":{"Value":0},"Coins":{"Value":0},"TutorialShown":{"Value":false}},)"
    R"("Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
    R"("TutorialData":{"Passed":{"Value":[]}}})";

class SaveTest : public EngineTest {
 protected:
  SaveLoadSystem* StartSystem(float saveDelay = 1) {
    auto* go = GameObject::Create("save");
    go->SetActive(false);  // so that the authored delay is in place before Awake
    auto* s = go->AddComponent<SaveLoadSystem>();
    s->saveDelay = saveDelay;
    go->SetActive(true);
    return s;
  }
  // Counts writes of the record by watching the stored text change.
  int Writes() {
    std::string now = PlayerPrefs::GetString("Data", "");
    if (now != lastText_) {
      lastText_ = now;
      ++writes_;
    }
    return writes_;
  }
  std::string lastText_;
  int writes_ = 0;
};

TEST_F(SaveTest, ANewRecordIsWrittenExactlyAsTheCompactDefaultText) {
  SaveLoadSystem* s = StartSystem();
  EXPECT_FALSE(PlayerPrefs::HasKey("Data")) << "nothing is written at creation";
  s->SaveData();
  EXPECT_EQ(PlayerPrefs::GetString("Data"), kDefaults);
}

// The record's text is what nlohmann's compact dump of it gives (older builds wrote it that
// way and read it back), for records at their bounds, and it reads back to the same record.
TEST(SaveRecordTest, TheRecordTextIsTheCompactJsonDumpAndReadsBack) {
  struct Case {
    int level, coins;
    bool shown, sound, vibration;
    std::vector<int> passed;
  };
  for (const Case& c :
       {Case{0, 0, false, true, true, {}}, Case{7, 530, true, false, true, {3}},
        Case{GameData::kMaxLevel, GameData::kMaxCoins, true, true, false, {0, -1, 2147483647, -2147483647 - 1, 12}}}) {
    SaveLoadData record;
    record.Game.Level.SetValue(c.level);
    record.Game.Coins.SetValue(c.coins);
    record.Game.TutorialShown.SetValue(c.shown);
    record.Settings.SoundEnabled.SetValue(c.sound);
    record.Settings.VibrationEnabled.SetValue(c.vibration);
    *record.TutorialData.Passed.Value() = c.passed;
    auto box = [](auto v) { return nlohmann::ordered_json{{"Value", v}}; };
    nlohmann::ordered_json doc;
    doc["Game"]["Level"] = box(c.level);
    doc["Game"]["Coins"] = box(c.coins);
    doc["Game"]["TutorialShown"] = box(c.shown);
    doc["Settings"]["SoundEnabled"] = box(c.sound);
    doc["Settings"]["VibrationEnabled"] = box(c.vibration);
    doc["TutorialData"]["Passed"] = box(c.passed);
    std::string text = "left over from an earlier, longer record ...........................................";
    record.WriteJson(text);
    EXPECT_EQ(text, doc.dump()) << c.level;
    SaveLoadData read;
    EXPECT_TRUE(read.FromJson(text).complete) << text;
    std::string again;
    read.WriteJson(again);
    EXPECT_EQ(again, text);
  }
}

TEST_F(SaveTest, RecordsWithMissingOrUnknownMembersLoadWithDefaults) {
  struct Case {
    const char* text;
    int level;
    bool sound;
    size_t passed;
  };
  for (Case c : {Case{R"({"Game":{"Level":{"Value":4}}})", 4, true, 0},
                 Case{R"({"Game":{"Level":{"Value":2},"Extra":1},"Settings":{"SoundEnabled":{"Value":false}},"X":[]})",
                      2, false, 0},
                 Case{R"({"TutorialData":{"Passed":{"Value":[3,1]}}})", 0, true, 2}}) {
    RestartWorld();
    PlayerPrefs::SetString("Data", c.text);
    StartSystem();
    EXPECT_EQ(SLS::Data().Game.Level.Value(), c.level) << c.text;
    EXPECT_EQ(SLS::Data().Settings.SoundEnabled.Value(), c.sound) << c.text;
    EXPECT_TRUE(SLS::Data().Settings.VibrationEnabled.Value()) << c.text;
    EXPECT_EQ(SLS::Data().TutorialData.Passed.Value()->size(), c.passed) << c.text;
  }
}

TEST_F(SaveTest, ADamagedRecordIsKeptAsideNeverSilentlyOverwritten) {
  struct Case {
    const char* text;
    int level;  // what the run starts with
  };
  for (Case c : {Case{R"({"Game":{"Level":{"Val)", 0}, Case{"not json", 0},
                 Case{R"({"Game":{"Level":{"Value":"three"},"Coins":{"Value":9}}})", 0},
                 Case{R"({"Game":{"Level":{"Value":5},"Coins":{"Value":1e30}}})", 5}}) {
    RestartWorld();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("Data", c.text);
    LogCapture log;
    StartSystem();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.text;
    EXPECT_EQ(SLS::Data().Game.Level.Value(), c.level) << c.text;
    SLS::Data().Game.Level.SetValue(7);
    EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::DamagedDataKey), c.text) << "the damaged text survives the save";
    RestartWorld();
    EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::DamagedDataKey), c.text) << "and is on disk";
  }
}

TEST_F(SaveTest, AssignmentSavesBeforeItTellsSubscribersAndEqualValuesDoNothing) {
  StartSystem();
  struct Watcher : Behaviour {
    std::vector<std::string> seen;
    void OnLevel(int) { seen.push_back(PlayerPrefs::GetString("Data")); }
  };
  auto* w = GameObject::Create("w")->AddComponent<Watcher>();
  SLS::Data().Game.Level.OnValueChanged.Subscribe(w, &Watcher::OnLevel);
  SLS::Data().Game.Coins.SetValue(0);
  EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
  SLS::Data().Game.Level.SetValue(SLS::Data().Game.Level.Value() + 1);
  ASSERT_EQ(w->seen.size(), 1u);
  EXPECT_NE(w->seen[0].find(R"("Level":{"Value":1})"), std::string::npos);
}

TEST_F(SaveTest, ThrottledRequestsWithinAWindowMergeIntoOneWrite) {
  StartSystem();
  Step();
  auto& game = SLS::Data().Game;
  game.Coins.SetValue(1);
  game.Coins.SetValue(2);
  game.Coins.SetValue(3);
  EXPECT_EQ(Writes(), 1);
  EXPECT_NE(PlayerPrefs::GetString("Data").find(R"("Coins":{"Value":1})"), std::string::npos);
  Step(58);
  EXPECT_EQ(Writes(), 1);
  Step(4);
  EXPECT_EQ(Writes(), 2) << "the window closed and wrote the merged requests";
  EXPECT_NE(PlayerPrefs::GetString("Data").find(R"("Coins":{"Value":3})"), std::string::npos);
  Step(120);
  EXPECT_EQ(Writes(), 2) << "none after";
}

TEST_F(SaveTest, AnImmediateSaveWritesAtOnceAndRestartsTheWindow) {
  SaveLoadSystem* s = StartSystem();
  Step();
  SLS::Data().Game.Coins.SetValue(1);
  EXPECT_EQ(Writes(), 1);
  Step(30);
  SLS::Data().Game.Coins.SetValue(2);  // pending
  EXPECT_EQ(Writes(), 1);
  SLS::Save();  // writes it now
  EXPECT_EQ(Writes(), 2);
  Step(45);
  SLS::Data().Game.Coins.SetValue(3);  // inside the restarted window: pending
  EXPECT_EQ(Writes(), 2);
  Step(20);
  EXPECT_EQ(Writes(), 3);
  (void)s;
}

TEST_F(SaveTest, AZeroDelayWritesEveryRequestAndPassedTutorialsAppendInPlace) {
  StartSystem(0);
  SLS::Data().Game.Coins.SetValue(1);
  EXPECT_EQ(Writes(), 1);
  SLS::Data().Game.Coins.SetValue(2);
  EXPECT_EQ(Writes(), 2);
  SLS::Data().TutorialData.Passed.Value()->push_back(4);
  EXPECT_EQ(Writes(), 2) << "an in-place change is no assignment";
  SLS::Save();
  EXPECT_NE(PlayerPrefs::GetString("Data").find(R"("Passed":{"Value":[4]})"), std::string::npos);
}

TEST_F(SaveTest, ProgressSurvivesARestartOfTheApp) {
  StartSystem();
  Step();
  SLS::Data().Game.Level.SetValue(3);
  SLS::Data().Game.Coins.SetValue(10);  // pending in the window when the app ends
  RestartWorld();
  StartSystem();
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 3);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 10);
}

// Saved numbers are used in sums (a coin is + 1, a win is + 1): out of bounds they are
// clamped on load and on every assignment, and the log says so.
TEST_F(SaveTest, SavedLevelAndCoinsStayInBoundsOnLoadAndOnEveryIncrement) {
  struct Case {
    const char* text;
    int level, coins;  // after load
  };
  for (Case c : {Case{R"({"Game":{"Level":{"Value":2147483647},"Coins":{"Value":2147483646}}})", GameData::kMaxLevel,
                      GameData::kMaxCoins},
                 Case{R"({"Game":{"Level":{"Value":-4},"Coins":{"Value":-10}}})", 0, 0}}) {
    RestartWorld();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("Data", c.text);
    LogCapture log;
    StartSystem();
    EXPECT_TRUE(log.Contains("clamped")) << c.text;
    auto& game = SLS::Data().Game;
    EXPECT_EQ(game.Level.Value(), c.level) << c.text;
    EXPECT_EQ(game.Coins.Value(), c.coins) << c.text;
    EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::DamagedDataKey), c.text) << "the original is kept";
    game.Coins.SetValue(game.Coins.Value() + 1);  // as a coin pickup credits
    game.Level.SetValue(game.Level.Value() + 1);  // as a win moves on
    EXPECT_GE(game.Coins.Value(), 1) << c.text;
    EXPECT_LE(game.Coins.Value(), GameData::kMaxCoins) << c.text;
    EXPECT_LE(game.Level.Value(), GameData::kMaxLevel) << c.text;
    game.Level.SetValue(-3);  // a typed negative number
    EXPECT_EQ(game.Level.Value(), 0);
  }
  LogCapture log;
  SLS::Data().Game.Coins.SetValue(GameData::kMaxCoins);
  SLS::Data().Game.Coins.SetValue(SLS::Data().Game.Coins.Value() + 1);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), GameData::kMaxCoins);
  EXPECT_TRUE(log.Contains("Game.Coins 1000000000 is outside 0..999999999"));
}

// A "Data" entry of another kind is kept aside under the damaged key, as a damaged
// record is, before the first save writes a sound record over it.
TEST_F(SaveTest, ARecordThatIsNotAStringIsKeptAside) {
  for (const std::string& value : {std::string(R"({"Game":{"Level":{"Value":5}}})"), std::string("5"),
                                   std::string("true"), std::string("[1,2]")}) {
    RestartWorld();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    world().prefs().Flush();  // so that ending this world writes nothing over the file below
    { std::ofstream(dataDir() / "prefs.json") << R"({"Data":)" << value << "}"; }
    RestartWorld();
    LogCapture log;
    StartSystem();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << value;
    EXPECT_TRUE(log.Contains("not a string")) << value;
    SLS::Data().Game.Coins.SetValue(1);
    RestartWorld();
    EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::DamagedDataKey), value) << "kept, and on disk";
    EXPECT_NE(PlayerPrefs::GetString("Data").find(R"("Coins":{"Value":1})"), std::string::npos);
  }
}

// Coins are credited at once for the game (the store holds the new record right away),
// but the durable write follows the throttle: six coins in a second cost two writes.
TEST_F(SaveTest, CoinsAreImmediateForTheGameButReachTheDiskOncePerWindow) {
  StartSystem();
  Step();
  Prefs& prefs = world().prefs();
  uint64_t before = prefs.durableWrites();
  auto& coins = SLS::Data().Game.Coins;
  for (int i = 1; i <= 6; ++i) {
    coins.SetValue(coins.Value() + 1);  // as CoinController credits a coin
    SLS::Save();
    EXPECT_NE(PlayerPrefs::GetString("Data").find(fmt::format(R"("Coins":{{"Value":{}}})", i)), std::string::npos);
    Step(9);
  }
  EXPECT_EQ(prefs.durableWrites() - before, 1u) << "one write when the first coin came";
  Step(20);  // the window of the first write closes
  EXPECT_EQ(prefs.durableWrites() - before, 2u) << "the rest merged into one";
  Step(180);
  EXPECT_EQ(prefs.durableWrites() - before, 2u) << "none after";
  prefs.Flush();
  std::ifstream file(dataDir() / "prefs.json");
  auto disk = nlohmann::json::parse(file);
  EXPECT_NE(disk["Data"].get<std::string>().find(R"("Coins":{"Value":6})"), std::string::npos);
  coins.SetValue(7);
  SLS::Save();
  coins.SetValue(8);
  SLS::Save();  // pending in the window when the game ends: written at exit
  RestartWorld();
  StartSystem();
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 8);
}

}  // namespace
