#pragma once
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/PeakSize.h"
#include "engine/physics/internal/Records.h"
#include "engine/physics/internal/RopeCells.h"
#include "engine/physics/internal/ShapeCache.h"
#include "engine/physics/internal/TriggerTracker.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

// The Bullet world and everything registered with it. Components register on
// enable and leave on disable; changes are queued and pushed into Bullet by
// Flush (before every step and query), so a frame's many changes cost one rebuild.
class Simulation {
 public:
  explicit Simulation(World& world);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Registration, from the components as they are enabled and disabled (SimulatedComponent):
  // one Add and one Remove for each kind.
  BodyRecord* Add(Rigidbody& rigidbody);
  void Remove(BodyRecord* body);
  void BodyReparented(BodyRecord* body) {
    writeOrderDirty_ = true;
    (void)body;
  }
  void ApplyBodySettings(BodyRecord* body);
  ColliderRecord* Add(Collider& collider);
  void Remove(ColliderRecord* collider);
  void ColliderShapeChanged(ColliderRecord* collider);
  // The collider's place may have changed (new parent, trigger flag); `force` re-registers it anyway.
  void ColliderReattach(ColliderRecord* collider, bool force);
  JointRecord* Add(ConfigurableJoint& joint);
  void Remove(JointRecord* joint);
  void ReconnectJoint(JointRecord* joint);
  void ApplyJointDrive(JointRecord* joint);
  RopeRecord* Add(Rope& rope);
  void Remove(RopeRecord* rope);

  // Teleports a body (its transform goes along).
  void Teleport(BodyRecord* body, const Vector3* position, const Quaternion* rotation);

  void Flush();
  void SyncTransforms();
  // Between levels: the room of every list a step or query fills, from what the level holds at
  // its start (bodies, colliders, rope particles), and twice the most each has held so far.
  void ReserveAhead();
  void Step(float dt);
  uint64_t stepCount() const { return steps_; }

