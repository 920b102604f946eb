/*
 * Runs authored calls at the object's start and on trigger contacts that pass the tag and speed
 * checks.
 */
#include "engine/ui/SceneBinding.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void SceneBinding::Start() {
  for (const PersistentCall& call : onStart) call.Invoke();
}

void SceneBinding::OnTriggerEnter(Collider& other) {
  if (onContact.empty() || (contactOnce && contacted_)) return;
  if (!contactTag.empty() && !other.gameObject().CompareTag(contactTag)) return;
  Rigidbody* body = other.attachedRigidbody();
  float speed = body ? glm::length(body->velocity()) : 0;
  // A minimum of 0 switches this test off, so still bodies count; with 5, a speed of exactly 5 is
  // refused.
  if (speed <= minContactSpeed && minContactSpeed > 0) return;
  contacted_ = true;
  for (const PersistentCall& call : onContact) call.Invoke();
}

}  // namespace engine
