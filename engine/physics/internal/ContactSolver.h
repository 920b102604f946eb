#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <algorithm>
#include <array>

namespace engine::physics_detail {

// Bullet's sequential impulse solver, without the friction rows of frictionless contacts.
// Bullet makes a friction row for every contact point and runs it in every pass, though with
// no friction its impulse is clamped to zero each time and moves nothing; a crowd of
// frictionless capsules spends a tenth of its step there. The rows that do work keep their
// order, so what the solver computes is the same.
class ContactSolver final : public btSequentialImpulseConstraintSolver {
 public:
  // Between levels: each work array of a step given room for twice the most a step has
  // used, so that a step with more bodies, contacts or joints than ever (a heap of ragdolls)
  // takes no memory; the bodies' at least for `objects` (each object has one solver body at
  // most, the static ones sharing one more).
  void ReserveAhead(int objects);

 protected:
  void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  void DropIdleFrictionRows();
  template <class F>
  void ForEachArray(F each);

  std::array<int, 10> peaks_{};  // of each work array, in ForEachArray's order
  int mostBodies_ = 0;           // the most bodies handed to a step (and the static one)

  btAlignedObjectArray<int> newIndex_;  // of each friction row after the drop; -1 dropped
  btSolverConstraint idleRow_;
};

}  // namespace engine::physics_detail
