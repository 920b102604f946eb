// Trigger-begin contacts: who hears them, once per new overlap, and safety when
// colliders or objects go away in the middle of a contact.
#include <algorithm>

#include "physics/PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

// The kind decides what Make builds: every kind gets a box collider, the Trigger kinds make that
// box a trigger, and just the Kinematic and Dynamic ones get a Rigidbody. The two Static kinds
// have no body at all.
enum class Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, DynamicTrigger };

// One row of the pair table. The count holds for both sides alike, and 0 marks a pair that must
// stay silent.
struct PairCase {
  const char* name;
  Kind mover;   // travels along x through the other one
  Kind target;  // stands at the origin
  int events;   // OnTriggerEnter calls on each side per pass
};

// The tests find the log through GetComponent<TriggerLog>, so each object made here carries one,
// whatever its kind.
GameObject* Make(const char* name, Kind kind, Vector3 position) {
  GameObject* go = Spawn(name, position);
  bool trigger = kind == Kind::StaticTrigger || kind == Kind::KinematicTrigger || kind == Kind::DynamicTrigger;
  AddBox(go, {1, 1, 1}, trigger);
  if (kind == Kind::Kinematic || kind == Kind::KinematicTrigger) AddBody(go, true);
  if (kind == Kind::Dynamic || kind == Kind::DynamicTrigger) AddBody(go, false, false);
  go->AddComponent<TriggerLog>();
  return go;
}

class TriggerPairTest : public EngineTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  // Moves the mover from x = -3 to x = +3 (or back): by transform, or by velocity for dynamic bodies.
  void Pass(GameObject* mover, Kind kind, float direction) {
    // A static mover has no body, so rb may only be used under the dynamic check below.
    auto* rb = mover->GetComponent<Rigidbody>();
    bool dynamic = kind == Kind::Dynamic || kind == Kind::DynamicTrigger;
    // Set once, before the loop. At 6 units a second, 60 steps of 1/60 s would cover 6 units, the
    // same way as the 60 moves of 0.1 for the other kinds.
    if (dynamic) rb->setVelocity({6 * direction, 0, 0});
    for (int frame = 0; frame < 60; ++frame) {
      // Moved before the step, so that the step already sees the new place. The small moves make
      // sure the mover is seen inside the target: the unit boxes overlap while the centres are
      // less than 1 apart, about 20 of the 60 frames.
      if (!dynamic) mover->transform().setPosition(mover->transform().position() + Vector3(0.1f * direction, 0, 0));
      Step();
    }
    // Stops the body beyond the target, so it rests there until a next pass gives it a velocity
    // the other way.
    if (dynamic) rb->setVelocity({0, 0, 0});
  }
};

TEST_P(TriggerPairTest, EachSideHearsOncePerPassAndNothingWhileApart) {
  const PairCase& c = GetParam();
  GameObject* target = Make("target", c.target, {0, 0, 0});
  GameObject* mover = Make("mover", c.mover, {-3, 0, 0});
  auto* targetLog = target->GetComponent<TriggerLog>();
  auto* moverLog = mover->GetComponent<TriggerLog>();
  // The facing sides are 2 units apart here (-2.5 and -0.5), so a call in these steps would be a
  // false one.
  Step(5);
  EXPECT_TRUE(targetLog->entered.empty());

  Pass(mover, c.mover, +1);
  EXPECT_EQ(targetLog->entered.size(), static_cast<size_t>(c.events));
  EXPECT_EQ(moverLog->entered.size(), static_cast<size_t>(c.events));
  Pass(mover, c.mover, -1);  // leave and come back through: one more each
  // The round brackets pick the constructor of count and value: with one event per pass this is
  // {"mover", "mover"}, with none an empty list. Names are compared as well as counts, so each
  // side must have been told of the other and not of itself.
  EXPECT_EQ(targetLog->entered, std::vector<std::string>(static_cast<size_t>(2 * c.events), "mover"));
  EXPECT_EQ(moverLog->entered, std::vector<std::string>(static_cast<size_t>(2 * c.events), "target"));
}

