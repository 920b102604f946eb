/*
 * Drives a rope controller with hand-made contacts and checks which rope element is cut. The
 * fixture puts rope, solver and controller on one object and hands the controller a companion
 * collider that lives on a second object. Report raises the solver's collision event directly, so
 * distance, particle index and order within a step are exactly what a test chose. Results are read
 * straight after the event from the torn flags and the companion's enabled flag. Further steps
 * then show whether the rebuilt rope hangs together.
 */
#include <vector>

#include "actors/RopeController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rope.h"
#include "engine/physics/RopeSolver.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A rope of 21 particles (20 elements) pinned at both ends, its solver and
// controller on one object, and a companion collider beside it.
class RopeControllerTest : public EngineTest {
 protected:
  RopeControllerTest() {
    GameObject* go = GameObject::Create("Tape");
    go->transform().setPosition({0, 3, 0});
    solver = go->AddComponent<RopeSolver>();
    rope = go->AddComponent<Rope>();
    rope->startPoint = {-2, 0, 0};
    rope->endPoint = {2, 0, 0};
    rope->particles = 21;
    rope->pinEnd = true;
    controller = go->AddComponent<RopeController>();
    // The solver is deliberately not assigned: the controller has to find it by itself, as the
    // first test checks.
    controller->rope = rope;
    GameObject* barrier = GameObject::Create("Barrier");
    barrier->transform().setPosition({0, 1, 5});
    companion = barrier->AddComponent<BoxCollider>();
    controller->coll = companion;
    Step(2);
  }
  // One physics step's contacts, as the solver reports them.
  void Report(const std::vector<RopeContact>& contacts) { solver->OnCollision.Raise(contacts); }
  static RopeContact Contact(float distance, int particle) {
    RopeContact c;
    c.distance = distance;
    c.particle = particle;
    return c;
  }
  int Torn() const {
    int n = 0;
    for (const RopeElement& e : rope->elements()) n += e.torn;
    return n;
  }
  // Distance between the two particles an element joins. The rope spans 4 units with 20 elements,
  // so an intact one measures about 0.2.
  float Gap(int element) const {
    const RopeElement& e = rope->elements()[static_cast<size_t>(element)];
    return glm::length(rope->particlePosition(e.particle2) - rope->particlePosition(e.particle1));
  }

  RopeSolver* solver = nullptr;
  Rope* rope = nullptr;
  RopeController* controller = nullptr;
  BoxCollider* companion = nullptr;
};

TEST_F(RopeControllerTest, FindsItsSolverWhenCreated) { EXPECT_EQ(controller->solver.Get(), solver); }

TEST_F(RopeControllerTest, OnlyContactsCloserThanOneCentimetreTouch) {
  Report({Contact(0.01f, 4), Contact(0.5f, 6), Contact(0.02f, 7)});
  EXPECT_EQ(Torn(), 0) << "exactly 0.01 is not a touch";
  EXPECT_TRUE(companion->enabled());
  // The first contact is too far away at 0.3 and is passed over; the second, just under the limit,
  // cuts element 5.
  Report({Contact(0.3f, 2), Contact(0.0099f, 5)});
  EXPECT_EQ(Torn(), 1);
  EXPECT_TRUE(rope->elements()[5].torn) << "the particle index is the element cut";
  EXPECT_FALSE(companion->enabled());
  Step(90);
  EXPECT_GT(Gap(5), 1.0f) << "rebuilt: the rope has come apart there";
}

TEST_F(RopeControllerTest, SeveralCloseContactsInOneStepTearOnlyAtTheFirst) {
  // List order decides, not depth: 0.2 is too far, so -0.03 at particle 12 is the first match, and
  // the deeper -0.1 at particle 8 is ignored.
  Report({Contact(0.2f, 1), Contact(-0.03f, 12), Contact(0, 3), Contact(-0.1f, 8)});
  EXPECT_EQ(Torn(), 1);
  EXPECT_TRUE(rope->elements()[12].torn);
  // Each later step with a close contact tears one more; the companion stays off.
  Report({Contact(0, 3)});
  EXPECT_EQ(Torn(), 2);
  EXPECT_TRUE(rope->elements()[3].torn);
  EXPECT_FALSE(companion->enabled());
}

TEST_F(RopeControllerTest, AnIndexPastTheElementsTearsNothingButStillDisablesTheCompanion) {
  Report({Contact(0, rope->elementCount())});  // particle 20, the last one: there is no element 20
  EXPECT_EQ(Torn(), 0);
  EXPECT_FALSE(companion->enabled());
  Step(90);
  // The limit of 0.3 leaves some stretch above the 0.2 rest length, yet is far below the gap of a
  // parted rope.
  for (int i = 0; i < rope->elementCount(); ++i) EXPECT_LT(Gap(i), 0.3f) << "rebuilt whole, rest lengths kept";
}

TEST_F(RopeControllerTest, NoCloseContactDoesNothing) {
  Report({});
  Report({Contact(1, 3)});
  EXPECT_EQ(Torn(), 0);
  EXPECT_TRUE(companion->enabled());
}

}  // namespace