  Vector3 gravity() const { return gravity_; }
  void setGravity(const Vector3& gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  uint32_t CollisionMask(int layer) const { return layerMasks_[static_cast<size_t>(layer)]; }

  // Queries (the caller flushes first).
  void SphereCast(std::vector<RaycastHit>& hits, const Vector3& origin, float radius, const Vector3& direction,
                  float maxDistance, uint32_t layerMask, bool withTriggers);
  // The hit list of PhysicsWorld::SphereCastAllShared, its room made ahead with the others.
  std::vector<RaycastHit>& sharedHits() { return sharedHits_; }
  bool Raycast(RaycastHit& hit, const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
               bool withTriggers);
  PhysicsBounds BoundsOf(const ColliderRecord& collider) const;

  // The collider behind a collision object (child index for compound bodies).
  static ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex);
  // Whether a broadphase pair may become a contact (used by the pair filter).
  static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);
  // The nearest registered body at or above the collider's object.
  static BodyRecord* FindBodyFor(const Collider& collider);

  btSoftRigidDynamicsWorld& dynamics() { return *dynamics_; }

 private:
  // Whether the broadphase can take one more object (an error, once, when it cannot).
  bool HasRoomForObject();
  // Bodies, joints and ropes keep their records in lists of their own, in the order they joined;
  // what joins is pushed into Bullet by the next flush.
  template <class Record, class Owner>
  Record* Register(std::vector<std::unique_ptr<Record>>& records, Owner& component);
  // Bodies
  void ConfigureBody(BodyRecord& body);
  void RebuildBody(BodyRecord& body);
  void AddBodyToWorld(BodyRecord& body);
  void RemoveBodyFromWorld(BodyRecord& body);
  void ComputeBodyFilter(BodyRecord& body, int& group, int& mask) const;
  void MarkBodyDirty(BodyRecord& body);
  void SyncBody(BodyRecord& body);
  void WriteBack();
  // Colliders
  void Resolve(ColliderRecord& collider);
  void Unresolve(ColliderRecord& collider);
  void BuildShape(ColliderRecord& collider);
  void AddOwnObject(ColliderRecord& collider);
  void RemoveOwnObject(ColliderRecord& collider);
  void InsertOwnObject(ColliderRecord& collider);
  void ReinsertOwnObject(ColliderRecord& collider);
  void SyncOwnObject(ColliderRecord& collider);
  btTransform ColliderWorldPose(const ColliderRecord& collider, Pose& objectPose) const;
  void QueueResolve(ColliderRecord& collider);
  void RetireShape(ColliderRecord& collider);
  void FreeRetiredShapes();
  // Joints and ropes
  void TryConnect(JointRecord& joint);
  // Whether `body` coming into the world may let the joint connect.
  static bool MayConnectWith(const JointRecord& joint, const BodyRecord& body);
  void Disconnect(JointRecord& joint);
  void ApplyJointTarget(JointRecord& joint);
  void KeepJointAwayFromGimbalLock(JointRecord& joint);
  void TryBuildRope(RopeRecord& rope);
  void DropAnchors(RopeRecord& rope, BodyRecord& body);
  // After a step
  void ScanTriggers();
  void DispatchTriggerEnter();
  void CollectRopeContacts();
  // Room for every particle of a rope touching a few bodies at once.
  static constexpr size_t kContactsPerParticle = 4;
  static size_t ParticlesOf(const RopeRecord& rope);
  void DispatchRopeContacts();
  void RefreshAllFilters();
  void RefreshDamping(float dt);

  World& world_;
  std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  RopeSoftBodySolver ropeSolver_;  // outlives the world, which does not own it
  std::unique_ptr<btSoftRigidDynamicsWorld> dynamics_;
  // Before the world goes: it takes its cells out of the world's distance field.
  std::unique_ptr<RopeCells> ropeCells_;
  std::unique_ptr<ShapeCache> shapes_;  // before the cells go: it clears its own from them
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;

  Vector3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMasks_{};
  float dampingDt_ = 0;

  std::vector<std::unique_ptr<ColliderRecord>> colliderSlots_;  // by id; null when free
  std::vector<int> freeIds_;
  std::vector<ColliderRecord*> ownObjects_;  // colliders with an object of their own, in the world
  std::vector<ColliderRecord*> pendingColliders_;
  std::vector<Collider*> below_;  // a new body's colliders, kept for its room
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<BodyRecord*> writeOrder_;  // parents before children
  bool writeOrderDirty_ = false;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<std::unique_ptr<RopeRecord>> ropes_;
  // Shapes let go of, released once no body points at them any more (the next flush).
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
  std::vector<btCollisionShape*> retiredShapes_;
  bool needsFlush_ = false;
  bool reportedFull_ = false;
  bool filtersDirty_ = false;
  uint64_t nextBodyOrder_ = 1;
  uint64_t steps_ = 0;

  TriggerTracker triggers_;
  // The most each work list has held (see PeakSize).
  PeakSize peakBodies_, peakWriteOrder_, peakEnters_, peakTouches_, peakSwept_, peakQueryHits_;
  struct Enter {
    Ref<Collider> a;
    Ref<Collider> b;
  };
  std::vector<Enter> enters_;
  std::vector<Ref<RopeSolver>> solversThisStep_;
  struct QueryHit {
    int id = 0;
    RaycastHit hit;
  };
  std::vector<QueryHit> queryHits_;
  std::vector<RaycastHit> sharedHits_;

 public:
  struct QueryPoint {
    ColliderRecord* collider = nullptr;
    float fraction = 0;  // of the sweep where it was met; 0 for a touch found without sweeping
    btVector3 point;     // on the collider
    btVector3 normal;    // out of the collider, towards the query
  };

 private:
  std::vector<QueryPoint> touches_;  // everything the swept volume overlaps
  std::vector<QueryPoint> swept_;    // where the moving sphere first meets each of them
};

}  // namespace engine::physics_detail
