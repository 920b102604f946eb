/*
 * Checks the parts of the engine that the frame loop and scene objects rest on: transform
 * hierarchies, Euler angles, seeded random numbers, fixed steps and frame hooks. The transform
 * tests alternate writes and reads, because a pose read after an ancestor moved must reflect that
 * move. The hook tests record calls in a vector and compare the order after stepping, including
 * hooks added or removed while a pass is running.
 */
#include <glm/gtc/epsilon.hpp>

#include "support/EngineTest.h"

using namespace engine;

namespace {

// Compares each component within eps, since composed rotations and scales leave small rounding
// errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << math::ToString(a) << " vs " << math::ToString(b);
}

TEST_F(EngineTest, WorldPoseComposesThroughTheHierarchy) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setRotation(math::Euler(0, 90, 0));
  parent->transform().setLocalScale({2, 2, 2});
  child->transform().SetParent(&parent->transform(), false);
  child->transform().setLocalPosition({0, 0, 1});
  // Yaw 90 turns forward (+z) to the right (+x); the parent's scale doubles the offset.
  ExpectNear(child->transform().position(), {12, 0, 0});
  // A direction takes the parent's rotation but not its scale, so it stays at length 1.
  ExpectNear(child->transform().forward(), {1, 0, 0});
  // The inverse path: the offset from the parent is (0, 0, -4), undoing the yaw turns it into (4,
  // 0, 0), and dividing by the scale of 2 gives the local (2, 0, 0).
  child->transform().setPosition({10, 0, -4});
  ExpectNear(child->transform().localPosition(), {2, 0, 0});
}

TEST_F(EngineTest, MovingAnAncestorAgainReachesEverythingBelowIt) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid");
  auto* leaf = GameObject::Create("leaf");
  mid->transform().SetParent(&root->transform(), false);
  leaf->transform().SetParent(&mid->transform(), false);
  leaf->transform().setLocalPosition({0, 0, 1});
  root->transform().setPosition({1, 0, 0});
  root->transform().setPosition({2, 0, 0});  // marked twice, never read in between
  ExpectNear(leaf->transform().position(), {2, 0, 1});
  mid->transform().setLocalPosition({0, 3, 0});
  ExpectNear(leaf->transform().position(), {2, 3, 1});

  // A transform whose change was taken in hears of the next one above it.
  root->transform().setPosition({4, 0, 0});
  // The flag has to be cleared after one move and raised again by the next, even though the leaf's
  // position is not read in between.
  leaf->transform().ClearChanged();
  EXPECT_FALSE(leaf->transform().hasChanged());
  root->transform().setPosition({5, 0, 0});
  EXPECT_TRUE(leaf->transform().hasChanged());

  // A read transform put under a marked one follows its new parent's moves.
  auto* late = GameObject::Create("late");
  late->transform().setPosition({0, 0, 7});
  ExpectNear(late->transform().position(), {0, 0, 7});
  root->transform().setPosition({6, 0, 0});
  // The mid transform has not been read since root moved to 6. If marking stopped at transforms
  // already marked, the move to 8 would miss this new child unless attaching it marked it too. Its
  // local (0, 0, 7) is kept, giving (8, 3, 7).
  late->transform().SetParent(&mid->transform(), false);
  root->transform().setPosition({8, 0, 0});
  ExpectNear(late->transform().position(), {8, 3, 7});
  ExpectNear(leaf->transform().position(), {8, 3, 1});
}

