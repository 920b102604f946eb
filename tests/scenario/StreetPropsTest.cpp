#include <cmath>
#include <vector>

#include "actors/CustomRagdoll.h"
#include "actors/LimbsController.h"
#include "actors/RopeController.h"
#include "app/GameStartup.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/RopeSolver.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The first real level's street furniture: the velvet rope across the road,
// the swinging signs, the onlookers with placards, knocked down by what flies.
class StreetPropsTest : public EngineTest {
 protected:
  void LoadFirstLevel() {
    ASSERT_NE(StartGame(world(), SourceDir() / "content"), nullptr);
    ASSERT_TRUE(driver().StepUntil([] { return LevelController::IsRunning(); }, 180));
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> found;
    for (GameObject* go : world().objects())
      if (go && go->activeInHierarchy())
        for (T* c : go->GetComponents<T>()) found.push_back(c);
    return found;
  }
  static int Torn(const Rope& rope) {
    int n = 0;
    for (const RopeElement& e : rope.elements()) n += e.torn;
    return n;
  }
};

// Three lengths of rope between stanchions close the road; each holds until
// something walks or flies into it, and only the length that is touched is torn. The VIP's
// trigger is not seen by ropes, so what opens the VIP's line here is a thrown body, as a
// punched fan's limb or a prop's piece would.
TEST_F(StreetPropsTest, TheVelvetRopesHoldAtRestAndTearWhereTheyAreFirstTouched) {
  LoadFirstLevel();
  std::vector<RopeController*> ropes = All<RopeController>();
  ASSERT_EQ(ropes.size(), 3u);
  Step(120);  // before play nothing touches them
  for (RopeController* rope : ropes) {
    EXPECT_EQ(Torn(*rope->rope), 0);
    EXPECT_TRUE(rope->coll->enabled()) << "the companion blocks the way";
  }
  RopeController* middle = nullptr;
  for (RopeController* rope : ropes)
    if (std::fabs(rope->transform().position().x) < 0.5f) middle = rope;
  ASSERT_NE(middle, nullptr);
  const Vector3 at = middle->transform().position();
  GameObject* thrown = GameObject::Create("Thrown");
  thrown->transform().setPosition(at + Vector3(0.3f, 0.8f, -1.5f));
  thrown->AddComponent<SphereCollider>()->setRadius(0.15f);
  auto* body = thrown->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setVelocity({0, 0, 5});
  Step(30);
  EXPECT_GE(Torn(*middle->rope), 1);
  EXPECT_FALSE(middle->coll->enabled());
  for (RopeController* rope : ropes) {
    if (rope == middle) continue;
    EXPECT_EQ(Torn(*rope->rope), 0) << "a length nobody touched holds";
    EXPECT_TRUE(rope->coll->enabled());
  }
  driver().Tap({540, 960});
  Transform& vip = *LevelController::Instance->VIP;
  ASSERT_TRUE(driver().StepUntil([&] { return vip.position().z > at.z + 1; }, 60 * 20)) << "the VIP walks through";
}

TEST_F(StreetPropsTest, SignsSwingAndPlacardsFollowTheirHoldersArms) {
  LogCapture log;
  LoadFirstLevel();
  std::vector<LimbsController*> placards = All<LimbsController>();
  ASSERT_EQ(placards.size(), 3u);
  Step(30);
  // The drivers run before the animators pose this frame: they copy the arm as it was left.
  std::vector<Quaternion> arms;
  arms.reserve(placards.size());
  for (LimbsController* placard : placards) arms.push_back(placard->targetLimb->localRotation());
  log.Clear();
  Step();
  int targets = 0;
  for (const LogCapture::Line& l : log.Lines()) targets += l.message.rfind("target(", 0) == 0;
  EXPECT_EQ(targets, 3) << "one target line per placard per frame";
  for (size_t i = 0; i < placards.size(); ++i)
    EXPECT_EQ(placards[i]->cj->targetRotation(), Quaternion(1, arms[i].x, 0, arms[i].z)) << "y held at 0";
  // A sign's board swings back and forth through its rest.
  GameObject* sign = GameObject::Find("Sign");
  ASSERT_NE(sign, nullptr);
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 240; ++i) {
    Step();
    float tilt = math::EulerAngles(sign->transform().rotation()).x;
    if (tilt > 180) tilt -= 360;
    low = std::min(low, tilt);
    high = std::max(high, tilt);
  }
  EXPECT_LT(low, -8.0f);
  EXPECT_GT(high, 8.0f);
}

TEST_F(StreetPropsTest, SomethingFlyingFastKnocksAnOnlookerDownButAStrollDoesNot) {
  LoadFirstLevel();
  std::vector<CustomRagdoll*> onlookers = All<CustomRagdoll>();
  ASSERT_GE(onlookers.size(), 4u) << "knockable onlookers and those with placards";
  for (CustomRagdoll* onlooker : onlookers) EXPECT_TRUE(onlooker->IsKinematicState());
  CustomRagdoll& slow = *onlookers[0];
  CustomRagdoll& hit = *onlookers[1];
  // From the road towards the pavement, as a piece or a ragdoll would come.
  auto throwAt = [&](CustomRagdoll& target, float speed) {
    Vector3 here = target.transform().position();
    float side = here.x < 0 ? -1.0f : 1.0f;
    GameObject* thrown = GameObject::Create("Thrown");
    thrown->transform().setPosition(here + Vector3(-side * 1.5f, 1.2f, 0));
    thrown->AddComponent<SphereCollider>()->setRadius(0.15f);
    auto* body = thrown->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({side * speed, 0, 0});
    return body;
  };
  throwAt(slow, 1.0f);
  throwAt(hit, 9.0f);
  Step(90);
  EXPECT_TRUE(slow.IsKinematicState()) << "a stroll past is not a knock";
  EXPECT_FALSE(hit.IsKinematicState());
  Rigidbody* torso = hit.rigidBodiesComponents[0].Get();
  ASSERT_NE(torso, nullptr);
  EXPECT_FALSE(torso->isKinematic());
  EXPECT_LT(torso->transform().position().y, 0.6f) << "down on the pavement";
}

}  // namespace
