// The same scene, seed and input give bit-identical results.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/HeadlessDriver.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rope.h"
#include "physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Pushes its body a random way every physics step.
class Jostle : public Behaviour {
 public:
  // Both numbers come from the Random that also places the scene, so the order in which bodies run
  // this step decides which push each one gets. Inside braces the arguments are evaluated left to
  // right: x takes the first draw and z the second.
  void FixedUpdate() override {
    GetComponent<Rigidbody>()->AddForce({Random::Range(-20.0f, 20.0f), 0, Random::Range(-20.0f, 20.0f)});
  }
};

class EntryCount : public Behaviour {
 public:
  void OnTriggerEnter(Collider&) override { ++entries; }
  int entries = 0;
};

struct Outcome {
  std::vector<float> state;
  std::vector<int> entries;
  uint64_t steps = 0;
};

void Put(std::vector<float>& out, Vector3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }

// The World must exist before the first Random or Spawn call, since those take no world as an
// argument. It is local to this call, so the Outcome holds plain numbers and no pointers into it.
Outcome RunScene(uint64_t seed) {
  WorldOptions options;
  options.seed = seed;
  World world(options);
  HeadlessDriver driver(world);
  Ground();
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 60; ++i) {
    Vector3 at(Random::Range(-6.0f, 6.0f), Random::Range(0.5f, 6.0f), Random::Range(-6.0f, 6.0f));
    GameObject* go = Spawn("body", at);
    // The remainders by 3 and by 4 run independently: 20 bodies of each shape, 15 with x and z
    // rotation frozen, and 5 of each shape among those.
    switch (i % 3) {
      case 0: AddBox(go, {0.6f, 0.6f, 0.6f}); break;
      case 1: AddSphere(go, 0.35f); break;
      default: go->AddComponent<CapsuleCollider>()->setRadius(0.3f); break;
    }
    Rigidbody* rb = AddBody(go);
    if (i % 4 == 0) rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    go->AddComponent<Jostle>();
    bodies.push_back(rb);
  }
  std::vector<EntryCount*> zones;
  for (int i = 0; i < 6; ++i) {
    GameObject* zone = Spawn("zone", {Random::Range(-5.0f, 5.0f), 0.5f, Random::Range(-5.0f, 5.0f)});
    AddBox(zone, {1.5f, 1, 1.5f}, true);
    zones.push_back(zone->AddComponent<EntryCount>());
  }
  GameObject* arm = Spawn("arm", {0, 4, 8});
  AddBox(arm, {0.2f, 1, 0.2f});
  AddBody(arm);
  arm->AddComponent<ConfigurableJoint>()->setTargetRotation(math::Euler(40, 0, 20));
  GameObject* rope = Spawn("rope", {-3, 3, 8});
  rope->AddComponent<Rope>()->endPoint = {6, 0, 0};

  driver.Step(1000);

  Outcome out;
  out.steps = PhysicsWorld::Current().stepCount();
  // Each body adds 3 + 4 + 3 + 3 = 13 floats, always in spawn order, so the same index means the
  // same quantity in every run.
  for (Rigidbody* rb : bodies) {
    Put(out.state, rb->transform().position());
    Quaternion q = rb->transform().rotation();
    out.state.insert(out.state.end(), {q.x, q.y, q.z, q.w});
    Put(out.state, rb->velocity());
    Put(out.state, rb->angularVelocity());
  }
  Rope* r = rope->GetComponent<Rope>();
  for (int i = 0; i < r->particleCount(); ++i) Put(out.state, r->particlePosition(i));
  Quaternion q = arm->transform().rotation();
  out.state.insert(out.state.end(), {q.x, q.y, q.z, q.w});
  for (EntryCount* z : zones) out.entries.push_back(z->entries);
  return out;
}

// Sizes are compared first so that memcmp can't read past the shorter vector. Comparing bytes is
// stricter than ==: 0.0 and -0.0 count as different.
bool BitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(DeterminismTest, ThousandStepsOfTheSameSceneAndSeedAreBitIdentical) {
  // The runs follow one another in one process, so anything the first world left behind would show
  // as a difference in the second.
  Outcome first = RunScene(7), second = RunScene(7), other = RunScene(8);
  EXPECT_EQ(first.steps, 1000u);
  EXPECT_TRUE(BitIdentical(first.state, second.state));
  EXPECT_EQ(first.entries, second.entries);
  // Two lists of zeros would also be equal, so at least one entry is required for the comparison
  // above to mean something.
  int total = 0;
  for (int e : first.entries) total += e;
  EXPECT_GT(total, 0) << "the triggers saw the crowd";
  EXPECT_FALSE(BitIdentical(first.state, other.state)) << "another seed is another run";
}

}  // namespace
