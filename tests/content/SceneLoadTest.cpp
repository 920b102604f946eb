/*
 * Checks what the content library builds from scene JSON: objects, fields, references, template
 * instances with their overrides, and the frames in which objects wake. Most tests load the Level1
 * fixture, while the value-form tests assemble a one-object scene around a single field. One test
 * goes the other way, dumping a loaded hierarchy to JSON, loading that dump and comparing the two
 * dumps after renaming their ids. The last test deletes scene files to tell a load from the
 * library's kept copy apart from a fresh read.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/assets/HierarchyDump.h"
#include "engine/assets/TypeRegistry.h"

#include <map>

using namespace engine;
using content_test::Lifecycle;
using content_test::Mood;
using content_test::Probe;

namespace {

// q and -q are the same rotation, so the sign of the dot product is dropped. Both arguments must
// be unit length: the dot is then the cosine of half the angle between them, and this limit allows
// about 0.16 degrees.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }

// Gives null for a null parent as well as for a missing child, so a test can assert on the result.
GameObject* Child(GameObject* parent, const char* name) {
  Transform* t = parent ? parent->transform().Find(name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

class SceneLoadTest : public ContentTest {};

TEST_F(SceneLoadTest, BuildsObjectsWithTheirFieldsAndReferences) {
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json");
  ASSERT_TRUE(load.ok);
  ASSERT_EQ(load.roots.size(), 1u);
  GameObject* level = load.roots[0].Get();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name, "Level1");
  EXPECT_EQ(level->layer, 9);
  EXPECT_TRUE(level->activeInHierarchy());

  GameObject* vip = Child(level, "VIP");
  GameObject* finish = Child(level, "Finish");
  GameObject* fanA = Child(level, "Fan A");
  ASSERT_TRUE(vip && finish && fanA);
  EXPECT_EQ(finish->tag, "Finish");
  EXPECT_EQ(finish->transform().localScale(), Vector3(2, 1, 2));
  EXPECT_EQ(vip->transform().position(), Vector3(0, 0, 2));

  auto* p = level->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "first");
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_EQ(p->v3, Vector3(1, 2, 3));
  EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
  EXPECT_TRUE(SameRotation(p->turn, math::Euler(0, 90, 0)));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // 128 / 255 is about 0.50196; the tolerance is tight enough to tell it from a plain 0.5.
  EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(p->tint.b, 0);
  EXPECT_EQ(p->mood, Mood::Angry);
  // Bits 8 and 0 together, 256 + 1 = 257.
  EXPECT_EQ(p->mask.value, (1 << 8) | 1);
  EXPECT_EQ(p->target.Get(), vip);
  EXPECT_EQ(p->anchor.Get(), &finish->transform());
  EXPECT_EQ(p->partner.Get(), vip->GetComponent<Probe>());
  EXPECT_EQ(p->any.Get(), vip->GetComponent<Lifecycle>());
  ASSERT_EQ(p->friends.size(), 2u);
  EXPECT_EQ(p->friends[0].Get(), vip->GetComponent<Probe>());
  // A scene reference can reach inside a template instance: Body is a part of Fan A.
  EXPECT_EQ(p->friends[1].Get(), Child(fanA, "Body")->GetComponent<Probe>());
  EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1, 2}));
  ASSERT_EQ(p->route.size(), 1u);
  EXPECT_EQ(p->route[0].point, Vector3(0, 0, 10));
  EXPECT_EQ(p->route[0].marker.Get(), finish);
  EXPECT_EQ(p->home.point, Vector3(1, 1, 1));

  // Template and data asset fields load the file once and share it.
  ASSERT_TRUE(p->spawn);
  EXPECT_EQ(p->spawn.path, "templates/Fan.template.json");
  EXPECT_TRUE(library().IsPrototype(*p->spawn.Get()));
  ASSERT_TRUE(p->tuning);
  EXPECT_FLOAT_EQ(p->tuning->speed, 4);
  EXPECT_EQ(p->tuning->hp, 3);
  EXPECT_EQ(p->tuning->mask.value, 256);
  ASSERT_EQ(p->tuning->variants.size(), 2u);
  // The template named by the data asset and the one named by the scene field are one prototype,
  // so the pointers match.
  EXPECT_EQ(p->tuning->variants[1].Get(), p->spawn.Get());
  EXPECT_EQ(p->tuning->single.Get(), p->tuning->variants[0].Get());

  // "enabled" comes with every behaviour.
  EXPECT_FALSE(vip->GetComponent<Probe>()->enabled());
  EXPECT_TRUE(vip->GetComponent<Lifecycle>()->enabled());
}

TEST_F(SceneLoadTest, TemplateInstancesTakeOverridesAndPointInsideThemselves) {
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json");
  ASSERT_TRUE(load.ok);
  GameObject* level = load.roots[0].Get();
  GameObject* vip = Child(level, "VIP");
  GameObject* fanA = Child(level, "Fan A");
  GameObject* fanB = Child(level, "Fan");
  ASSERT_TRUE(fanA && fanB);

  EXPECT_EQ(fanA->transform().localPosition(), Vector3(3, 0, 10));
  EXPECT_EQ(fanA->tag, "Untagged");  // overridden
  EXPECT_EQ(fanB->tag, "Fan");
  EXPECT_EQ(fanB->layer, 9);
  auto* bodyA = Child(fanA, "Body")->GetComponent<Probe>();
  auto* bodyB = Child(fanB, "Body")->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(bodyA->speed, 7);
  // Both fans come from one template; the speed of 7 set for Fan A must not leak into its sibling.
  EXPECT_FLOAT_EQ(bodyB->speed, 1.5f);
  EXPECT_EQ(fanA->GetComponent<Probe>()->target.Get(), vip);
  EXPECT_FALSE(fanB->GetComponent<Probe>()->target);
  // References authored inside the template point inside each instance.
  EXPECT_EQ(fanB->GetComponent<Probe>()->partner.Get(), bodyB);
  EXPECT_EQ(bodyB->target.Get(), fanB);
  EXPECT_EQ(bodyA->target.Get(), fanA);
}

TEST_F(SceneLoadTest, ObjectsWakeDuringTheLoadAndStartOnTheirFirstFrame) {
  // Moves the clock on first, so the frame recorded below is not the one the world began with.
  Step();
  const uint64_t loadFrame = world().clock().frameCount;
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json");
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(Lifecycle::FrameOf("Level1", "Awake"), static_cast<long long>(loadFrame));
  EXPECT_EQ(Lifecycle::FrameOf("Level1", "OnEnable"), static_cast<long long>(loadFrame));
  EXPECT_EQ(Lifecycle::FrameOf("Level1", "Start"), -1);
  // Inactive objects do not wake.
  EXPECT_EQ(Lifecycle::FrameOf("Hidden", "Awake"), -1);
  Step();
  EXPECT_EQ(Lifecycle::FrameOf("Level1", "Start"), static_cast<long long>(loadFrame + 1));
  EXPECT_EQ(Lifecycle::FrameOf("Fan A", "Start"), static_cast<long long>(loadFrame + 1));
  EXPECT_EQ(Lifecycle::FrameOf("Hidden", "Start"), -1);
}

TEST_F(SceneLoadTest, WithoutActivationNothingWakes) {
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json", false);
  ASSERT_TRUE(load.ok);
  Step(2);
  EXPECT_TRUE(Lifecycle::Calls().empty());
  EXPECT_FALSE(load.roots[0]->activeInHierarchy());
  // Waking happens inside Activate, with no Step before the count below.
  load.Activate();
  EXPECT_EQ(Lifecycle::Count("Awake"), 4);  // Level1, VIP and the two fans; not Hidden
}

// Equal up to float rounding (rotations are normalised again on the way in).
void ExpectJsonNear(const Json& a, const Json& b, const std::string& where = "") {
  // Integers and floats both count as numbers, so 4 and 4.0 compare equal here.
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-5) << where;
  } else if (a.is_object() && b.is_object()) {
    // Equal sizes plus every key of a found in b make the key sets equal. A failed ASSERT leaves
    // only this call; the callers go on with the remaining siblings.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << where << "/" << it.key();
      ExpectJsonNear(it.value(), b[it.key()], where + "/" + it.key());
    }
  } else if (a.is_array() && b.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    // The path grows as the walk descends, such as /components/0/type, and is printed with a
    // failure.
    for (size_t i = 0; i < a.size(); ++i) ExpectJsonNear(a[i], b[i], where + "/" + std::to_string(i));
  } else {
    // Strings, booleans, nulls and values of different kinds must match exactly.
    EXPECT_EQ(a, b) << where;
  }
}

// Several ways to write one value read the same.
struct EquivalentForms {
  const char* field;
  const char* a;
  const char* b;
};

class ValueFormTest : public ContentTest, public ::testing::WithParamInterface<EquivalentForms> {};

TEST_P(ValueFormTest, ReadsTheSameValue) {
  auto read = [&](const char* value) {
    // The value is spliced in as raw JSON, so a string parameter has to bring its own quotes. For
    // count and 4.0 the text ends in "fields": {"count": 4.0}}]}]}.
    std::string text = std::string(R"({"objects": [{"components": [{"type": "Probe", "fields": {")") +
                       GetParam().field + "\": " + value + "}}]}]}";
    Scene& scene = world().CreateScene("forms");
    HierarchyLoad load = library().LoadSceneText(text, "forms.json", scene);
    for (const auto& e : load.errors) ADD_FAILURE() << e.ToString();
    // The component is used after `load` has gone out of scope; this works because its scene stays
    // loaded.
    return load.ok ? load.roots[0]->GetComponent<Probe>() : nullptr;
  };
  Probe* a = read(GetParam().a);
  Probe* b = read(GetParam().b);
  ASSERT_TRUE(a && b);
  WriteContext ctx(content_test::Registry());
  const FieldInfo* field = content_test::Registry().FindComponent("Probe")->FindField(GetParam().field);
  // Writing both values through the field's own description lets one comparison serve every field
  // type in the list.
  Json ja = field->Write(a, ctx), jb = field->Write(b, ctx);
  // Equal rotations may be written with opposite signs, so quaternions are compared as rotations.
  // The member is fixed to `turn`, so another quaternion field in the list would need its own
  // case.
  if (field->kind() == FieldKind::Quaternion)
    EXPECT_TRUE(SameRotation(a->turn, b->turn)) << ja << " vs " << jb;
  else
    ExpectJsonNear(ja, jb);
}

// The numbers behind the pairs: 90 degrees about x has sine and cosine of 45 degrees, 0.7071, as x
// and w; a w of 2 normalises to the identity; hex 33, 66, 99 and 80 are 51, 102, 153 and 128 over
// 255, giving 0.2, 0.4, 0.6 and 0.50196; layer 9 is bit 512, and 768 is 512 + 256.
INSTANTIATE_TEST_SUITE_P(Forms, ValueFormTest,
                         ::testing::Values(EquivalentForms{"turn", "[90, 0, 0]", "[0.70710678, 0, 0, 0.70710678]"},
                                           EquivalentForms{"turn", "[0, 0, 0]", R"({"x": 0, "y": 0, "z": 0, "w": 2})"},
                                           EquivalentForms{"tint", R"("#336699")", "[0.2, 0.4, 0.6]"},
                                           EquivalentForms{"tint", R"("#33669980")", "[0.2, 0.4, 0.6, 0.5019608]"},
                                           EquivalentForms{"mask", R"(["Actors", "Destructable"])", "768"},
                                           EquivalentForms{"mask", R"("Actors")", "[9]"},
                                           EquivalentForms{"v3", R"({"z": 3, "x": 1, "y": 2})", "[1, 2, 3]"},
                                           EquivalentForms{"count", "4.0", "4"}));

// Renames the instance ids of a dump by their order of first appearance, so two dumps compare.
void CanonicalIds(Json& j, std::map<std::string, std::string>& names) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Objects' ids and the references to them share one map, so a reference gets the same new
      // name as its object, whichever is met first.
      if ((it.key() == "id" || it.key() == "ref") && it.value().is_string()) {
        std::string& id = it.value().get_ref<std::string&>();
        std::string name = std::to_string(names.size());
        name.insert(name.begin(), '#');
        // The candidate name is the map's size before insertion, and emplace leaves an existing
        // entry alone. The first id becomes #0 and the next new one #1; meeting the first again
        // yields #0. Assigning through the reference then rewrites the JSON in place.
        auto found = names.emplace(id, name);
        id = found.first->second;
      } else {
        CanonicalIds(it.value(), names);
      }
    }
  } else if (j.is_array()) {
    for (auto& e : j) CanonicalIds(e, names);
  }
}

TEST_F(SceneLoadTest, ADumpReadsBackAsTheSameHierarchy) {
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json");
  ASSERT_TRUE(load.ok);
  Json first = DumpHierarchy(*load.roots[0], content_test::Registry());

  Scene& scene = world().CreateScene("copy");
  // The dump describes one object, so it is wrapped in an "objects" array to form a scene.
  HierarchyLoad again = library().LoadSceneJson(Json{{"objects", Json::array({first})}}, "dump.json", scene);
  for (const auto& e : again.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(again.ok);
  Json second = DumpHierarchy(*again.roots[0], content_test::Registry());

  // One map per dump: each must number from #0, or the second dump's ids would carry on from the
  // first's and never match.
  std::map<std::string, std::string> a, b;
  CanonicalIds(first, a);
  CanonicalIds(second, b);
  ExpectJsonNear(first, second);
  // The copy's references are its own, not the first load's.
  EXPECT_EQ(again.roots[0]->GetComponent<Probe>()->target->transform().parent(), &again.roots[0]->transform());
}

}  // namespace

namespace {

// A level played again is built from the parsed file kept from its last load, not read
// again; the library keeps the last two scene files and forgets them with its root.
TEST_F(ContentTest, TheLastScenesReadAreKeptParsedAndForgottenWithTheRoot) {
  // The test deletes scene files, so it works on a temporary copy of the fixtures.
  TempDir copy;
  std::filesystem::copy(FixturesDir(), copy.path(), std::filesystem::copy_options::recursive);
  library().SetRoot(copy.path());
  // Loads a scene, unloads it again and returns the number of its sources, or -1 when the load
  // fails. With the scene gone, only what the library keeps can help the next load.
  auto objects = [&](const std::string& path) {
    Scene& scene = world().CreateScene(path);
    HierarchyLoad load = library().LoadScene(path, scene);
    int n = load.ok ? static_cast<int>(load.sources.size()) : -1;
    world().UnloadScene(scene);
    return n;
  };
  const std::string level = "scenes/Level1.scene.json";
  int first = objects(level);
  ASSERT_GT(first, 0);
  // With the file deleted, a further successful load can only come from the kept copy.
  std::filesystem::remove(copy.path() / level);
  EXPECT_EQ(objects(level), first) << "built again from what was kept";
  EXPECT_GT(objects("scenes/Level2.scene.json"), 0);
  EXPECT_EQ(objects(level), first) << "still one of the last two";
  // Makes Level1 the one used longest ago, so Main pushes it out whether the library goes by last
  // use or by first load.
  EXPECT_GT(objects("scenes/Level2.scene.json"), 0);
  EXPECT_GT(objects("scenes/Main.scene.json"), 0);
  EXPECT_EQ(objects(level), -1) << "no longer kept: read again, and the file is gone";
  // The failed read of Level1 must not have cost Main its place.
  EXPECT_GT(objects("scenes/Main.scene.json"), 0);
  std::filesystem::remove(copy.path() / "scenes/Main.scene.json");
  // The path is the same as before, so the call itself has to drop what was kept, even without a
  // change of folder.
  library().SetRoot(copy.path());
  EXPECT_EQ(objects("scenes/Main.scene.json"), -1) << "a new root reads its files anew";
}

}  // namespace
