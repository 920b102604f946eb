/*
 * Checks that faulty content is refused as a whole, with an error that says where and why. A table
 * pairs each fixture file with its expected first error, and one parameterised test loads it and
 * then makes sure that the scene stayed empty and nothing woke. Further tests cover a broken
 * template used repeatedly, nesting too deep to parse or to build, and the normalising of content
 * paths. All but the path test go through the ContentTest world and its library.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/assets/JsonFile.h"

using namespace engine;

namespace {

// One refused scene and its expected first error. The error's file differs from the loaded one
// when the fault sits in a template or asset the scene refers to. The pointer is a JSON Pointer
// with indices from 0, so weights/1 is the second weight, and an empty pointer means the document
// as a whole.
struct BrokenCase {
  const char* file;
  const char* errorFile;  // where the first error is reported
  const char* pointer;
  const char* message;  // a part of the first error's message
};

// GoogleTest prints a parameter through this operator, so a failing case shows its file name.
std::ostream& operator<<(std::ostream& out, const BrokenCase& c) { return out << c.file; }

// ContentTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BrokenContentTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, IsRefusedWithAClearError) {
  const BrokenCase& c = GetParam();
  // Counted before the load, so the later comparison shows only what the load left behind.
  const int before = LiveSceneObjects();
  Scene& scene = world().CreateScene("broken");
  HierarchyLoad load = library().LoadScene(c.file, scene);
  EXPECT_FALSE(load.ok);
  EXPECT_TRUE(load.roots.empty());
  // This has to stop the test, because front() on an empty list is undefined.
  ASSERT_FALSE(load.errors.empty());
  const ContentError& first = load.errors.front();
  EXPECT_EQ(first.file, c.errorFile);
  EXPECT_EQ(first.pointer, c.pointer);
  EXPECT_NE(first.message.find(c.message), std::string::npos) << first.ToString();
  // The printed form shows an empty pointer as a slash, so truncated.json reads
  // "broken/truncated.json: /: " followed by the message.
  EXPECT_EQ(first.ToString(), first.file + ": " + (first.pointer.empty() ? "/" : first.pointer) + ": " + first.message);
  // Nothing of the refused file stays, and nothing of it ever woke.
  EXPECT_TRUE(scene.GetRootGameObjects().empty());
  // Run a frame before counting: an object that had slipped into the world would get its chance to
  // wake. The Awake count can be compared with 0 because the fixture's constructor clears the
  // recorded calls.
  Step();
  EXPECT_EQ(LiveSceneObjects(), before);
  EXPECT_EQ(content_test::Lifecycle::Count("Awake"), 0);
}

// Messages are matched as substrings, so only the telling part is listed. In the template cycle
// the error belongs to cycle-b.json, whose child refers back to cycle-a.json and closes the loop.
// A template whose spawn field names its own file counts as a cycle too.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContentTest,
    ::testing::Values(
        BrokenCase{"broken/truncated.json", "broken/truncated.json", "", "invalid JSON at line 1"},
        BrokenCase{"broken/wrong-type-int.json", "broken/wrong-type-int.json", "/objects/0/components/0/fields/count",
                   "expected an integer, got string"},
        BrokenCase{"broken/int-out-of-range.json", "broken/int-out-of-range.json",
                   "/objects/0/components/0/fields/count", "integer out of range"},
        BrokenCase{"broken/int-with-fraction.json", "broken/int-with-fraction.json",
                   "/objects/0/components/0/fields/count", "expected an integer, got 2.5"},
        BrokenCase{"broken/ref-as-string.json", "broken/ref-as-string.json", "/objects/0/components/0/fields/target",
                   "expected a reference {\"ref\": \"<id>\"} or null, got string"},
        BrokenCase{"broken/wrong-type-vector.json", "broken/wrong-type-vector.json",
                   "/objects/0/components/0/fields/v3", "expected [x, y, z] (3 numbers), got 2"},
        BrokenCase{"broken/wrong-type-list.json", "broken/wrong-type-list.json",
                   "/objects/0/components/0/fields/weights/1", "expected a number, got string"},
        BrokenCase{"broken/float-out-of-range.json", "broken/float-out-of-range.json",
                   "/objects/0/components/0/fields/speed", "1e+308 is out of the range of a float"},
        BrokenCase{"broken/vector-out-of-range.json", "broken/vector-out-of-range.json",
                   "/objects/0/components/0/fields/v3/1", "-1e+308 is out of the range of a float"},
        BrokenCase{"broken/wrong-type-name.json", "broken/wrong-type-name.json", "/objects/0/name",
                   "expected a string, got number"},
        BrokenCase{"broken/nan-like.json", "broken/nan-like.json", "", "number overflow parsing '1e400'"},
        BrokenCase{"broken/zero-rotation.json", "broken/zero-rotation.json", "/objects/0/transform/rotation",
                   "cannot be zero"},
        BrokenCase{"broken/unknown-component.json", "broken/unknown-component.json",
                   "/objects/0/children/0/components/1/type", "unknown component type 'Rocket'"},
        BrokenCase{"broken/abstract-component.json", "broken/abstract-component.json", "/objects/0/components/0/type",
                   "abstract"},
        BrokenCase{"broken/unknown-field.json", "broken/unknown-field.json", "/objects/0/components/0/fields/sped",
                   "unknown field 'sped' of Probe"},
        BrokenCase{"broken/unknown-record-field.json", "broken/unknown-record-field.json",
                   "/objects/0/components/0/fields/route/1/pause", "unknown field 'pause' of Waypoint"},
        BrokenCase{"broken/dangling-ref.json", "broken/dangling-ref.json", "/objects/0/components/0/fields/target",
                   "dangling reference: no object or component has the id 'nobody'"},
        BrokenCase{"broken/ref-wrong-component.json", "broken/ref-wrong-component.json",
                   "/objects/1/components/0/fields/partner", "'Plain' has no component of type content_test::Probe"},
        BrokenCase{"broken/missing-template.json", "broken/missing-template.json", "/objects/1/template",
                   "missing template file 'templates/Nope.template.json'"},
        BrokenCase{"broken/template-cycle.json", "broken/cycle-b.json", "/root/children/0/template",
                   "template cycle: broken/cycle-a.json -> broken/cycle-b.json -> broken/cycle-a.json"},
        BrokenCase{"broken/template-self-reference.json", "broken/self-spawner.json", "/root/components/0/fields/spawn",
                   "template cycle: broken/self-spawner.json -> broken/self-spawner.json"},
        BrokenCase{"broken/not-an-object.json", "broken/not-an-object.json", "/objects/1",
                   "expected an object, got number"},
        BrokenCase{"broken/not-a-scene.json", "broken/not-a-scene.json", "", "expected a scene"},
        BrokenCase{"broken/bad-enum.json", "broken/bad-enum.json", "/objects/0/components/0/fields/mood",
                   "'Happy' is not a Mood (one of Calm, Angry, Sleepy)"},
        BrokenCase{"broken/bad-layer.json", "broken/bad-layer.json", "/objects/0/layer", "unknown layer 'Nowhere'"},
        BrokenCase{"broken/bad-mask.json", "broken/bad-mask.json", "/objects/0/components/0/fields/mask/1",
                   "unknown layer 'Nowhere'"},
        BrokenCase{"broken/duplicate-id.json", "broken/duplicate-id.json", "/objects/1/id", "the id 'a' is used twice"},
        BrokenCase{"broken/path-escape.json", "broken/path-escape.json", "/objects/0/template",
                   "is not a path inside the content folder"},
        BrokenCase{"broken/bad-override.json", "broken/bad-override.json", "/objects/0/overrides/0/path",
                   "'Fan' has no child named 'Arm'"},
        BrokenCase{"broken/wrong-asset-type.json", "broken/waypoint.asset.json", "/type",
                   "expected a Tuning asset, this one is a Waypoint"},
        BrokenCase{"broken/no-such-file.json", "broken/no-such-file.json", "", "file not found"}));

// A template cycle is an error in every file that meets it, not only the first.
TEST_F(ContentTest, ABrokenTemplateIsReportedWhereverItIsUsed) {
  // The second round loads the same file through the same library, so the error must not vanish
  // once the template has already been met.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Scene& scene = world().CreateScene("broken");
    HierarchyLoad load = library().LoadScene("broken/template-cycle.json", scene);
    EXPECT_FALSE(load.ok);
    ASSERT_FALSE(load.errors.empty());
    // The last error is the scene's own, at the place where it uses the template; the cause inside
    // the cycle comes earlier in the list.
    EXPECT_EQ(load.errors.back().ToString(),
              "broken/template-cycle.json: /objects/0/template: the template 'broken/cycle-a.json' has errors");
  }
}

TEST_F(ContentTest, DeepNestingIsRefusedNotRecursedInto) {
  std::string deep = R"({"objects": [)";
  // Each round opens an object and an array, about 200,000 levels in all, and nothing is closed.
  // The single error must be about depth, so the reader has to give up before it reaches the
  // missing end.
  for (int i = 0; i < 100000; ++i) deep += R"({"children": [)";
  Scene& scene = world().CreateScene("deep");
  HierarchyLoad load = library().LoadSceneText(deep, "deep.json", scene);
  EXPECT_FALSE(load.ok);
  ASSERT_EQ(load.errors.size(), 1u);
  EXPECT_NE(load.errors[0].message.find("nested deeper than"), std::string::npos);

  // Within the JSON limit but past what objects may nest.
  std::string nested = R"({"objects": [)";
  // Sixty objects make 120 levels of JSON plus 2 for the outer object and its list. The brackets
  // balance, so this text parses and the limit on objects is what refuses it.
  for (int i = 0; i < 60; ++i) nested += R"({"children": [)";
  for (int i = 0; i < 60; ++i) nested += "]}";
  nested += "]}";
  HierarchyLoad tooDeep = library().LoadSceneText(nested, "nested.json", scene);
  EXPECT_FALSE(tooDeep.ok);
  ASSERT_FALSE(tooDeep.errors.empty());
  EXPECT_NE(tooDeep.errors[0].message.find("objects nested deeper than"), std::string::npos);
  // Both loads were given this scene, so this covers the two of them.
  EXPECT_TRUE(scene.GetRootGameObjects().empty());
}

}  // namespace

namespace {

// Content paths become keys: a path in normal form is its own key, any other is normalised
// or refused as before (nothing outside the content folder, nothing absolute).
TEST(ContentPathTest, PathsNormaliseToOneKeyOrAreRefused) {
  struct Case {
    const char* path;
    const char* key;  // null: refused
  };
  for (const Case& c : {
           // Empty and "." segments drop out, and ".." removes the segment before it: a/x/../b
           // becomes a/b. Refused are paths that climb above the start, as a/../../b does once a
           // is used up, and those with nothing left, such as "a/..". Dots inside a longer name
           // are ordinary characters, so "..." and "c..d" stay.
           Case{"templates/fans/Fan.template.json", "templates/fans/Fan.template.json"},
           Case{"a", "a"},
           Case{"a/.b/c..d/...", "a/.b/c..d/..."},
           Case{"a//b", "a/b"},
           Case{"a/./b", "a/b"},
           Case{"a/x/../b", "a/b"},
           Case{"./a", "a"},
           Case{"../a", nullptr},
           Case{"a/../../b", nullptr},
           Case{"a/..", nullptr},
           Case{".", nullptr},
           Case{"..", nullptr},
           Case{"a/", nullptr},
           Case{"/a", nullptr},
           Case{"a\\b", nullptr},
           Case{"c:a", nullptr},
           Case{"", nullptr},
       }) {
    std::optional<std::string> key = json_file::NormalizeContentPath(c.path);
    if (c.key) {
      // With value_or a wrongly refused path shows up as a readable mismatch, where dereferencing
      // the empty optional would be undefined.
      EXPECT_EQ(key.value_or("(refused)"), c.key) << c.path;
    } else {
      // The message is evaluated only when the check fails, and then key holds a value.
      EXPECT_FALSE(key) << c.path << " gave " << *key;
    }
  }
}

}  // namespace
