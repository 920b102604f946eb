/*
 * Flips a list of rigid bodies and up to two animators between animation and physics. Start puts a
 * character that has bodies into the animated state; TurnToKinematic(false) hands it to physics
 * and goes through ToPushRagdoll, which subclasses may replace. Empty references in the body list
 * are skipped.
 */
#include "actors/CustomRagdoll.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
constexpr const char* NoBodies = "rigitBodiesComponents.Count > 0!";
}

void CustomRagdoll::Start() {
  if (rigidBodiesComponents.empty()) {
    Log::Info(NoBodies, this);
    return;
  }
  isKinematicState = true;
  TurnToKinematic(true);
}

// With no bodies listed the call logs that, then still switches the flag and the animators.
// Passing false again pushes the bodies again, as the current state is not checked.
void CustomRagdoll::TurnToKinematic(bool _newState) {
  if (rigidBodiesComponents.empty()) {
    Log::Info(NoBodies, this);
  } else {
    for (const Ref<Rigidbody>& item : rigidBodiesComponents)
      if (Rigidbody* body = item.Get()) {
        body->setIsKinematic(_newState);
        body->setUseGravity(!_newState);
      }
  }
  isKinematicState = _newState;
  if (Animator* weapon = animatorToTurnWeapon.Get()) weapon->setEnabled(_newState);
  if (Animator* character = animatorToTurn.Get()) character->setEnabled(_newState);
  // Comes after the loop above because an impulse does not move a body that is still kinematic.
  if (!isKinematicState) ToPushRagdoll();
  Log::Info(_newState ? "TurnToKinematic _newState = True" : "TurnToKinematic _newState = False", this);
}

bool CustomRagdoll::IsExcepted(const Rigidbody& body) const {
  return std::any_of(exceptionRigidPush.begin(), exceptionRigidPush.end(),
                     [&](const Ref<Rigidbody>& e) { return e.Get() == &body; });
}

void CustomRagdoll::ToPushRagdoll() {
  // Fixed in world space: it does not follow the character's facing or any hitter.
  const Vector3 push = -math::Right * forceToPunch + math::Up * forceToPunchUp;
  for (const Ref<Rigidbody>& item : rigidBodiesComponents) {
    Rigidbody* body = item.Get();
    if (!body) continue;
    if (IsExcepted(*body)) {
      // Written in a line kept from push to push: a punch's log takes no memory.
      static std::string line;
      line.assign("exceptionRigidPush.. itemRigid.name = ").append(body->gameObject().name);
      Log::Info(line, this);
      continue;
    }
    body->AddForce(push, ForceMode::Impulse);
  }
}
