/*
 * Runs a ContentValidator over a folder of fixture files and compares what it finds with exact
 * text. Each test builds a validator from the shared registry; two of them add an object rule
 * before calling Check, and Lines turns the returned errors into strings so that a mismatch prints
 * readably.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/scene/ContentValidator.h"

using namespace engine;
using content_test::Probe;

namespace {

std::vector<std::string> Lines(const ContentErrors& errors) {
  std::vector<std::string> lines;
  for (const auto& e : errors) lines.push_back(e.ToString());
  return lines;
}

TEST(ContentValidatorTest, ReportsLoadErrorsAndRuleFindingsForEveryFile) {
  ContentValidator validator(content_test::Registry());
  validator.AddObjectRule([](const GameObject& object, ContentRuleReport& report) {
    // A Probe on the Fan itself satisfies the rule as well as one on an object above it.
    if (object.CompareTag("Fan") && !object.GetComponentInParent<Probe>(true)) report.Error("a Fan needs a Probe");
  });
  ContentErrors errors = validator.Check(FixturesRoot() / "validator");
  // The whole list is compared, so order and number matter: an additional finding fails the test
  // too, and the missing scene must not stop the files after it from being checked.
  EXPECT_EQ(Lines(errors), (std::vector<std::string>{
                               "scenes/Level1.scene.json: /objects/1: a Fan needs a Probe",
                               "scenes/Missing.scene.json: /: file not found",
                               // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message over two lines
                               "scenes/Extra.scene.json: /objects/0/components/0/fields/speeed: unknown field "
                               "'speeed' of Probe",
                               "templates/Fan.template.json: /root/children/0: a Fan needs a Probe",
                               "data/Tuning.asset.json: /fields/hp: expected an integer, got string",
                           }));
}

TEST(ContentValidatorTest, ARuleThatThrowsIsAFindingNotACrash) {
  ContentValidator validator(content_test::Registry());
  validator.AddObjectRule([](const GameObject& object, ContentRuleReport&) {
    if (object.name == "Runner") throw std::runtime_error("rule broke");
  });
  std::vector<std::string> lines = Lines(validator.Check(FixturesRoot() / "validator"));
  // The other fixture errors are still in the list, so only this line is looked for.
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "scenes/Level1.scene.json: /objects/0: a content rule failed: rule broke"),
      lines.end());
}

TEST(ContentValidatorTest, AFolderWithoutABuildListSaysSo) {
  TempDir empty;
  ContentValidator validator(content_test::Registry());
  EXPECT_EQ(Lines(validator.Check(empty.path())), (std::vector<std::string>{"build.json: /: file not found"}));
}

}  // namespace