// The rows pin down the rule: a pair reports when at least one side is a trigger and at least one
// side has a body. The two rows with 0 each lack one of these. The names become parts of the test
// names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"KinematicIntoStaticTrigger", Kind::Kinematic, Kind::StaticTrigger, 1},
                      PairCase{"KinematicTriggerIntoStatic", Kind::KinematicTrigger, Kind::Static, 1},
                      PairCase{"KinematicTriggerIntoKinematic", Kind::KinematicTrigger, Kind::Kinematic, 1},
                      PairCase{"KinematicIntoKinematicTrigger", Kind::Kinematic, Kind::KinematicTrigger, 1},
                      PairCase{"DynamicIntoStaticTrigger", Kind::Dynamic, Kind::StaticTrigger, 1},
                      PairCase{"DynamicTriggerIntoStatic", Kind::DynamicTrigger, Kind::Static, 1},
                      PairCase{"TriggerIntoTrigger", Kind::KinematicTrigger, Kind::StaticTrigger, 1},
                      PairCase{"StaticTriggerIntoStaticHasNoBody", Kind::StaticTrigger, Kind::Static, 0},
                      PairCase{"SolidsWithoutTriggerReportNothing", Kind::Kinematic, Kind::Static, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class TriggerEnterTest : public EngineTest {};

TEST_F(TriggerEnterTest, StayingInsideGivesNoFurtherCall) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  // Boxes from -0.5 to 0.5 and from 0 to 1 overlap from the first step on, so the one call comes
  // at the start and the steps after it must add none.
  GameObject* visitor = Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
  Step(30);
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 1u);
  EXPECT_EQ(visitor->GetComponent<TriggerLog>()->entered.size(), 1u);
}

TEST_F(TriggerEnterTest, ReachesTheBodysObjectAndTheChildThatCarriesTheCollider) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  GameObject* root = Spawn("root", {3, 0, 0});
  AddBody(root, true);
  auto* rootLog = root->AddComponent<TriggerLog>();
  // The position is relative to the root: the hand is at x = 1, and its surface at 0.7 is still
  // 0.2 short of the zone's face at 0.5.
  GameObject* hand = Spawn("hand", {-2, 0, 0}, &root->transform());
  AddSphere(hand, 0.3f);
  auto* handLog = hand->AddComponent<TriggerLog>();
  Step(3);
  EXPECT_TRUE(handLog->entered.empty());
  root->transform().setPosition({2, 0, 0});  // the hand reaches the zone
  Step();
  EXPECT_EQ(handLog->entered, std::vector<std::string>{"zone"});
  // The root has the body but no collider of its own; it hears because the collider that touched
  // belongs to its body.
  EXPECT_EQ(rootLog->entered, std::vector<std::string>{"zone"});
  // Two objects hear on the visitor's side, but the zone gets a single call, naming the object
  // that carries the collider and not the body's root.
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered, std::vector<std::string>{"hand"});
}

TEST_F(TriggerEnterTest, TheOtherColliderIsThePartOfACompoundBodyThatTouches) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  // Starting at z = 5 keeps both parts clear of the zone during the first step.
  GameObject* root = Spawn("root", {0, 0, 5});
  AddBody(root, true);
  GameObject* left = Spawn("left", {-3, 0, 0}, &root->transform());
  GameObject* right = Spawn("right", {3, 0, 0}, &root->transform());
  AddBox(left, {1, 1, 1});
  auto* rightBox = AddBox(right, {1, 1, 1});
  Step();
  // The parts now stand at x = -6 and x = 0, so just the right one can be the collider reported.
  root->transform().setPosition({-3, 0, 0});  // right part over the zone, left part far away
  Step();
  auto* log = zone->GetComponent<TriggerLog>();
  ASSERT_EQ(log->colliders.size(), 1u);
  EXPECT_EQ(log->colliders[0], rightBox);
}

