// Trigger-begin contacts: found in Bullet's manifolds after a step, delivered to behaviours.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

namespace {

// OnTriggerEnter on every enabled behaviour of `target`, as long as both sides live.
void CallTriggerEnter(GameObject& target, const Ref<Collider>& other) {
  Ref<GameObject> alive(&target);
  const auto& components = target.Components();
  for (size_t i = 0; alive && i < components.size(); ++i) {
    auto* behaviour = components[i]->AsBehaviour();
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    Collider* otherCollider = other.Get();
    if (!otherCollider) return;
    World::SafeCall(behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(*otherCollider); });
  }
}

// One side of a new overlap: the collider's object, then its body's object if that is another one.
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other) {
  Collider* collider = self.Get();
  if (!collider || !other || !collider->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  Ref<Rigidbody> body(collider->attachedRigidbody());
  GameObject& object = collider->gameObject();
  CallTriggerEnter(object, other);
  if (body && &body->gameObject() != &object && self && other && self->isActiveAndEnabled())
    CallTriggerEnter(body->gameObject(), other);
}

}  // namespace

void Simulation::ScanTriggers() {
  triggers_.BeginStep();
  int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > 0) continue;
      ColliderRecord* a = ColliderAt(o0, point.m_index0);
      ColliderRecord* b = ColliderAt(o1, point.m_index1);
      if (a && b && a != b) triggers_.Touch(a->id, b->id);
      break;
    }
    // Without this, points that no longer touch linger and hide exits (and so re-entries).
    manifold->clearManifold();
  }
  triggers_.EndStep();
}

void Simulation::DispatchTriggerEnter() {
  const std::vector<uint64_t>& began = triggers_.Began();
  if (began.empty()) return;
  // Take references first: the calls may disable, destroy or create colliders (and reuse ids).
  enters_.clear();
  for (uint64_t key : began) {
    auto& a = colliderSlots_[static_cast<size_t>(TriggerTracker::First(key))];
    auto& b = colliderSlots_[static_cast<size_t>(TriggerTracker::Second(key))];
    if (a && b) enters_.push_back({Ref<Collider>(a->component), Ref<Collider>(b->component)});
  }
  peakEnters_.Note(enters_);
  for (size_t i = 0; i < enters_.size(); ++i) {
    Deliver(enters_[i].a, enters_[i].b);
    Deliver(enters_[i].b, enters_[i].a);
  }
  enters_.clear();
}

}  // namespace engine::physics_detail
