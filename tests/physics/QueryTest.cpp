// Sphere sweeps, overlaps and rays: what they find, by layer, one hit per collider.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "physics/PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr int kDestructible = 9;
// The query masks have one bit per layer: layer 9 is bit 9, or 512.
constexpr uint32_t kDestructibleMask = 1u << kDestructible;

class QueryTest : public EngineTest {
 protected:
  // The box reaches 0.4 from its centre on each side; the distances in the tests below build on
  // that. It gets no body, so a prop stays where it is put.
  GameObject* Prop(const char* name, Vector3 position, int layer = kDestructible) {
    GameObject* go = Spawn(name, position);
    go->layer = layer;
    AddBox(go, {0.8f, 0.8f, 0.8f});
    return go;
  }

  // The punch sweep: radius 5 from the fan along +z for 10.
  int PunchSweep(Vector3 from) {
    return static_cast<int>(Physics::SphereCastAll(from, 5, {0, 0, 1}, 10, kDestructibleMask).size());
  }
};

TEST_F(QueryTest, ThePunchSweepCountsExactlyTheDestructibleCollidersAhead) {
  // Props in the swept volume at increasing depth; the first one overlaps the start sphere.
  const Vector3 ahead[] = {{0, 0, 0.5f}, {3, 0, 4}, {-4, 1, 8}, {0, 0, 14.5f}, {2, -2, 11}};
  // Fewer props use the first entries of ahead. The fourth has its near face at 14.1, inside the
  // rounded end of the sweep, which reaches 10 + 5 = 15.
  for (int count : {0, 4, 5}) {
    SCOPED_TRACE(count);
    RestartWorld();
    for (int i = 0; i < count; ++i) Prop("prop", ahead[i]);
    // Decoys: behind the start sphere, beside the sweep, past its end, and on another layer inside it.
    Prop("behind", {0, 0, -5.8f});
    // The decoys miss narrowly: the near face here is at x = 5.6 against a radius of 5, the one
    // past the end starts at 15.4 against 15, and the one behind ends at -5.4 against -5.
    Prop("beside", {6, 0, 6});
    Prop("past the end", {0, 0, 15.8f});
    Prop("not destructible", {0, 0, 5}, 0);
    GameObject* fan = Spawn("fan", {0, 0, 0});
    // The fan's own collider sits at the origin of the sweep. It is not put on the destructible
    // layer, so the mask must keep it out of the count.
    AddSphere(fan, 0.5f);
    AddBody(fan, true);
    Step();
    EXPECT_EQ(PunchSweep({0, 0, 0}), count);
  }
}

TEST_F(QueryTest, PropsCreatedThisFrameAreFoundAtOnce) {
  Step();
  // No step follows, so the query itself has to take in colliders created since the last one.
  Prop("new", {0, 0, 3});
  EXPECT_EQ(PunchSweep({0, 0, 0}), 1);
}

TEST_F(QueryTest, OneHitPerColliderAndEachColliderOfACompoundCounts) {
  GameObject* root = Spawn("cart", {0, 0, 5});
  AddBody(root, true);
  for (float x : {-1.0f, 1.0f}) {
    // The position is local to the cart: the wheels stand at x = -1 and 1, z = 5, and share the
    // cart's body.
    GameObject* wheel = Spawn("wheel", {x, 0, 0}, &root->transform());
    wheel->layer = kDestructible;
    AddSphere(wheel, 0.4f);
  }
  // Enlarged to span z from -1 to 5, so it overlaps the start sphere and much of the sweep, yet
  // may give one hit only.
  Prop("big", {0, 0, 2})->GetComponent<BoxCollider>()->setSize({6, 6, 6});
  Step();
  auto hits = Physics::SphereCastAll({0, 0, 0}, 5, {0, 0, 1}, 10, kDestructibleMask);
  std::set<Collider*> distinct;
  for (auto& h : hits) distinct.insert(h.collider);
  EXPECT_EQ(hits.size(), 3u);
  // Three hits alone could be one collider twice and another missing; three distinct colliders
  // rule that out.
  EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(QueryTest, HitsComeNearestFirstWithStartingOverlapsAtZero) {
  // Created out of order on purpose, so the order of creation can't pass for the order by
  // distance.
  Prop("far", {0, 0, 9});
  Prop("start", {0, 0, 0.5f});
  Prop("mid", {0, 0, 4});
  Step();
  auto hits = Physics::SphereCastAll({0, 0, 0}, 1, {0, 0, 1}, 10, kDestructibleMask);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "start");
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].collider->gameObject().name, "mid");
  // The sphere's centre stops where its surface meets the near face: 4 - 0.4 - 1 = 2.6.
  EXPECT_NEAR(hits[1].distance, 4 - 0.4f - 1, 0.05f);
  EXPECT_EQ(hits[2].collider->gameObject().name, "far");
}

