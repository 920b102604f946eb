/*
 * Answers queries about a rope's particles and cuts or restores its links. The element list holds
 * the lasting state and the soft body's links follow it: Tear marks an element and drops its link,
 * and RebuildConstraintsFromElements makes links anew for the elements not torn.
 */
#include "engine/physics/Rope.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/SimulationLink.h"

namespace engine {

template class SimulatedComponent<Behaviour, physics_detail::RopeRecord>;

bool Rope::IsSimulated() const {
  // The sync may bring the record into the world, so inWorld is read again below.
  if (record_ && !record_->inWorld) world_->SyncTransforms();
  return record_ && record_->inWorld;
}

int Rope::particleCount() const { return IsSimulated() ? record_->body->m_nodes.size() : 0; }

Vector3 Rope::particlePosition(int index) const {
  if (index < 0 || index >= particleCount()) return Vector3(0);
  return physics_detail::ToGlm(record_->body->m_nodes[index].m_x);
}

bool Rope::Tear(int element) {
  if (element < 0 || element >= elementCount() || elements_[static_cast<size_t>(element)].torn) return false;
  RopeElement& e = elements_[static_cast<size_t>(element)];
  e.torn = true;
  // Without a body the mark alone counts as a tear.
  if (!record_ || !record_->body) return true;
  btSoftBody& body = *record_->body;
  const btSoftBody::Node* a = &body.m_nodes[e.particle1];
  const btSoftBody::Node* b = &body.m_nodes[e.particle2];
  for (int i = 0; i < body.m_links.size(); ++i) {
    const btSoftBody::Link& link = body.m_links[i];
    if ((link.m_n[0] == a && link.m_n[1] == b) || (link.m_n[0] == b && link.m_n[1] == a)) {
      // The last link fills the gap (cutting link 3 of 10 moves link 9 there), so link order may
      // stop matching element order; hence the search by nodes.
      body.m_links.swap(i, body.m_links.size() - 1);
      body.m_links.pop_back();
      break;
    }
  }
  return true;
}

void Rope::RebuildConstraintsFromElements() {
  if (!record_ || !record_->body) return;
  btSoftBody& body = *record_->body;
  body.m_links.resize(0);
  for (const RopeElement& e : elements_) {
    if (e.torn) continue;
    body.appendLink(e.particle1, e.particle2, body.m_materials[0], false);
    btSoftBody::Link& link = body.m_links[body.m_links.size() - 1];
    // appendLink measures the nodes' present distance; the solver reads both the length and its
    // square.
    link.m_rl = e.restLength;
    link.m_c1 = e.restLength * e.restLength;
  }
  // Bullet would otherwise reset the rest lengths to the current, stretched distances.
  body.m_bUpdateRtCst = false;
  body.updateLinkConstants();
}

}  // namespace engine
