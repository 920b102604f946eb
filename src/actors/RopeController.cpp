#include "actors/RopeController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rope.h"
#include "engine/physics/RopeSolver.h"

using namespace engine;

void RopeController::Awake() {
  solver = GetComponent<RopeSolver>();
  // Never unsubscribed: the solver lives and dies on this same object.
  if (RopeSolver* s = solver.Get()) s->OnCollision.Subscribe(this, &RopeController::OnRopeCollision);
}

void RopeController::OnRopeCollision(const std::vector<RopeContact>& contacts) {
  for (const RopeContact& contact : contacts) {
    if (contact.distance >= TouchDistance) continue;
    if (Collider* companion = coll.Get(); companion && companion->enabled()) companion->setEnabled(false);
    if (Rope* r = rope.Get()) {
      // The particle index names the element to cut.
      if (contact.particle < r->elementCount()) r->Tear(contact.particle);
      r->RebuildConstraintsFromElements();
    }
    return;
  }
}