TEST_F(EngineTest, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
  auto* parent = GameObject::Create("parent");
  parent->transform().setPosition({0, 5, 0});
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->transform().setPosition({1, 1, 1});
  b->transform().setPosition({1, 1, 1});
  // Keeping the world pose means a's local position becomes (1, -4, 1); b keeps (1, 1, 1) as its
  // local position and so rises by the parent's 5.
  a->transform().SetParent(&parent->transform(), true);
  b->transform().SetParent(&parent->transform(), false);
  ExpectNear(a->transform().position(), {1, 1, 1});
  ExpectNear(b->transform().position(), {1, 6, 1});
  LogCapture log;
  // The new parent is already a child of this transform. The call must log one error and leave the
  // hierarchy as it was.
  parent->transform().SetParent(&a->transform());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a cycle is refused";
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(EngineTest, LookAtPointsForwardAtTheTarget) {
  auto* go = GameObject::Create("a");
  go->transform().setPosition({1, 0, 1});
  go->transform().LookAt(Vector3{4, 0, 5});
  // The target lies (3, 0, 4) away, a length of 5, so forward is (0.6, 0, 0.8). The direction is
  // level, which leaves up unchanged.
  ExpectNear(go->transform().forward(), glm::normalize(Vector3{3, 0, 4}));
  ExpectNear(go->transform().up(), {0, 1, 0});
}

TEST(MathTest, EulerAnglesRoundTrip) {
  // The angles come back in the 0 to 360 form, so 350 must not return as -10. The rebuilt rotation
  // is also compared by where it turns forward.
  for (Vector3 e : {Vector3{0, 0, 0}, Vector3{30, 45, 60}, Vector3{350, 10, 0}, Vector3{0, 270, 15}}) {
    Vector3 back = math::EulerAngles(math::Euler(e));
    ExpectNear(math::Euler(back) * math::Forward, math::Euler(e) * math::Forward);
    ExpectNear(back, e, 1e-2f);
  }
  EXPECT_EQ(math::ToString(Vector3{1, 2.5f, -3}), "(1.00, 2.50, -3.00)");
}

TEST_F(EngineTest, RandomIsSeededAndKeepsItsRanges) {
  Random::InitState(42);
  std::vector<int> first;
  first.reserve(100);
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 3));
  // Seeding again with the same number must replay the same 100 draws.
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 3), first[i]);
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 2) << "max is exclusive";
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  bool sawTop = false;
  for (int i = 0; i < 20000 && !sawTop; ++i) sawTop = Random::Range(0.0f, 1.0f) == 1.0f;
  // Floats may reach either bound, unlike the integer form with its exclusive maximum.
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(0.2f, 0.4f);
    EXPECT_GE(v, 0.2f);
    EXPECT_LE(v, 0.4f);
  }
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeWithAPerFrameCap) {
  struct Counter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  Step();  // Start
  // Drops whatever the first frame counted, so the totals below cover just the frames stepped
  // after it.
  c->steps = 0;
  Step(60);
  EXPECT_EQ(c->steps, 60);
  Time::setTimeScale(0.5f);
  c->steps = 0;
  Step(60);
  // 60 frames of 1/60 s at half scale make half a second of game time, hence 30 steps.
  EXPECT_EQ(c->steps, 30);
  // Back to normal scale first, so that the 5 s frame would be worth 300 steps without the cap of
  // 20.
  Time::setTimeScale(1);
  c->steps = 0;
  driver().setDt(5.0f);  // a long hitch: capped, not 300 steps
  Step();
  EXPECT_EQ(c->steps, 20);
}

}  // namespace

namespace {

TEST_F(EngineTest, HooksMayAddAndRemoveHooksDuringTheirOwnPass) {
  std::vector<std::string> calls;
  int second = 0;
  // The hook captures second by reference because that id is not known until the AddHook below
  // returns. It also uses its captures after the list has grown, so a running hook must survive
  // that growth, and c must still get its turn.
  world().AddHook(FrameHook::Tweens, [&] {
    calls.push_back("a");
    world().RemoveHook(second);                                              // the next one in this pass does not run
    for (int i = 0; i < 64; ++i) world().AddHook(FrameHook::Tweens, [] {});  // grows the list under us
    calls.push_back("a done");
  });
  second = world().AddHook(FrameHook::Tweens, [&] { calls.push_back("b"); });
  world().AddHook(FrameHook::Tweens, [&] { calls.push_back("c"); });
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a done", "c"}));
}

}  // namespace

namespace {

TEST_F(EngineTest, HooksRunByTheirFixedPlaceNotByTheOrderTheyWereAdded) {
  std::vector<std::string> calls;
  // Captures the name by value; it points to a string literal, so it stays valid after record
  // returns.
  auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
  int removed = world().AddHook(FrameHook::Render, record("render, removed"));
  world().AddHook(FrameHook::SocialSdkInit, record("social"));
  world().AddHook(FrameHook::SceneOperations, record("scene 1"));
  world().AddHook(FrameHook::WebRequests, record("web"));
  world().AddHook(FrameHook::SceneOperations, record("scene 2"));
  world().AddHook(FrameHook::PointerRouting, record("pointer"));
  world().AddHook(FrameHook::DebugLineExpiry, record("lines"));
  world().RemoveHook(removed);
  Step();
  // Hooks sharing a place keep the order they were added in, as the two scene entries show.
  EXPECT_EQ(calls, (std::vector<std::string>{"lines", "pointer", "scene 1", "scene 2", "web", "social"}));
  EXPECT_EQ(world().HookOrder(),
            (std::vector<FrameHook>{FrameHook::DebugLineExpiry, FrameHook::PointerRouting, FrameHook::SceneOperations,
                                    FrameHook::SceneOperations, FrameHook::WebRequests, FrameHook::SocialSdkInit}));
}

TEST_F(EngineTest, AHookAddedEarlierInTheFrameRunsInThatFrameAndOneAddedDuringItsPhaseFromTheNext) {
  struct Adder : Behaviour {
    std::vector<std::string>* calls = nullptr;
    void Update() override {
      // Acts in frame 2 alone, so the web hook is added once. Update comes before the hooks'
      // phase, which lets that hook run in the same frame.
      if (Time::frameCount() != 2) return;
      World& w = World::Current();
      w.AddHook(FrameHook::WebRequests, [this, &w] {
        calls->push_back("web");
        // Earlier in this same phase: its first pass is the next frame's.
        if (calls->size() == 1) w.AddHook(FrameHook::SceneOperations, [this] { calls->push_back("scene"); });
      });
    }
  };
  std::vector<std::string> calls;
  GameObject::Create("adder")->AddComponent<Adder>()->calls = &calls;
  Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"web"}));
  Step();
  // Frame 3 runs the scene hook first, since its place comes before the web requests. By then
  // calls holds more than one entry, so the web hook does not add another.
  EXPECT_EQ(calls, (std::vector<std::string>{"web", "scene", "web"}));
}

}  // namespace