TEST_F(TriggerEnterTest, OnlyEnabledBehavioursOfActiveObjectsHearIt) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  // A second log beside the one from Make. The expectations below tell them apart: GetComponent
  // must give the first, enabled one.
  auto* off = zone->AddComponent<TriggerLog>();
  off->setEnabled(false);
  Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
  Step();
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 1u);
  EXPECT_TRUE(off->entered.empty());
}

TEST_F(TriggerEnterTest, IgnoredLayerPairsNeverMeetUntilTheMatrixAllowsThemAgain) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  GameObject* visitor = Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
  zone->layer = 8;
  visitor->layer = 9;
  // Given as (9, 8) and read back both ways round, since the matrix must be symmetric. The pair
  // (8, 8) shows that a layer's other entries stay untouched.
  Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  Step(5);
  EXPECT_TRUE(zone->GetComponent<TriggerLog>()->entered.empty());
  // The false lifts the ban. Nobody moves afterwards, so the entry must come from the standing
  // overlap, once the pair is let through again.
  Physics::IgnoreLayerCollision(8, 9, false);
  Step(5);
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 1u);
}

TEST_F(TriggerEnterTest, ChangingAnObjectsLayerMidContactIsNoNewEntry) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  GameObject* visitor = Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
  Step(2);
  // The entry was already reported in the two steps before. If the new layers made the pair count
  // as new, the log would hold two entries.
  visitor->layer = 3;
  zone->layer = 4;
  Step(5);
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 1u);
}

// Reacts to its first trigger call with an action on the scene.
class OnEnter : public Behaviour {
 public:
  explicit OnEnter(std::function<void(Collider&)> action) : action_(std::move(action)) {}
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    // The exchange empties the member before the action runs, so a further call finds nothing to
    // do. The running function is then a temporary that lasts to the end of the statement: the
    // action may destroy this behaviour without freeing the code it is running in. For the same
    // reason no member may be touched after this line.
    if (action_) std::exchange(action_, nullptr)(other);
  }
  int calls = 0;

 private:
  // Empty after the first call.
  std::function<void(Collider&)> action_;
};

// The zone is made first, so its side of the pair hears first.
TEST_F(TriggerEnterTest, DisablingTheOtherColliderInTheCallbackStopsItsSideAndReenablingEntersAgain) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  GameObject* visitor = Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
  auto* visitorCollider = visitor->GetComponent<BoxCollider>();
  // Runs during the zone's call, between the two sides of the same contact.
  zone->AddComponent<OnEnter>([visitorCollider](Collider&) { visitorCollider->setEnabled(false); });
  Step();
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 1u);
  EXPECT_TRUE(visitor->GetComponent<TriggerLog>()->entered.empty()) << "its collider was off before its turn";
  Step(3);
  // The action is spent by now, so the new entry reaches both sides: the zone's second, the
  // visitor's first.
  visitorCollider->setEnabled(true);
  Step(3);
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 2u);
  EXPECT_EQ(visitor->GetComponent<TriggerLog>()->entered.size(), 1u);
}

TEST_F(TriggerEnterTest, DestroyingEitherSideDuringTheCallsIsSafe) {
  // With a deferred destroy both objects last until the calls are over, so the visitor still
  // hears. An immediate one, of either object, must cancel the visitor's call.
  struct Case {
    const char* name;
    bool immediate;
    bool destroyVisitor;
    size_t visitorHears;  // the visitor's side comes second
  };
  for (Case c : {Case{"deferred zone", false, false, 1}, Case{"deferred visitor", false, true, 1},
                 Case{"immediate zone", true, false, 0}, Case{"immediate visitor", true, true, 0}}) {
    SCOPED_TRACE(c.name);
    RestartWorld();  // fresh ids: the zone hears first
    GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
    GameObject* visitor = Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
    // Counted in a local, because the visitor and its log may be gone when the result is read.
    size_t heard = 0;
    visitor->AddComponent<OnEnter>([&heard](Collider&) { ++heard; });
    // The case is captured by value. The raw pointers are good here because the action runs once,
    // in the first call, while both objects still exist.
    zone->AddComponent<OnEnter>([c, zone, visitor](Collider&) {
      GameObject* victim = c.destroyVisitor ? visitor : zone;
      if (c.immediate)
        DestroyImmediate(victim);
      else
        Destroy(victim);
    });
    // Taken before the steps: afterwards one of the raw pointers dangles, and just the references
    // can tell which object is left.
    Ref<GameObject> zoneRef(zone), visitorRef(visitor);
    Step(3);
    // Not equal to the negation means equal: the zone must be alive exactly when the visitor was
    // the victim, and the next line says the reverse.
    EXPECT_NE(static_cast<bool>(zoneRef), !c.destroyVisitor);
    EXPECT_NE(static_cast<bool>(visitorRef), c.destroyVisitor);
    EXPECT_EQ(heard, c.visitorHears);
    // One more step with the survivor alone, to bring out anything still holding on to the
    // destroyed side.
    Step();
  }
}

