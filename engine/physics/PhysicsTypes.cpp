/*
 * Describes the physics components to the type registry, so that content can refer to their types,
 * fields and enum values by name. A field is bound either straight to a data member or to a getter
 * and setter, the latter where a change has to reach a running simulation. Rigidbody constraints
 * need a codec of their own, because content holds a list of names where the component holds one
 * combined value.
 */
#include "engine/physics/PhysicsTypes.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/RopeLinkView.h"
#include "engine/physics/RopeSolver.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Read and written as the list of flag names it is in content; copied as a value.
template <>
struct ValueCodec<Rigidbody::ConstraintList> : PlainCopy<Rigidbody::ConstraintList> {
  using List = ValueCodec<std::vector<RigidbodyConstraints>>;
  // Takes both kinds from the list codec, so the field is described as the list it is in content
  // although memory holds a single value.
  static constexpr FieldKind kind = List::kind;
  static constexpr FieldKind elementKind = List::elementKind;
  // Combines the listed flags with OR, so their order and any duplicates make no difference. For
  // example, FreezePositionX followed by FreezePositionY gives one value with both flags set.
  static bool Read(const Json& j, Rigidbody::ConstraintList& out, ReadContext& ctx) {
    std::vector<RigidbodyConstraints> flags;
    if (!List::Read(j, flags, ctx)) return false;
    // Reset only after the list has been read, so a failed read leaves the old flags alone. An
    // empty list ends here as None.
    out.flags = RigidbodyConstraints::None;
    for (RigidbodyConstraints f : flags) out.flags = out.flags | f;
    return true;
  }
  // Splits the value into single-axis flags, so a group is not written under its own name:
  // FreezeRotation comes out as its three axes, and None as an empty list. Reading the result back
  // gives the same flags.
  static Json Write(const Rigidbody::ConstraintList& v, WriteContext& ctx) {
    std::vector<RigidbodyConstraints> flags;
    // This order is the order in the written list, whatever order was read. A new single flag must
    // be added here as well, or it is lost on writing.
    for (RigidbodyConstraints f : {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                   RigidbodyConstraints::FreezePositionZ, RigidbodyConstraints::FreezeRotationX,
                                   RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ})
      if (HasAll(v.flags, f)) flags.push_back(f);
    return List::Write(flags, ctx);
  }
};

// Enums and records are registered before the components whose fields use them, and Collider
// before the shapes that name it as their base.
void RegisterPhysicsTypes(TypeRegistry& reg) {
  using RC = RigidbodyConstraints;
  // The strings are the spelling used in content, so changing one breaks content that uses it,
  // while the C++ names are free to change. The groups at the end can be read but are never
  // written by the codec above.
  reg.Enum<RC>("RigidbodyConstraints", {{"None", RC::None},
                                        {"FreezePositionX", RC::FreezePositionX},
                                        {"FreezePositionY", RC::FreezePositionY},
                                        {"FreezePositionZ", RC::FreezePositionZ},
                                        {"FreezeRotationX", RC::FreezeRotationX},
                                        {"FreezeRotationY", RC::FreezeRotationY},
                                        {"FreezeRotationZ", RC::FreezeRotationZ},
                                        {"FreezePosition", RC::FreezePosition},
                                        {"FreezeRotation", RC::FreezeRotation},
                                        {"FreezeAll", RC::FreezeAll}});
  reg.Enum<ConfigurableJointMotion>("ConfigurableJointMotion", {{"Locked", ConfigurableJointMotion::Locked},
                                                                {"Limited", ConfigurableJointMotion::Limited},
                                                                {"Free", ConfigurableJointMotion::Free}});
  // Binds plain members, with no setter to run: a whole JointDrive reaches the joint through
  // setAngularDrive.
  reg.Record<JointDrive>("JointDrive")
      .Field("maximumForce", &JointDrive::maximumForce)
      .Field("maximumSpeed", &JointDrive::maximumSpeed);

  // Each field goes through its setter, so a change to a body that already has a record is applied
  // to the simulation too. The constraints use the ConstraintList accessors rather than the plain
  // ones, which is what selects the list codec.
  reg.Component<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass, &Rigidbody::setMass)
      .Field("drag", &Rigidbody::drag, &Rigidbody::setDrag)
      .Field("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
      .Field("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
      .Field("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .Field("constraints", &Rigidbody::constraintList, &Rigidbody::setConstraintList)
      .Field("sleepThreshold", &Rigidbody::sleepThreshold, &Rigidbody::setSleepThreshold);

  // Holds the fields that the shapes below share; each of them names it as base and adds only its
  // own.
  reg.Component<Collider>("Collider")
      .Abstract()
      .Field("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
      .Field("center", &Collider::center, &Collider::setCenter)
      .Field("friction", &Collider::friction, &Collider::setFriction)
      .Field("bounciness", &Collider::bounciness, &Collider::setBounciness);
  reg.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size, &BoxCollider::setSize);
  reg.Component<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field("radius", &SphereCollider::radius, &SphereCollider::setRadius);
  // A plane has no size to author, so the shared fields are all it needs.
  reg.Component<PlaneCollider>("PlaneCollider").Base<Collider>();
  reg.Component<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .Field("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .Field("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);

  // The connected body, drive and target rotation use setters, because those pass a change on to
  // an existing joint. The rest are bound directly: they are read when the joint is made, so
  // writing them later does not alter a joint that already exists.
  reg.Component<ConfigurableJoint>("ConfigurableJoint")
      .Field("connectedBody", &ConfigurableJoint::connectedBody, &ConfigurableJoint::setConnectedBody)
      .Field("anchor", &ConfigurableJoint::anchor)
      .Field("axis", &ConfigurableJoint::axis)
      .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
      .Field("xMotion", &ConfigurableJoint::xMotion)
      .Field("yMotion", &ConfigurableJoint::yMotion)
      .Field("zMotion", &ConfigurableJoint::zMotion)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .Field("linearLimit", &ConfigurableJoint::linearLimit)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
      .Field("enableCollision", &ConfigurableJoint::enableCollision)
      .Field("angularDrive", &ConfigurableJoint::angularDrive, &ConfigurableJoint::setAngularDrive)
      .Field("targetRotation", &ConfigurableJoint::targetRotation, &ConfigurableJoint::setTargetRotation);

  // Bound straight to the members, so setting a field here notifies nobody.
  reg.Component<Rope>("Rope")
      .Field("startPoint", &Rope::startPoint)
      .Field("endPoint", &Rope::endPoint)
      .Field("particles", &Rope::particles)
      .Field("mass", &Rope::mass)
      .Field("stiffness", &Rope::stiffness)
      .Field("thickness", &Rope::thickness)
      .Field("solverIterations", &Rope::solverIterations)
      .Field("pinStart", &Rope::pinStart)
      .Field("pinEnd", &Rope::pinEnd)
      .Field("startBody", &Rope::startBody)
      .Field("endBody", &Rope::endBody);
  reg.Component<RopeLinkView>("RopeLinkView")
      .Field("rope", &RopeLinkView::rope)
      .Field("links", &RopeLinkView::links)
      .Field("thickness", &RopeLinkView::thickness)
      .Field("meshLength", &RopeLinkView::meshLength);
  // Has no authored fields; registering it only makes the type known by name.
  reg.Component<RopeSolver>("RopeSolver");
}

}  // namespace engine
