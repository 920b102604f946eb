#pragma once
// What the simulation keeps per component. Only the physics module sees these.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletSoftBody/btSoftBody.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
class Rope;
class RopeSolver;
}  // namespace engine

namespace engine::physics_detail {

// Stored in btCollisionObject::userIndex to tell what the user pointer is.
enum class RecordKind : int { None = 0, Collider = 1, Body = 2, Rope = 3 };

struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

struct BodyRecord;
struct JointRecord;
struct RopeRecord;

// The records come and go with their components (a ragdoll's dozens at a time): their blocks are
// the pool's, and so are their lists' (a body made again fills them again from the pool's blocks).
template <class T>
using RecordList = std::vector<T*, PoolAllocator<T*>>;

struct ColliderRecord : PoolAllocated {
  Collider* component = nullptr;
  int id = -1;                 // slot index: the key of trigger pairs, stable while registered
  BodyRecord* body = nullptr;  // the body it belongs to; null when static
  bool resolved = false;       // attached (to a body, or as an object of its own)
  bool pending = false;        // waiting in the simulation's list to be resolved
  bool trigger = false;
  int layer = 0;
  ColliderShape built;  // what the shape was made from
  Vector3 builtScale{1, 1, 1};
  btCollisionShape* shape = nullptr;  // shared with colliders of the same size (ShapeCache)
  // Triggers and static colliders are objects of their own.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  Pose lastPose;  // own objects: the transform pose last pushed
  // Solids on a body: their pose in the body, and the relative transform chain it came from.
  btTransform local = btTransform::getIdentity();
  Matrix4 chain{1.0f};
  int childIndex = -1;
};

struct BodyRecord : PoolAllocated {
  Rigidbody* component = nullptr;
  uint64_t order = 0;  // creation sequence, for a stable write-back order
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;                   // the shape while no solid collider belongs to it
  RecordList<ColliderRecord> solids;    // compounded into the body, childIndex = position
  RecordList<ColliderRecord> triggers;  // objects of their own, following their transforms
  RecordList<JointRecord> joints;
  RecordList<RopeRecord> ropes;  // ropes anchored to it
  bool inWorld = false;
  bool shapeDirty = true;
  bool queued = false;     // in the simulation's list of bodies to rebuild
  bool kinematic = false;  // as configured in Bullet
  int group = 0;
  int mask = 0;
  int depth = 0;
  Pose lastPose;
  bool pendingMove = false;
  btTransform moveTarget = btTransform::getIdentity();
};

struct JointRecord : PoolAllocated {
  ConfigurableJoint* component = nullptr;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  bool inWorld = false;
  // It failed to connect and nothing of its own changed since: only one of its bodies coming into
  // the world can connect it, so a body that comes in need not try every waiting joint.
  bool waiting = false;
  bool framesKnown = false;
  btTransform frameOwn = btTransform::getIdentity();        // in the own body
  btTransform frameConnected = btTransform::getIdentity();  // in the connected body, or in the world
};

struct RopeRecord : PoolAllocated {
  Rope* component = nullptr;
  std::unique_ptr<btSoftBody> body;
  Ref<RopeSolver> solver;
  BodyRecord* startBody = nullptr;
  BodyRecord* endBody = nullptr;
  bool inWorld = false;
  int layer = 0;
};

inline RecordKind KindOf(const btCollisionObject* o) { return static_cast<RecordKind>(o->getUserIndex()); }

}  // namespace engine::physics_detail
