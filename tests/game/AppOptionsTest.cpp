/*
 * Feeds typed command lines through the real option parser and checks the values and the refusal
 * messages. Parse turns the parser's exception into a plain result, so one table can hold accepted
 * and refused input. A second test saves a picture to good and bad targets and checks the reported
 * error.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Texture2D.h"
#include "support/EngineTest.h"

namespace {

struct Parsed {
  bool ok;
  std::string message;
  AppOptions options;
};

Parsed Parse(std::vector<std::string> args) {
  Parsed result{true, "", {}};
  CLI::App cli;
  AddAppOptions(cli, result.options);
  // The parser takes the first entry of argv as the program name, so the options must start at
  // index 1.
  args.insert(args.begin(), "crowdguard");
  std::vector<const char*> argv;
  argv.reserve(args.size());
  // The pointers refer to the strings in args, so args must not change from here until parse has
  // returned.
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    result.ok = false;
    result.message = e.what();
    EXPECT_NE(e.get_exit_code(), 0) << "a refused option ends the game with a failure";
  }
  return result;
}

// Typed numbers that are not what the option takes are refused with a message that says
// what was expected; text that is no number is never called "out of range".
TEST(AppOptionsTest, BadNumbersAreRefusedWithPlainMessages) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // empty: accepted
  };
  // The seed case 18446744073709551616 is 2^64, one more than a 64-bit seed can hold. Messages are
  // matched by a part of their text, so a case may give only the piece that matters.
  for (const Case& c : std::vector<Case>{
           {{"--dt", "nan"}, "expected a number from 0.0001 to 1, got 'nan'"},
           {{"--dt", "inf"}, "got 'inf'"},
           {{"--dt", "0"}, "0 is out of range: expected 0.0001 to 1"},
           {{"--dt", "1e308"}, "out of range"},
           {{"--seed", "18446744073709551616"},
            "18446744073709551616 is out of range: expected 0 to 18446744073709551615"},
           {{"--seed", "-1"}, "expected a whole number"},
           {{"--frames", "abc"}, "expected a whole number from 0 to 1000000000, got 'abc'"},
           {{"--frames", "12abc"}, "got '12abc'"},
           {{"--tap-at", "99999999999"}, "99999999999 is out of range"},
           {{"--size", "10x10"}, "each 64 to 8192"},
           {{"--dt", "0.0333333", "--seed", "18446744073709551615", "--frames", "600"}, ""},
       }) {
    Parsed p = Parse(c.args);
    std::string what = c.args[0] + " " + c.args[1];
    if (*c.message == 0) {
      EXPECT_TRUE(p.ok) << what << ": " << p.message;
      continue;
    }
    EXPECT_FALSE(p.ok) << what;
    EXPECT_NE(p.message.find(c.message), std::string::npos) << what << ": " << p.message;
    EXPECT_LT(p.message.size(), 200u) << what << ": no 309-digit bounds";
    // A message that asks for a number means the text could not be read as one, as with "nan" or
    // "12abc", so it must not speak of a range as well.
    if (std::string(c.message).find("expected a") != std::string::npos) {
      EXPECT_EQ(p.message.find("out of range"), std::string::npos) << what;
    }
  }
  Parsed good = Parse({"--dt", "0.0333333", "--seed", "18446744073709551615"});
  EXPECT_FLOAT_EQ(good.options.dt, 0.0333333f);
  // The largest seed must arrive exactly; passing through a double would round it to 2^64.
  EXPECT_EQ(good.options.seed, UINT64_MAX);
}

// A screenshot that does not reach its file is a failure, not "written": /dev/full takes
// the open and the writes and fails only on the close.
TEST(AppOptionsTest, AScreenshotThatCannotBeWrittenIsAFailure) {
  engine::Texture2D picture(64, 64, {1, 0, 0, 1});
  TempDir dir;
  struct Case {
    std::filesystem::path target;
    bool ok;
  };
  // The second target lies in a folder that does not exist, so it fails on the open, unlike
  // /dev/full. The third shows that the same picture can be written.
  for (const Case& c : {Case{"/dev/full", false}, Case{dir.path() / "missing" / "shot.png", false},
                        Case{dir.path() / "shot.png", true}}) {
    std::string error;
    EXPECT_EQ(picture.SavePng(c.target, &error), c.ok) << c.target;
    if (!c.ok) {
      EXPECT_NE(error.find("cannot write " + c.target.string() + ": "), std::string::npos) << error;
    }
  }
  // file_size throws if the file is missing, so this also proves that the successful save left a
  // file.
  EXPECT_GT(std::filesystem::file_size(dir.path() / "shot.png"), 8u);
}

}  // namespace