TEST_F(TriggerEnterTest, AColliderMadeWhereADestroyedOneStoodEntersAfresh) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  GameObject* first = Make("first", Kind::Kinematic, {0.5f, 0, 0});
  Step(2);
  Destroy(first);
  // Lets the deferred destroy take effect before the second object is made.
  Step();
  Make("second", Kind::Kinematic, {0.5f, 0, 0});  // may take over the first one's slot
  Step(2);
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TriggerEnterTest, DeactivatedObjectsLeaveTheSimulationAndEnterAgainWhenBack) {
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  GameObject* visitor = Make("visitor", Kind::Kinematic, {0.5f, 0, 0});
  Step(2);
  // Neither object moves: going inactive must end the overlap, so that coming back counts as a new
  // entry.
  visitor->SetActive(false);
  Step(2);
  visitor->SetActive(true);
  Step(2);
  EXPECT_EQ(zone->GetComponent<TriggerLog>()->entered.size(), 2u);
}

// Overlap is between the full shapes: two centimetres apart is no entry, two
// centimetres in is one, for each shape against a trigger box (faces at x = ±0.5).
struct SurfaceCase {
  const char* name;
  float reach;  // from the visitor's centre to its surface, along -x
  // A plain function pointer, so lambdas in the table may not capture anything.
  void (*add)(GameObject*);
};

class TriggerSurfaceTest : public EngineTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(TriggerSurfaceTest, EntersWhenTheSurfacesMeet) {
  const SurfaceCase& c = GetParam();
  GameObject* zone = Make("zone", Kind::StaticTrigger, {0, 0, 0});
  // For the sphere of reach 0.3 the centre starts at 0.82, leaving a gap of 0.02, and the later
  // move to 0.78 makes it 0.02 deep.
  GameObject* visitor = Spawn("visitor", {0.5f + c.reach + 0.02f, 0.1f, 0});
  c.add(visitor);
  // The zone has no body, so without this one the pair would never report.
  AddBody(visitor, true);
  Step(3);
  auto* log = zone->GetComponent<TriggerLog>();
  EXPECT_TRUE(log->entered.empty());
  visitor->transform().setPosition({0.5f + c.reach - 0.02f, 0.1f, 0});
  Step();
  EXPECT_EQ(log->entered.size(), 1u);
  visitor->transform().setPosition({0, 0.1f, 0});  // deep inside: still the same overlap
  Step(3);
  EXPECT_EQ(log->entered.size(), 1u);
}

