#include "engine/physics/internal/ContactSolver.h"

namespace engine::physics_detail {

void ContactSolver::convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
  // Bullet reserves exactly the step's bodies, so each step with a body more than ever (ragdolls
  // piling up) would take new memory: the room doubles instead.
  mostBodies_ = std::max(mostBodies_, numBodies + 1);
  if (m_tmpSolverBodyPool.capacity() < numBodies + 1) m_tmpSolverBodyPool.reserve(2 * (numBodies + 1));
  btSequentialImpulseConstraintSolver::convertBodies(bodies, numBodies, info);
}

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  size_t i = 0;
  ForEachArray([&](auto& array) {
    peaks_[i] = std::max(peaks_[i], array.size());
    ++i;
  });
  // With two friction directions rows come in pairs, interleaving reads rows by contact, and a
  // random order draws from the number of rows: those modes keep every row.
  constexpr int kKeepRows =
      SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS | SOLVER_RANDMIZE_ORDER;
  if (!(info.m_solverMode & kKeepRows)) DropIdleFrictionRows();
  return result;
}

template <class F>
void ContactSolver::ForEachArray(F each) {
  each(m_tmpSolverBodyPool);
  each(m_tmpSolverContactConstraintPool);
  each(m_tmpSolverNonContactConstraintPool);
  each(m_tmpSolverContactFrictionConstraintPool);
  each(m_tmpSolverContactRollingFrictionConstraintPool);
  each(m_orderTmpConstraintPool);
  each(m_orderNonContactConstraintPool);
  each(m_orderFrictionConstraintPool);
  each(m_tmpConstraintSizesPool);
  each(newIndex_);
}

void ContactSolver::ReserveAhead(int objects) {
  size_t i = 0;
  ForEachArray([&](auto& array) {
    int peak = peaks_[i++];
    array.reserve(2 * peak);
  });
  // Bullet asks for room for every body handed over, though some share the static one.
  m_tmpSolverBodyPool.reserve(std::max(2 * mostBodies_, objects + 1));
}

void ContactSolver::DropIdleFrictionRows() {
  btConstraintArray& rows = m_tmpSolverContactFrictionConstraintPool;
  int count = rows.size();
  int kept = 0, firstIdle = -1;
  newIndex_.resizeNoInitialize(count);
  for (int i = 0; i < count; ++i) {
    // Friction 0 bounds the row's impulse to [-0, 0] whatever the contact pushes: it never acts,
    // unless it starts from a last impulse of its own (the point's friction just went to 0).
    if (rows[i].m_friction == 0 && rows[i].m_appliedImpulse == 0) {
      newIndex_[i] = -1;
      if (firstIdle < 0) {
        firstIdle = i;
        idleRow_ = rows[i];
      }
      continue;
    }
    if (kept != i) rows[kept] = rows[i];
    newIndex_[i] = kept++;
  }
  if (firstIdle < 0) return;
  // The contacts of dropped rows share one idle row at the end, which reads back as no friction
  // impulse for their points.
  int idle = kept;
  rows.resizeNoInitialize(idle + 1);
  rows[idle] = idleRow_;
  btConstraintArray& contacts = m_tmpSolverContactConstraintPool;
  for (int c = 0; c < contacts.size(); ++c) {
    int& index = contacts[c].m_frictionIndex;
    index = newIndex_[index] < 0 ? idle : newIndex_[index];
  }
  m_orderFrictionConstraintPool.resizeNoInitialize(rows.size());
  for (int i = 0; i < rows.size(); ++i) m_orderFrictionConstraintPool[i] = i;
}

}  // namespace engine::physics_detail