TEST_F(QueryTest, AKeptHitListHoldsOnlyTheLatestSweepAndTiesKeepTheCollidersOrder) {
  // Three props overlapping the start sphere (all at distance 0), one further on.
  for (const char* name : {"first", "second", "third"}) Prop(name, {0, 0, 0.3f});
  Prop("ahead", {0, 0, 6});
  Step();
  // The second round shows that the list is refilled and not added to; otherwise it would hold
  // eight names.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A reference to a list that a later shared sweep fills anew, so the names are copied out
    // before the next call.
    const std::vector<RaycastHit>& hits = Physics::SphereCastAllShared({0, 0, 0}, 1, {0, 0, 1}, 10, kDestructibleMask);
    std::vector<std::string> names;
    names.reserve(hits.size());
    for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third", "ahead"}));
  }
  // A sweep that meets nothing leaves nothing from the last one behind.
  EXPECT_TRUE(Physics::SphereCastAllShared({0, 0, -20}, 1, {0, 0, -1}, 10, kDestructibleMask).empty());
}

TEST_F(QueryTest, TriggersAreFoundUnlessTheQueryIgnoresThem) {
  GameObject* zone = Spawn("zone", {0, 0, 3});
  zone->layer = kDestructible;
  AddBox(zone, {1, 1, 1}, true);
  Step();
  EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 1, {0, 0, 1}, 5, kDestructibleMask).size(), 1u);
  EXPECT_EQ(
      Physics::SphereCastAll({0, 0, 0}, 1, {0, 0, 1}, 5, kDestructibleMask, QueryTriggerInteraction::Ignore).size(),
      0u);
}

TEST_F(QueryTest, QueriesIgnoreTheCollisionMatrix) {
  Physics::IgnoreLayerCollision(kDestructible, kDestructible);
  // Switches off collisions between the prop's layer and all 32 layers. Only the query's mask may
  // decide what it finds.
  for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kDestructible, l);
  Prop("lonely", {0, 0, 3});
  Step();
  EXPECT_EQ(PunchSweep({0, 0, 0}), 1);
}

TEST_F(QueryTest, OverlapSphereFindsWhatTouchesIt) {
  // The near face is at 1.2 - 0.4 = 0.8, inside the radius of 1 although the centre is outside.
  // The other prop's face is at 2.6.
  Prop("touching", {1.2f, 0, 0});
  Prop("apart", {3, 0, 0});
  Step();
  auto found = Physics::OverlapSphere({0, 0, 0}, 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name, "touching");
}

TEST_F(QueryTest, RaycastReturnsTheNearestColliderOnTheMask) {
  Prop("near, other layer", {0, 0, 2}, 0);
  Prop("middle", {0, 0, 4});
  Prop("far", {0, 0, 6});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20, kDestructibleMask));
  EXPECT_EQ(hit.collider->gameObject().name, "middle");
  // The near face of the middle prop: 4 - 0.4 = 3.6. The ray of length 3 below stops short of it,
  // and the prop it does pass, at 1.6, is off the mask.
  EXPECT_NEAR(hit.distance, 3.6f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3, kDestructibleMask));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider->gameObject().name, "near, other layer");
}

TEST_F(QueryTest, RaycastNamesThePartOfACompoundItHits) {
  GameObject* root = Spawn("cart", {0, 0, 5});
  AddBody(root, true);
  AddSphere(Spawn("left", {-2, 0, 0}, &root->transform()), 0.5f);
  GameObject* right = Spawn("right", {2, 0, 0}, &root->transform());
  AddSphere(right, 0.5f);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit, 20));
  // The hit names the child that owns the collider, while its rigidbody is the one on the root.
  EXPECT_EQ(&hit.collider->gameObject(), right);
  EXPECT_EQ(hit.rigidbody(), root->GetComponent<Rigidbody>());
}

}  // namespace

TEST_F(QueryTest, QueriesFindBodiesWhereTheyMovedWithoutAQueryBetween) {
  // Two bodies glide 6 m along +x over a second without any query; one of them is then removed.
  auto glider = [this](const char* name, float z) {
    GameObject* go = Prop(name, {0, 0, z});
    // Without gravity the body keeps y = 0, so the queries below need to follow it along x only.
    AddBody(go, false, false)->setVelocity({6, 0, 0});
    return go;
  };
  GameObject* stays = glider("stays", 4);
  GameObject* goes = glider("goes", 8);
  Step(60);
  DestroyImmediate(goes);
  Step();
  float x = stays->transform().position().x;
  // The queries below rely on old and new place being far enough apart not to reach both.
  ASSERT_GT(x, 5);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20, kDestructibleMask));  // where they started
  ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 20, kDestructibleMask));
  EXPECT_EQ(hit.collider->gameObject().name, "stays");
  // From x = 0 the radius of 5 reaches x = 5, while the box, now near x = 6, begins at about 5.6.
  EXPECT_EQ(PunchSweep({0, 0, -6}), 0);
  // This sweep ends at z = 4 and reaches 5 further, to 9. The destroyed body would be within reach
  // at z = 8, so a count of 1 also shows that it is gone.
  EXPECT_EQ(PunchSweep({x, 0, -6}), 1);
  auto found = Physics::OverlapSphere({x, 0, 4}, 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name, "stays");
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4}, 1).empty());
}
