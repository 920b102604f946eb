// Ropes as Bullet soft bodies: building, anchors, and each step's contacts.
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/RopeSolver.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

// Builds ropes as soft bodies, ties their ends to rigid bodies, and gathers their contacts for the
// RopeSolver above them. TryBuildRope returns without building while a named end body is not in
// the world, so it can be called again later. Rope and body then point at each other, and
// DropAnchors must undo both directions before the body goes. CollectRopeContacts fills each
// solver's list for the current step, and DispatchRopeContacts afterwards raises the event for the
// solvers it listed.
void Simulation::TryBuildRope(RopeRecord& r) {
  if (r.inWorld) return;
  Rope& rope = *r.component;
  BodyRecord* startBody = nullptr;
  BodyRecord* endBody = nullptr;
  if (rope.startBody) {
    startBody = rope.startBody->record_;
    if (!startBody || !startBody->inWorld) return;  // wait for the body
  }
  if (rope.endBody) {
    endBody = rope.endBody->record_;
    if (!endBody || !endBody->inWorld) return;
  }
  const Transform& t = rope.transform();
  btVector3 from = ToBt(t.TransformPoint(rope.startPoint));
  btVector3 to = ToBt(t.TransformPoint(rope.endPoint));
  int particles = std::max(rope.particles, 2);
  // Bit 1 fixes the start and bit 2 the end, so both give 3. An end with a body stays unfixed,
  // because its anchor has to move it along.
  int fixeds = (rope.pinStart && !startBody ? 1 : 0) | (rope.pinEnd && !endBody ? 2 : 0);
  // CreateRope counts the particles between the two ends: 10 particles are passed as 8.
  r.body.reset(btSoftBodyHelpers::CreateRope(dynamics_->getWorldInfo(), from, to, particles - 2, fixeds));
  btSoftBody& body = *r.body;
  body.m_cfg.piterations = std::max(rope.solverIterations, 1);
  body.m_materials[0]->m_kLST = std::clamp(rope.stiffness, 0.001f, 1.0f);
  body.setTotalMass(std::max(rope.mass, 1e-4f));
  body.getCollisionShape()->setMargin(std::max(rope.thickness, 1e-3f));
  body.setUserPointer(&r);
  body.setUserIndex(static_cast<int>(RecordKind::Rope));
  if (startBody) {
    body.appendAnchor(0, startBody->body.get(), true);
    startBody->ropes.push_back(&r);
  }
  if (endBody) {
    body.appendAnchor(particles - 1, endBody->body.get(), true);
    // With one body at both ends the rope is listed once, matching the single erase in
    // DropAnchors.
    if (endBody != startBody) endBody->ropes.push_back(&r);
  }
  r.startBody = startBody;
  r.endBody = endBody;
  r.layer = std::clamp(rope.gameObject().layer, 0, 31);
  dynamics_->addSoftBody(&body, static_cast<int>(1u << r.layer),
                         static_cast<int>(layerMasks_[static_cast<size_t>(r.layer)]));
  rope.elements_.clear();
  for (int i = 0; i < body.m_links.size(); ++i) {
    const btSoftBody::Link& link = body.m_links[i];
    // The nodes lie in one array, so subtracting its first address turns a node pointer into a
    // particle index.
    rope.elements_.push_back({static_cast<int>(link.m_n[0] - &body.m_nodes[0]),
                              static_cast<int>(link.m_n[1] - &body.m_nodes[0]), static_cast<float>(link.m_rl), false});
  }
  r.solver = Ref<RopeSolver>(rope.GetComponentInParent<RopeSolver>());
  r.inWorld = true;
}

void Simulation::DropAnchors(RopeRecord& r, BodyRecord& b) {
  // An anchor must never outlive its body.
  if (r.body) {
    btSoftBody& body = *r.body;
    // Going backwards, the anchor swapped into slot i has already been checked, so removal skips
    // none.
    for (int i = body.m_anchors.size() - 1; i >= 0; --i)
      if (body.m_anchors[i].m_body == b.body.get()) {
        body.m_anchors[i].m_node->m_battach = 0;
        body.m_anchors.swap(i, body.m_anchors.size() - 1);
        body.m_anchors.pop_back();
      }
    // Undoes the collision exemption that appendAnchor set up through its last argument, true.
    body.m_collisionDisabledObjects.remove(b.body.get());
  }
  if (r.startBody == &b) r.startBody = nullptr;
  if (r.endBody == &b) r.endBody = nullptr;
  auto it = std::find(b.ropes.begin(), b.ropes.end(), &r);
  if (it != b.ropes.end()) b.ropes.erase(it);
}

size_t Simulation::ParticlesOf(const RopeRecord& r) {
  return r.body ? static_cast<size_t>(r.body->m_nodes.size())
                : static_cast<size_t>(std::max(r.component->particles, 2));
}

void Simulation::CollectRopeContacts() {
  solversThisStep_.clear();
  for (auto& r : ropes_) {
    if (!r->inWorld) continue;
    RopeSolver* solver = r->solver.Get();
    if (!solver) {
      solver = r->component->GetComponentInParent<RopeSolver>();
      r->solver = Ref<RopeSolver>(solver);
      if (!solver) continue;
      // So that a new peak of contacts during play does not grow the list.
      solver->contacts_.reserve(solver->contacts_.capacity() + kContactsPerParticle * ParticlesOf(*r));
    }
    // The first rope of a solver in this step clears the old contacts; further ropes under the
    // same solver append to the same list.
    if (solver->step_ != steps_) {
      solver->step_ = steps_;
      solver->contacts_.clear();
      // Listed before contacts are looked at, so the event is also raised with an empty list.
      solversThisStep_.emplace_back(solver);
    }
    const btSoftBody& body = *r->body;
    for (int i = 0; i < body.m_rcontacts.size(); ++i) {
      const btSoftBody::RContact& c = body.m_rcontacts[i];
      RopeContact contact;
      contact.particle = static_cast<int>(c.m_node - &body.m_nodes[0]);
      // Signed distance from the contact plane, negative inside: normal (0, 1, 0), offset -2 and a
      // node at height 1.9 give -0.1.
      contact.distance = static_cast<float>(c.m_cti.m_normal.dot(c.m_node->m_x) + c.m_cti.m_offset);
      contact.normal = ToGlm(c.m_cti.m_normal);
      contact.rope = r->component;
      ColliderRecord* other = c.m_cti.m_colObj ? ColliderAt(c.m_cti.m_colObj, 0) : nullptr;
      contact.other = other ? other->component : nullptr;
      solver->contacts_.push_back(contact);
    }
  }
}

void Simulation::DispatchRopeContacts() {
  for (size_t i = 0; i < solversThisStep_.size(); ++i) {
    // Looked up again for each call, since an earlier handler may have destroyed or disabled this
    // solver.
    RopeSolver* solver = solversThisStep_[i].Get();
    if (solver && solver->isActiveAndEnabled()) solver->OnCollision.Raise(solver->contacts_);
  }
}

}  // namespace engine::physics_detail
