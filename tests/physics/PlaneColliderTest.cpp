// The endless ground plane: bodies rest on it anywhere, it tilts with its
// object, it stays static below a body, and queries find it.
#include "engine/physics/PlaneCollider.h"
#include "physics/PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

class PlaneColliderTest : public EngineTest {};

TEST_F(PlaneColliderTest, BodiesRestOnItFarFromItsObject) {
  Spawn("ground", {0, 1, 0})->AddComponent<PlaneCollider>();
  std::vector<GameObject*> balls;
  for (Vector3 at : {Vector3(0, 4, 0), Vector3(900, 3, -700), Vector3(-5000, 2, 40)}) {
    GameObject* ball = Spawn("ball", at);
    AddSphere(ball, 0.5f);
    AddBody(ball);
    balls.push_back(ball);
  }
  Step(240);
  for (GameObject* ball : balls)
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f) << ball->transform().position().x;
}

TEST_F(PlaneColliderTest, ItFacesItsObjectsUp) {
  // Tilted 30 degrees about z: a box set down on it slides off its start along the slope.
  GameObject* ground = Spawn("ground", {0, 0, 0});
  ground->transform().setRotation(math::Euler({0, 0, 30}));
  ground->AddComponent<PlaneCollider>();
  GameObject* box = Spawn("box", {0, 3, 0});
  AddBox(box, {1, 1, 1});
  Rigidbody* rb = AddBody(box);
  rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  Step(60);
  Vector3 up = ground->transform().up();
  Vector3 p = box->transform().position();
  // Resting against the plane: the box's lowest corner is on it, so its centre is above it along its up.
  float height = glm::dot(p, up);
  EXPECT_GT(height, 0.45f);
  EXPECT_LT(height, 0.75f);
  EXPECT_GT(std::abs(p.x), 0.3f) << "slid along the slope";
}

TEST_F(PlaneColliderTest, BelowABodyItStaysStaticAndHoldsOthers) {
  GameObject* root = Spawn("root", {0, 0, 0});
  AddBody(root, false, false);
  GameObject* ground = Spawn("ground", {0, 0, 0}, &root->transform());
  auto* plane = ground->AddComponent<PlaneCollider>();
  GameObject* ball = Spawn("ball", {3, 2, 3});
  AddSphere(ball, 0.5f);
  AddBody(ball);
  Step(120);
  EXPECT_EQ(plane->attachedRigidbody(), nullptr);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PlaneColliderTest, QueriesFindIt) {
  Spawn("ground", {0, 0, 0})->AddComponent<PlaneCollider>();
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({40, 5, -30}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({40, 5, -30}, {0, -1, 0}, hit, 4));
  auto found = Physics::OverlapSphere({7, 0.3f, 7}, 0.5f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name, "ground");
  EXPECT_TRUE(Physics::OverlapSphere({7, 0.6f, 7}, 0.5f).empty());
}

}  // namespace
