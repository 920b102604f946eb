#include "actors/RigTypes.h"

#include "actors/CustomRagdoll.h"
#include "actors/RagdollData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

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
}
