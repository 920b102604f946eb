// The content validator: loads every scene of the build list, every template
// and every data asset of a content folder and lists what is wrong with them.
//   crowdguard-content check [DIR]
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "RegisterAllTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentValidator.h"

// NOLINTNEXTLINE(bugprone-exception-escape): an exception that reaches main ends the tool with its message.
int main(int argc, char** argv) {
  CLI::App app{"Crowdguard content tools"};
  app.require_subcommand(1);
  std::string dir;
  CLI::App* check = app.add_subcommand("check", "report every problem as file: /json/pointer: message");
  check->add_option("DIR", dir, "the content folder (default: the project's content/)");
  CLI11_PARSE(app, argc, argv);

  std::filesystem::path root = dir.empty() ? engine::ContentLibrary::DefaultRoot() : std::filesystem::path(dir);
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    fmt::print(stderr, "{}: not a content folder\n", root.string());
    return 2;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::TypeRegistry& registry = engine::TypeRegistry::Current();
  RegisterAllTypes(registry);
  engine::ContentValidator validator(registry);
  RegisterAllContentRules(validator);

  engine::ContentErrors errors = validator.Check(root);
  for (const engine::ContentError& e : errors) fmt::print("{}\n", e.ToString());
  if (!errors.empty()) {
    fmt::print(stderr, "{} problem(s) in {}\n", errors.size(), root.string());
    return 1;
  }
  fmt::print(stderr, "{}: no problems\n", root.string());
  return 0;
}
