/*
 * Checks what Instantiate makes of a hierarchy: references between parts of the source are
 * redirected to the matching parts of the copy, while plain values and references that lead
 * outside carry over unchanged. The sources are the Fan prototype, loaded through the template
 * library, and live objects from the Level1 fixture scene. Probe fields show the copied data and
 * references, and the shared Lifecycle call log shows when things wake. Instantiate runs Awake and
 * OnEnable within the call, but Start waits for the next Step, so the timing checks depend on
 * where Step is called.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/scene/Instantiate.h"

using namespace engine;
using content_test::Lifecycle;
using content_test::Probe;

namespace {

class InstantiateTest : public ContentTest {
 protected:
  TemplateRef LoadFan() { return LoadTemplateFixture("templates/Fan.template.json"); }
  // Dereferences the result of Find unchecked, so the argument must have a child named Body, as
  // the fan prototype and its copies do.
  static GameObject* Body(GameObject* fan) { return &fan->transform().Find("Body")->gameObject(); }
};

TEST_F(InstantiateTest, EachCopyOfATemplatePointsInsideItself) {
  TemplateRef fan = LoadFan();
  ASSERT_TRUE(fan);
  GameObject* a = Instantiate(fan, Vector3(1, 0, 0), math::Identity());
  GameObject* b = Instantiate(fan, Vector3(-1, 0, 0), math::Euler(0, 90, 0));
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);

  for (GameObject* copy : {a, b}) {
    // Labels a failure with the copy's x: 1 for a, -1 for b.
    SCOPED_TRACE(copy->transform().position().x);
    auto* root = copy->GetComponent<Probe>();
    auto* body = Body(copy)->GetComponent<Probe>();
    ASSERT_TRUE(root && body);
    EXPECT_EQ(root->partner.Get(), body);
    EXPECT_EQ(root->anchor.Get(), &Body(copy)->transform());
    ASSERT_EQ(root->friends.size(), 2u);
    EXPECT_EQ(root->friends[0].Get(), body);
    // The second friend is the root's own Probe, so a reference back to the holder must be
    // redirected too.
    EXPECT_EQ(root->friends[1].Get(), root);
    ASSERT_EQ(root->route.size(), 1u);
    EXPECT_EQ(root->route[0].marker.Get(), Body(copy));  // inside records too
    EXPECT_EQ(body->target.Get(), copy);
    // Plain values and references to other templates are copied as they are.
    EXPECT_EQ(root->count, 1);
    EXPECT_FLOAT_EQ(body->speed, 1.5f);
    EXPECT_EQ(root->spawn.path, "templates/Coin.template.json");
    EXPECT_TRUE(root->spawn);
    EXPECT_EQ(copy->tag, "Fan");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(copy->name, "Fan(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->scene(), &world().activeScene());
    EXPECT_FALSE(library().IsPrototype(*copy));
  }
  EXPECT_EQ(a->transform().position(), Vector3(1, 0, 0));
  // A turn about y leaves heights alone, so Body stays 1 above a root placed at y 0.
  EXPECT_EQ(Body(b)->transform().position().y, 1);
  // A quarter turn about y swings forward from +z to +x; the tolerance absorbs the rounding of the
  // rotation.
  EXPECT_NEAR(b->transform().forward().x, 1, 1e-5);
  // The prototype still points at its own parts.
  EXPECT_EQ(fan.Get()->GetComponent<Probe>()->partner.Get(), Body(fan.Get())->GetComponent<Probe>());
}

TEST_F(InstantiateTest, PrototypesNeverTickAndCopiesStartOnTheirFirstFrame) {
  TemplateRef fan = LoadFan();
  Step(3);
  EXPECT_TRUE(Lifecycle::Calls().empty());
  EXPECT_FALSE(fan.Get()->activeInHierarchy());
  EXPECT_EQ(GameObject::FindWithTag("Fan"), nullptr);

  const uint64_t frame = world().clock().frameCount;
  GameObject* copy = Instantiate(fan);
  // FrameOf is compared as signed because it gives -1 for a call that was not logged, hence the
  // casts of the unsigned frame count.
  EXPECT_EQ(Lifecycle::FrameOf("Fan(Clone)", "Awake"), static_cast<long long>(frame));
  EXPECT_EQ(Lifecycle::FrameOf("Fan(Clone)", "OnEnable"), static_cast<long long>(frame));
  EXPECT_EQ(Lifecycle::FrameOf("Fan(Clone)", "Start"), -1);
  Step();
  EXPECT_EQ(Lifecycle::FrameOf("Fan(Clone)", "Start"), static_cast<long long>(frame + 1));
  EXPECT_EQ(copy->GetComponent<Lifecycle>()->updates, 1);
  EXPECT_EQ(Lifecycle::Count("Awake"), 1);  // only the copy woke
  EXPECT_EQ(GameObject::FindWithTag("Fan"), copy);
}

TEST_F(InstantiateTest, CopyingALiveObjectKeepsReferencesThatLeadOutside) {
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json");
  ASSERT_TRUE(load.ok);
  GameObject* level = load.roots[0].Get();
  GameObject* vip = &level->transform().Find("VIP")->gameObject();
  GameObject* fanA = &level->transform().Find("Fan A")->gameObject();
  auto* original = fanA->GetComponent<Probe>();
  original->count = 42;  // changed at run time: the copy takes the current value
  original->weights = {3, 4};

  GameObject* copy = Instantiate(fanA, &level->transform());
  ASSERT_NE(copy, nullptr);
  auto* probe = copy->GetComponent<Probe>();
  EXPECT_EQ(probe->target.Get(), vip);  // outside the copied hierarchy: kept
  // The partner lies inside the copied fan, so unlike the target above it is redirected.
  EXPECT_EQ(probe->partner.Get(), Body(copy)->GetComponent<Probe>());
  EXPECT_EQ(probe->count, 42);
  EXPECT_EQ(probe->weights, (std::vector<float>{3, 4}));
  EXPECT_FLOAT_EQ(Body(copy)->GetComponent<Probe>()->speed, 7);  // the instance's override
  EXPECT_EQ(copy->transform().parent(), &level->transform());
  // With a parent but no pose given, the copy keeps the source's local position and lands where
  // Fan A stands.
  EXPECT_EQ(copy->transform().localPosition(), fanA->transform().localPosition());
  EXPECT_EQ(copy->scene(), level->scene());

  // A copy of the level itself: everything the level points at is inside it.
  GameObject* levelCopy = Instantiate(level);
  auto* levelProbe = levelCopy->GetComponent<Probe>();
  // VIP is now part of what is copied, so the same kind of reference that was kept above must lead
  // to VIP's counterpart, directly under the new root.
  EXPECT_EQ(levelProbe->target->transform().parent(), &levelCopy->transform());
  EXPECT_NE(levelProbe->target.Get(), vip);
  // This friend is the Probe on Fan A's Body, two levels below the level, hence the grandparent.
  EXPECT_EQ(levelProbe->friends[1]->gameObject().transform().parent()->parent(), &levelCopy->transform());
  // Inactive children stay inactive and asleep.
  Transform* hidden = levelCopy->transform().Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject().activeSelf());
}

TEST_F(InstantiateTest, CopyingAComponentGivesTheCopysComponent) {
  TemplateRef fan = LoadFan();
  auto* bodyProbe = Body(fan.Get())->GetComponent<Probe>();
  // Passing a component copies the object that carries it, here Body without the fan above it, and
  // returns the matching component of the copy.
  Probe* copied = Instantiate(bodyProbe, Vector3(0, 2, 0), math::Identity());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, bodyProbe);
  EXPECT_EQ(copied->gameObject().name, "Body(Clone)");
  EXPECT_EQ(copied->transform().position(), Vector3(0, 2, 0));
  // The source is inactive as part of a prototype; the copy must not inherit that.
  EXPECT_TRUE(copied->isActiveAndEnabled());
}

TEST_F(InstantiateTest, NothingToCopyGivesNullAndALogLine) {
  LogCapture log;
  EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
  // The reference is made from a path alone and was never loaded, so it holds no prototype to
  // copy, and the error names the path instead.
  EXPECT_EQ(Instantiate(TemplateRef("templates/Fan.template.json")), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("templates/Fan.template.json"));
}

TEST_F(InstantiateTest, PrototypesAreLoadedOnceAndSharedAcrossFiles) {
  TemplateRef first = LoadFan();
  HierarchyLoad load = LoadFixture("scenes/Level1.scene.json");
  ASSERT_TRUE(load.ok);
  // The scene's own reference to the fan resolves to the prototype already loaded by path.
  EXPECT_EQ(load.roots[0]->GetComponent<Probe>()->spawn.Get(), first.Get());
  int prototypes = 0;
  for (Transform* t : library().PrototypeHolder().children()) prototypes += t != nullptr;
  EXPECT_EQ(prototypes, 2);  // Fan and Coin, whatever the number of references
}

}  // namespace
