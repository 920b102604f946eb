/*
 * Tells the type registry which rig components exist and which of their fields can be set by name,
 * then adds named calls that UI actions can make on them. Each Field pairs a string with a member
 * pointer, so a C++ member can be renamed while its string stays the same. A member left out here
 * is unknown to the registry.
 */
#include "actors/RigTypes.h"

#include "actors/CustomRagdoll.h"
#include "actors/LimbsController.h"
#include "actors/LimbsRotator.h"
#include "actors/RagdollData.h"
#include "actors/RandomizeClothesController.h"
#include "actors/RopeController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/ClothingSelector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/ui/UiActions.h"

using namespace engine;

void RegisterRigTypes(TypeRegistry& reg) {
  reg.Component<RagdollData>("RagdollData").Field("Head", &RagdollData::Head).Field("Torso", &RagdollData::Torso);
  reg.Component<CustomRagdoll>("CustomRagdoll")
      .Field("rigidBodiesComponents", &CustomRagdoll::rigidBodiesComponents)
      .Field("exceptionRigidPush", &CustomRagdoll::exceptionRigidPush)
      .Field("animatorToTurn", &CustomRagdoll::animatorToTurn)
      .Field("animatorToTurnWeapon", &CustomRagdoll::animatorToTurnWeapon)
      .Field("forceToPunch", &CustomRagdoll::forceToPunch)
      .Field("forceToPunchUp", &CustomRagdoll::forceToPunchUp);
  // The joint is listed beside its target limb, so it can be assigned directly without a call to
  // GetJoint; OnUpdate does nothing until both are set.
  reg.Component<LimbsController>("LimbsController")
      .Field("targetLimb", &LimbsController::targetLimb)
      .Field("cj", &LimbsController::cj)
      .Field("mirrored", &LimbsController::mirrored)
      .Field("freezeX", &LimbsController::freezeX)
      .Field("freezeY", &LimbsController::freezeY)
      .Field("freezeZ", &LimbsController::freezeZ);
  // Only the two end poses and the delay are listed: Start looks up the joint itself and builds
  // the wait from the delay, so the delay must be set before Start runs.
  reg.Component<LimbsRotator>("LimbsRotator")
      .Field("minRotX", &LimbsRotator::minRotX)
      .Field("maxRotX", &LimbsRotator::maxRotX)
      .Field("minRotY", &LimbsRotator::minRotY)
      .Field("maxRotY", &LimbsRotator::maxRotY)
      .Field("minRotZ", &LimbsRotator::minRotZ)
      .Field("maxRotZ", &LimbsRotator::maxRotZ)
      .Field("delay", &LimbsRotator::delay);
  reg.Component<RandomizeClothesController>("RandomizeClothesController")
      .Field("hair", &RandomizeClothesController::hair)
      .Field("jacket", &RandomizeClothesController::jacket)
      .Field("shirt", &RandomizeClothesController::shirt)
      .Field("pant", &RandomizeClothesController::pant)
      .Field("skirt", &RandomizeClothesController::skirt);
  // The solver is not listed because Awake fetches it from the same object.
  reg.Component<RopeController>("RopeController")
      .Field("rope", &RopeController::rope)
      .Field("coll", &RopeController::coll);

  // For scene bindings: dressing at start, knocking a character down or standing it up.
  UiActions::AddCall<RandomizeClothesController>("Randomize", [](RandomizeClothesController& c) { c.Randomize(); });
  // The argument is part of the name: each string stands for one fixed call, so another argument
  // value would need its own entry.
  UiActions::AddCall<CustomRagdoll>("TurnToKinematic(false)", [](CustomRagdoll& r) { r.TurnToKinematic(false); });
  UiActions::AddCall<CustomRagdoll>("TurnToKinematic(true)", [](CustomRagdoll& r) { r.TurnToKinematic(true); });
}