// Each reach must match the shape built beside it: the radius for the sphere and the capsule
// across, half the width for the box, half the full height for the capsule end on.
INSTANTIATE_TEST_SUITE_P(Shapes, TriggerSurfaceTest,
                         ::testing::Values(SurfaceCase{"Sphere", 0.3f, [](GameObject* go) { AddSphere(go, 0.3f); }},
                                           SurfaceCase{"Box", 0.25f,
                                                       [](GameObject* go) {
                                                         AddBox(go, {0.5f, 1, 1});
                                                       }},
                                           SurfaceCase{"CapsuleAcross", 0.2f,
                                                       [](GameObject* go) {
                                                         auto* capsule = go->AddComponent<CapsuleCollider>();
                                                         capsule->setRadius(0.2f);
                                                         capsule->setHeight(1.2f);
                                                       }},
                                           SurfaceCase{"CapsuleEndOn", 0.6f,
                                                       [](GameObject* go) {
                                                         auto* capsule = go->AddComponent<CapsuleCollider>();
                                                         capsule->setRadius(0.2f);
                                                         capsule->setHeight(1.2f);
                                                         // Lays the capsule along x, so its end faces the
                                                         // zone and the reach grows from 0.2 to 1.2 / 2 =
                                                         // 0.6.
                                                         capsule->setDirection(0);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same against a round trigger (a sphere of radius 0.5 at the origin), and
// against a box trigger turned 45 degrees about y (its vertical edge points along
// x, rounded by the 0.04 collision margin: 0.46·√2 + 0.04 out).
struct ZoneCase {
  const char* name;
  // False gives the turned box.
  bool sphereZone;
  float surface;  // where the zone's surface crosses +x
  float reach;
  void (*add)(GameObject*);
};

class TriggerZoneShapeTest : public EngineTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(TriggerZoneShapeTest, EntersWhenTheSurfacesMeet) {
  const ZoneCase& c = GetParam();
  GameObject* zone = Spawn("zone", {0, 0, 0});
  if (c.sphereZone) {
    AddSphere(zone, 0.5f, true);
  } else {
    zone->transform().setEulerAngles({0, 45, 0});
    AddBox(zone, {1, 1, 1}, true);
  }
  auto* log = zone->AddComponent<TriggerLog>();
  // Height 0, as a round zone reaches its full 0.5 just on the axis. The end-on capsule, for
  // example, starts at 0.5 + 0.6 + 0.02 = 1.12 and then moves to 1.08.
  GameObject* visitor = Spawn("visitor", {c.surface + c.reach + 0.02f, 0, 0});
  c.add(visitor);
  AddBody(visitor, true);
  Step(3);
  EXPECT_TRUE(log->entered.empty());
  visitor->transform().setPosition({c.surface + c.reach - 0.02f, 0, 0});
  Step();
  EXPECT_EQ(log->entered.size(), 1u);
}

void CapsuleAcross(GameObject* go) {
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->setRadius(0.2f);
  capsule->setHeight(1.2f);
}

void CapsuleEndOn(GameObject* go) {
  // The same capsule, turned, so the two cases differ in direction alone.
  CapsuleAcross(go);
  go->GetComponent<CapsuleCollider>()->setDirection(0);
}

// The radius must stay equal to the reach of 0.3 given in the table.
void SmallSphere(GameObject* go) { AddSphere(go, 0.3f); }

// About 0.6905. A sharp corner would be at 0.5·√2 = 0.7071, and the difference of 0.017 would use
// up nearly all of the 0.02 that the test allows.
constexpr float kTurnedEdge = 0.46f * 1.41421356f + 0.04f;

// The surface column must agree with the zone flag: 0.5 for the sphere, kTurnedEdge for the box.
// The turned box with the small sphere is tried at 1.0105, outside, and at 0.9705, inside.
INSTANTIATE_TEST_SUITE_P(Zones, TriggerZoneShapeTest,
                         ::testing::Values(ZoneCase{"SphereZoneSphere", true, 0.5f, 0.3f, SmallSphere},
                                           ZoneCase{"SphereZoneCapsuleAcross", true, 0.5f, 0.2f, CapsuleAcross},
                                           ZoneCase{"SphereZoneCapsuleEndOn", true, 0.5f, 0.6f, CapsuleEndOn},
                                           ZoneCase{"TurnedBoxSphere", false, kTurnedEdge, 0.3f, SmallSphere},
                                           ZoneCase{"TurnedBoxCapsuleAcross", false, kTurnedEdge, 0.2f, CapsuleAcross}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
