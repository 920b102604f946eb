/*
 * Checks that a SceneBinding runs its named calls at the start and when a body enters its trigger.
 * The fixture puts a counting Target, a trigger box and the binding on one object, and Throw()
 * sends a ball through the box so that a test can compare the counters before and after.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/SceneBinding.h"
#include "engine/ui/UiActions.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Target : public Behaviour {
 public:
  int started = 0;
  int knocked = 0;
};

class SceneBindingTest : public EngineTest {
 protected:
  SceneBindingTest() {
    UiActions::AddCall<Target>("Begin", [](Target& t) { ++t.started; });
    UiActions::AddCall<Target>("Knock", [](Target& t) { ++t.knocked; });
    GameObject* go = GameObject::Create("Onlooker");
    target = go->AddComponent<Target>();
    auto* area = go->AddComponent<BoxCollider>();
    area->setIsTrigger(true);
    area->setSize({1, 2, 1});
    binding = go->AddComponent<SceneBinding>();
    binding->onStart = {{target, "Begin"}};
    binding->onContact = {{target, "Knock"}};
  }
  // A ball thrown through the area from 2 m away, at this speed, tagged so.
  void Throw(float speed, const std::string& tag = "Untagged") {
    GameObject* ball = GameObject::Create("Ball");
    ball->tag = tag;
    ball->transform().setPosition({0, 0, -2});
    ball->AddComponent<SphereCollider>()->setRadius(0.2f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, speed});
    // Time to cover 4 m, from z = -2 to 2, at 60 frames a second, plus two spare frames: at speed
    // 6 that is 42. The ball is then well past the box, which ends at z = 0.5.
    Step(static_cast<int>(4 / speed * 60) + 2);
    Destroy(ball);
    // Lets the destruction take effect, so the next throw starts without the old ball.
    Step();
  }
  Target* target = nullptr;
  SceneBinding* binding = nullptr;
};

TEST_F(SceneBindingTest, StartCallsRunOnceOnTheFirstFrame) {
  EXPECT_EQ(target->started, 0);
  Step(3);
  EXPECT_EQ(target->started, 1);
}

// The order matters: the slow and the untagged throws come first and must not use up the single
// contact that contactOnce allows.
TEST_F(SceneBindingTest, ContactCallsNeedTheTagAndTheSpeedAndRunOnce) {
  binding->contactTag = "Fan";
  binding->minContactSpeed = 3;
  Step();
  Throw(2, "Fan");
  EXPECT_EQ(target->knocked, 0) << "too slow";
  Throw(6);
  EXPECT_EQ(target->knocked, 0) << "not tagged";
  Throw(6, "Fan");
  EXPECT_EQ(target->knocked, 1);
  Throw(6, "Fan");
  EXPECT_EQ(target->knocked, 1) << "only the first";
  binding->contactOnce = false;
  Throw(6, "Fan");
  EXPECT_EQ(target->knocked, 2);
}

TEST_F(SceneBindingTest, WithoutFiltersAnyContactCounts) {
  Step();
  Throw(1);
  EXPECT_EQ(target->knocked, 1);
}

}  // namespace
