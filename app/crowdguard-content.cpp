// The content tools:
//   crowdguard-content check [DIR]   loads every scene of the build list, every template and
//                                    every data asset of a content folder and lists what is wrong
//   crowdguard-content levels [DIR]  plays every level with the reference bot and with no input
//                                    and prints a table of the levels (docs/levels.md)
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RegisterAllTypes.h"
#include "app/PlaySession.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentValidator.h"

namespace {

// PrintLevelTable relies on this order: index 1 is the rate of the main bot column and of the idle
// run.
const float kRates[] = {1.0f / 30, 1.0f / 60, 1.0f / 120};

// Plays one level in a world of its own and adds the run's error lines to errors, which the caller
// sums over the table. Without the bot, a lone touch at frame 60 starts the level and nobody
// steers after that.
LevelOutcome PlayOne(const std::filesystem::path& root, int level, float dt, bool bot, int& errors) {
  PlaySettings s;
  s.content = root;
  s.dt = dt;
  s.startLevel = level;
  s.autoplay = bot;
  s.tapAt = bot ? -1 : 60;
  s.levelsToPlay = 1;
  PlayResult r = PlayInNewWorld(s, 0x5EED, {});  // saves kept in memory
  errors += r.errors;
  // No outcome means the level did not end within the frame limit. The defaults then stand: won is
  // false, so a bot run counts as lost, and maxHp is 0, which Result prints as unfinished.
  if (r.levels.empty()) return LevelOutcome{level};
  return r.levels.front();
}

// Gives text such as "won 3/5 41.2 s".
std::string Result(const LevelOutcome& o) {
  if (o.maxHp == 0) return "unfinished";
  return fmt::format("{} {}/{} {:.1f} s", o.won ? "won" : "lost", o.hp, o.maxHp, o.seconds);
}

// Returns 2 for an unreadable build list, 1 if a level looks unfair or an error was logged, and 0
// otherwise.
int PrintLevelTable(const std::filesystem::path& root) {
  std::ifstream in(root / "build.json");
  // With exceptions off, a missing file and broken JSON both come back as a discarded value, which
  // the next test catches.
  nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
  if (build.is_discarded() || !build.contains("scenes")) {
    fmt::print(stderr, "{}: no readable build.json\n", root.string());
    return 2;
  }
  std::vector<std::string> scenes = build["scenes"].get<std::vector<std::string>>();
  fmt::print(
      "| Level | Scene | Title (look) | Length | Fans | Triggers | Props | Ropes | Bot at 1/60 | Bot health at 1/30, "
      "1/120 | Idle at "
      "1/60 |\n");
  fmt::print("|---|---|---|---|---|---|---|---|---|---|---|\n");
  int errors = 0, unfair = 0;
  // Plays one level fewer than the list has scenes: 8 scenes give levels 0 to 6. Adding on the
  // left instead of subtracting from the size keeps an empty list at no levels.
  for (int level = 0; level + 1 < static_cast<int>(scenes.size()); ++level) {
    LevelOutcome bot[3];
    for (int i = 0; i < 3; ++i) bot[i] = PlayOne(root, level, kRates[i], true, errors);
    LevelOutcome idle = PlayOne(root, level, kRates[1], false, errors);
    const LevelOutcome& b = bot[1];
    fmt::print("| {} | {} | {} | {:.0f} m | {} | {} | {} | {} | {} | {}, {} | {} |\n", level + 1, b.scene, b.title,
               b.length, b.fans, b.triggers, b.props, b.ropes, Result(b), bot[0].hp, bot[2].hp, Result(idle));
    // Each of the four runs can add one: a bot run that was not won, or an idle run that was.
    for (const LevelOutcome& o : bot) unfair += !o.won;
    unfair += idle.won;
  }
  fmt::print("\nBot runs lost or idle runs won: {}. Error lines logged: {}.\n", unfair, errors);
  return unfair || errors ? 1 : 0;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception that reaches main ends the tool with its message.
int main(int argc, char** argv) {
  CLI::App app{"Crowdguard content tools"};
  // Exactly one subcommand is accepted, which is why both can store their folder in the same dir.
  app.require_subcommand(1);
  std::string dir;
  CLI::App* check = app.add_subcommand("check", "report every problem as file: /json/pointer: message");
  check->add_option("DIR", dir, "the content folder (default: the project's content/)");
  CLI::App* levels = app.add_subcommand("levels", "play every level with the bot and idle; print a Markdown table");
  levels->add_option("DIR", dir, "the content folder (default: the project's content/)");
  CLI11_PARSE(app, argc, argv);

  std::filesystem::path root = dir.empty() ? engine::ContentLibrary::DefaultRoot() : std::filesystem::path(dir);
  std::error_code ec;
  // The overload with an error code answers false for a path that cannot be examined, where the
  // other would throw.
  if (!std::filesystem::is_directory(root, ec)) {
    fmt::print(stderr, "{}: not a content folder\n", root.string());
    return 2;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  if (levels->parsed()) return PrintLevelTable(root);
  engine::TypeRegistry& registry = engine::TypeRegistry::Current();
  // The types have to be registered before the validator reads any content.
  RegisterAllTypes(registry);
  engine::ContentValidator validator(registry);
  RegisterAllContentRules(validator);

  engine::ContentErrors errors = validator.Check(root);
  // Problems go to standard output and the summary to standard error, so a redirected list holds
  // nothing but problems.
  for (const engine::ContentError& e : errors) fmt::print("{}\n", e.ToString());
  if (!errors.empty()) {
    fmt::print(stderr, "{} problem(s) in {}\n", errors.size(), root.string());
    return 1;
  }
  fmt::print(stderr, "{}: no problems\n", root.string());
  return 0;
}
