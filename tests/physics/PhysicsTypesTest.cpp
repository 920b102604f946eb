// Physics components made by name and filled from content, as the loaders do.
#include <bit>

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueContext.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rope.h"
#include "physics/PhysicsScene.h"
#include "support/AuthoredComponents.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsTypesTest : public EngineTest, public AuthoredComponents {
 protected:
  // The registry belongs to a base class and so is already built here. The types must be
  // registered before a test body runs, because Load and the enum lookups find them by name.
  PhysicsTypesTest() { RegisterPhysicsTypes(registry); }
};

TEST_F(PhysicsTypesTest, AuthoredBodiesCollidersJointsAndRopesLoadByName) {
  GameObject* fan = Spawn("fan", {0, 1, 0});
  auto* rb = Load<Rigidbody>(*fan, R"({"type": "Rigidbody", "fields": {"mass": 70, "isKinematic": true,
      "constraints": ["FreezeRotationX", "FreezeRotationZ"], "sleepThreshold": 0}})");
  auto* capsule = Load<CapsuleCollider>(*fan, R"({"type": "CapsuleCollider", "fields": {
      "radius": 0.4, "height": 1.8, "direction": 1, "center": [0, 0.1, 0], "friction": 0}})");
  GameObject* limb = Spawn("limb", {0, 2, 0});
  auto* joint = Load<ConfigurableJoint>(*limb, R"({"type": "ConfigurableJoint", "fields": {
      "angularXMotion": "Limited", "highAngularXLimit": 30, "angularDrive": {"maximumForce": 50, "maximumSpeed": 4},
      "targetRotation": [0, 0, 0, 1]}})");
  auto* rope =
      Load<Rope>(*Spawn("rope", {0, 0, 0}), R"({"type": "Rope", "fields": {"particles": 12, "pinEnd": true}})");
  // The text after << is evaluated only when the check fails, so front() isn't called on an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  ASSERT_TRUE(rb && capsule && joint && rope);
  EXPECT_FLOAT_EQ(rb->mass(), 70);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  EXPECT_EQ(rb->sleepThreshold(), 0);
  // Compares the whole shape at once. The content gives no value for {1, 1, 1}, so that part must
  // still be the default.
  EXPECT_EQ(capsule->shape(), (ColliderShape{ColliderShape::Kind::Capsule, {0, 0.1f, 0}, {1, 1, 1}, 0.4f, 1.8f, 1}));
  EXPECT_EQ(capsule->friction(), 0);
  EXPECT_EQ(joint->angularXMotion, ConfigurableJointMotion::Limited);
  EXPECT_FLOAT_EQ(joint->highAngularXLimit, 30);
  EXPECT_FLOAT_EQ(joint->angularDrive().maximumSpeed, 4);
  EXPECT_EQ(rope->particles, 12);
  EXPECT_TRUE(rope->pinEnd);

  // The list was empty at the assertion above, so the single error expected below comes from this
  // load.
  Load<Rigidbody>(*Spawn("bad", {}), R"({"type": "Rigidbody", "fields": {"constraints": ["FreezeEverything"]}})");
  EXPECT_EQ(errors.size(), 1u) << "an unknown flag is reported";
}

TEST_F(PhysicsTypesTest, ConstraintsWriteAsTheirSingleFlagsAndCopyAsTheyAre) {
  using RC = RigidbodyConstraints;
  const FieldInfo* field = registry.FindComponent("Rigidbody")->FindField("constraints");
  ASSERT_NE(field, nullptr);
  WriteContext write(registry);
  CloneContext clone(registry);
  // The three cases are no flag at all, a single flag joined with one that covers several axes,
  // and everything.
  for (RC flags : {RC::None, RC::FreezePositionY | RC::FreezeRotation, RC::FreezeAll}) {
    SCOPED_TRACE(static_cast<int>(flags));
    auto* from = Spawn("from", {})->AddComponent<Rigidbody>();
    auto* to = Spawn("to", {})->AddComponent<Rigidbody>();
    from->setConstraints(flags);
    to->setConstraints(RC::FreezePositionX);  // whatever it held goes
    field->Copy(from, to, clone);
    EXPECT_EQ(to->constraints(), flags);
    Json written = field->Write(from, write);
    ASSERT_TRUE(written.is_array());
    RC back = RC::None;
    // Each written name is looked up in the enum and must have exactly one bit set, so a combined
    // name such as FreezeAll would fail even though its value is right. For None the array is
    // empty, the loop doesn't run, and back stays None.
    for (const Json& name : written) {
      const int64_t* value = registry.FindEnum(typeid(RC))->ValueOf(name.get<std::string>());
      ASSERT_NE(value, nullptr) << name;
      EXPECT_EQ(std::popcount(static_cast<unsigned>(*value)), 1) << name << " is not a single flag";
      back = back | static_cast<RC>(*value);
    }
    // Joining the single flags again must give the original value, which catches a flag left out
    // as well as one too many.
    EXPECT_EQ(back, flags);
  }
}

TEST_F(PhysicsTypesTest, FieldsReadAfterTheComponentIsEnabledReachTheSimulation) {
  GameObject* zone = Spawn("zone", {0, 0, 0});
  Load<BoxCollider>(*zone, R"({"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4]}})");
  auto* log = zone->AddComponent<TriggerLog>();
  // A zone 4 wide reaches x = 2, and the visitor's sphere spans 1.7 to 1.9. The entry is therefore
  // logged only if both the size and the trigger flag, read from the content, have reached the
  // simulation.
  GameObject* visitor = Spawn("visitor", {1.8f, 0, 0});  // inside only if the zone is 4 wide
  Load<SphereCollider>(*visitor, R"({"type": "SphereCollider", "fields": {"radius": 0.1}})");
  Load<Rigidbody>(*visitor, R"({"type": "Rigidbody", "fields": {"isKinematic": true}})");
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  Step();
  // Compares the whole list, so the visitor must be logged exactly once and nothing else with it.
  EXPECT_EQ(log->entered, std::vector<std::string>{"visitor"});
}

}  // namespace
