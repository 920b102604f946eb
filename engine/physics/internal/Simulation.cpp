/*
 * Keeps the records of bodies, colliders, joints and ropes, and brings Bullet's world into line
 * with them. Adding a component or changing it mostly queues work and sets needsFlush_; Flush then
 * does it in order of dependence: filters, colliders, bodies, joints, ropes, and last the shapes
 * nobody points at any more. Step flushes and syncs the transforms, runs Bullet once, reads the
 * results back and dispatches the events at the end. Records are held by unique_ptr while queues
 * and other records hold raw pointers, so each Remove clears those pointers before the record is
 * destroyed.
 */
#include "engine/physics/internal/Simulation.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/RopeSolver.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletSettings.h"
#include "engine/physics/internal/Dispatcher.h"

namespace engine::physics_detail {

namespace {

// Layer matrix, then the rules of which shapes may meet at all.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // With a callback set, Bullet skips its own group and mask test, so it is done here. Both
    // directions must agree: one side's mask lacking the other's layer is enough to refuse the
    // pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    return Simulation::PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

template <class List, class T>
void EraseValue(List& list, T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

template <class Record>
void Unregister(std::vector<std::unique_ptr<Record>>& records, const Record* record) {
  // Erasing destroys the record, so the caller's pointer is dead afterwards and this must be its
  // last use.
  auto it = std::find_if(records.begin(), records.end(), [record](auto& p) { return p.get() == record; });
  if (it != records.end()) records.erase(it);
}

}  // namespace

Simulation::Simulation(World& world) : world_(world) {
  layerMasks_.fill(~0u);
  BulletAllocator::Install();
  configuration_ = MakeCollisionConfiguration();
  dispatcher_ = std::make_unique<Dispatcher>(configuration_.get());
  broadphase_ = MakeBroadphase();
  solver_ = MakeSolver();
  dynamics_ = MakeWorld(*dispatcher_, *broadphase_, *solver_, *configuration_, &ropeSolver_);
  // The order matters from here: the rope cells refer to the field inside the world just made, and
  // the shape cache refers to the rope cells.
  ropeCells_ = std::make_unique<RopeCells>(dynamics_->getWorldInfo().m_sparsesdf);
  ropeSolver_.Attach(ropeCells_.get());
  shapes_ = std::make_unique<ShapeCache>(*ropeCells_);
  pairFilter_ = std::make_unique<PairFilter>();
  // Bullet keeps only the pointer; the filter stays owned by pairFilter_.
  dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  setGravity(gravity_);
}

Simulation::~Simulation() {
  // Components normally leave before the world ends; whatever is left goes here.
  auto removeAll = [this](auto& records) {
    while (!records.empty()) {
      // The component may outlive the simulation, so it must not keep a pointer to a record about
      // to go.
      records.back()->component->record_ = nullptr;
      Remove(records.back().get());
    }
  };
  // Joints and ropes go before the bodies they point at.
  removeAll(joints_);
  removeAll(ropes_);
  // Removing a collider empties its slot but leaves the slot in the array, so a loop waiting for
  // an empty array would never end.
  for (auto& slot : colliderSlots_)
    if (slot) {
      slot->component->record_ = nullptr;
      Remove(slot.get());
    }
  removeAll(bodies_);
  // The removals above only retired their shapes, and no flush follows to free them.
  FreeRetiredShapes();
}

bool Simulation::HasRoomForObject() {
  // The limit is one below the capacity: with a capacity of 100, an object is let in while there
  // are 98 and refused at 99.
  if (dynamics_->getNumCollisionObjects() < kBroadphaseCapacity - 1) return true;
  if (!reportedFull_)
    Log::Error("Physics: more than " + std::to_string(kBroadphaseCapacity - 1) +
               " colliders and bodies; those beyond take no part in the simulation");
  reportedFull_ = true;
  return false;
}

void Simulation::setGravity(const Vector3& gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  // Soft bodies, which the ropes are, read gravity from the world info and not from the world's
  // own setting.
  dynamics_->getWorldInfo().m_gravity = ToBt(gravity);
  for (auto& b : bodies_) ConfigureBody(*b);  // bodies without gravity keep none
}

void Simulation::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Both masks change together, so the matrix stays symmetric. Ignoring layers 3 and 5 clears bit
  // 5 in the mask of layer 3 and bit 3 in that of layer 5. Objects already in the world follow at
  // the next flush.
  uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    layerMasks_[static_cast<size_t>(a)] &= ~bitB;
    layerMasks_[static_cast<size_t>(b)] &= ~bitA;
  } else {
    layerMasks_[static_cast<size_t>(a)] |= bitB;
    layerMasks_[static_cast<size_t>(b)] |= bitA;
  }
  filtersDirty_ = true;
  needsFlush_ = true;
}

// ---- registration -----------------------------------------------------------

template <class Record, class Owner>
Record* Simulation::Register(std::vector<std::unique_ptr<Record>>& records, Owner& component) {
  // The record has its own heap block, so the pointer returned stays good when the array grows.
  auto& record = records.emplace_back(std::make_unique<Record>());
  record->component = &component;
  needsFlush_ = true;
  return record.get();
}

BodyRecord* Simulation::Add(Rigidbody& rigidbody) {
  BodyRecord* b = Register(bodies_, rigidbody);
  peakBodies_.Note(bodies_);
  b->order = nextBodyOrder_++;
  // Bullet takes a mass of 0 to mean a static body, hence the small floor. The empty shape stands
  // in until a flush builds the real one.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rigidbody.mass(), 1e-4f), nullptr, &b->empty);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b);
  b->body->setUserIndex(static_cast<int>(RecordKind::Body));
  ConfigureBody(*b);  // forces and impulses work before the first step
  MarkBodyDirty(*b);
  writeOrderDirty_ = true;
  // Colliders at or below it that were static or part of a body further up now belong here.
  rigidbody.gameObject().GetComponentsInChildren(below_);
  for (Collider* c : below_)
    if (c->record_) ColliderReattach(c->record_, false);
  return b;
}

void Simulation::Remove(BodyRecord* b) {
  if (!b) return;
  if (b->inWorld) RemoveBodyFromWorld(*b);
  // Colliders outlive the body: they lose it here and are queued, so that the next flush finds
  // them another body or makes them static.
  for (ColliderRecord* c : b->solids) {
    c->body = nullptr;
    c->resolved = false;
    c->childIndex = -1;
    QueueResolve(*c);
  }
  for (ColliderRecord* c : b->triggers) {
    RemoveOwnObject(*c);
    c->body = nullptr;
    c->resolved = false;
    QueueResolve(*c);
  }
  b->solids.clear();
  b->triggers.clear();
  // All joints are searched, and both ends of each are checked, since the body may be at either.
  for (auto& j : joints_) {
    if (j->own == b) j->own = nullptr;
    if (j->connected == b) j->connected = nullptr;
  }
  while (!b->ropes.empty()) DropAnchors(*b->ropes.back(), *b);
  // The next flush or write-back would otherwise follow a pointer to a freed record.
  EraseValue(dirtyBodies_, b);
  EraseValue(writeOrder_, b);
  // Rope cells may still be keyed by the compound's address, so it is kept until FreeRetiredShapes
  // has dropped them.
  if (b->compound) retiredCompounds_.push_back(std::move(b->compound));
  Unregister(bodies_, b);
  needsFlush_ = true;
}

void Simulation::ApplyBodySettings(BodyRecord* b) {
  if (!b) return;
  if (b->inWorld && b->kinematic != b->component->isKinematic()) {
    // Bullet only takes a change between kinematic and dynamic on a body outside the world.
    RemoveBodyFromWorld(*b);
    // A body let go starts at rest: the speed of its last kinematic move may be a teleport's.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    ConfigureBody(*b);
    AddBodyToWorld(*b);
  } else {
    ConfigureBody(*b);
  }
}

ColliderRecord* Simulation::Add(Collider& collider) {
  int id;
  // Freed slots are used again, last freed first: with slots 0, 1 and 2 and the collider in 1
  // removed, the next one gets id 1 and the array stays at three.
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<int>(colliderSlots_.size());
    colliderSlots_.emplace_back();
  }
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord* c = record.get();
  c->component = &collider;
  c->id = id;
  colliderSlots_[static_cast<size_t>(id)] = std::move(record);
  QueueResolve(*c);
  return c;
}

void Simulation::Remove(ColliderRecord* c) {
  if (!c) return;
  if (c->pending) {
    EraseValue(pendingColliders_, c);
    c->pending = false;
  }
  if (c->resolved) Unresolve(*c);
  // The id is about to be free for another collider, which must not inherit this one's trigger
  // pairs.
  triggers_.Forget(c->id);
  // A body may still point at the shape until its rebuild in the next flush, which frees it.
  if (c->shape) {
    RetireShape(*c);
    needsFlush_ = true;
  }
  int id = c->id;
  colliderSlots_[static_cast<size_t>(id)].reset();
  freeIds_.push_back(id);
}

void Simulation::ColliderShapeChanged(ColliderRecord* c) {
  if (!c || !c->resolved) return;  // a pending collider is built from scratch anyway
  BuildShape(*c);
  // An object of its own takes the new shape at once; a solid on a body waits for the body's
  // rebuild in the next flush.
  if (c->object) {
    c->object->setCollisionShape(c->shape);
    ReinsertOwnObject(*c);
  } else if (c->body) {
    MarkBodyDirty(*c->body);
  }
}

void Simulation::ColliderReattach(ColliderRecord* c, bool force) {
  if (!c) return;
  // Unless forced, a collider whose nearest body is still the one it has is left as it is.
  if (!force && c->resolved && FindBodyFor(*c->component) == c->body) return;
  if (c->resolved) Unresolve(*c);
  QueueResolve(*c);
}

void Simulation::QueueResolve(ColliderRecord& c) {
  // The flag keeps a collider in the list once at most, which Remove relies on: it erases a single
  // entry.
  if (c.pending) return;
  c.pending = true;
  pendingColliders_.push_back(&c);
  needsFlush_ = true;
}

void Simulation::MarkBodyDirty(BodyRecord& b) {
  // Set even when the body is already queued, because it may be waiting only to enter the world,
  // and Flush rebuilds it only if this is set.
  b.shapeDirty = true;
  if (!b.queued) {
    b.queued = true;
    dirtyBodies_.push_back(&b);
  }
  needsFlush_ = true;
}

JointRecord* Simulation::Add(ConfigurableJoint& joint) { return Register(joints_, joint); }

void Simulation::Remove(JointRecord* j) {
  if (!j) return;
  Disconnect(*j);
  Unregister(joints_, j);
}

void Simulation::ReconnectJoint(JointRecord* j) {
  if (!j) return;
  Disconnect(*j);
  // Forgetting the frames has them worked out again, and clearing `waiting` lets the next flush
  // try the joint even if no body came into the world.
  j->framesKnown = false;
  j->waiting = false;
  needsFlush_ = true;
}

RopeRecord* Simulation::Add(Rope& rope) { return Register(ropes_, rope); }

void Simulation::Remove(RopeRecord* r) {
  if (!r) return;
  if (r->inWorld) dynamics_->removeSoftBody(r->body.get());
  r->inWorld = false;
  // Both bodies list the rope by raw pointer. If they are the same body, the second call removes a
  // second entry or finds none.
  if (r->startBody) EraseValue(r->startBody->ropes, r);
  if (r->endBody) EraseValue(r->endBody->ropes, r);
  Unregister(ropes_, r);
}

// ---- pushing changes into Bullet -------------------------------------------

void Simulation::Flush() {
  if (!needsFlush_) return;
  // Cleared before the work, so that anything below that asks for another flush is not lost.
  needsFlush_ = false;
  if (filtersDirty_) RefreshAllFilters();
  // Colliders come before bodies, so that a body is rebuilt with its new solids. Going by index
  // stays valid if the list grows meanwhile.
  for (size_t i = 0; i < pendingColliders_.size(); ++i) Resolve(*pendingColliders_[i]);
  pendingColliders_.clear();
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    BodyRecord& b = *dirtyBodies_[i];
    // Cleared first: a body marked again during its rebuild joins the end of the list, and this
    // loop still reaches it.
    b.queued = false;
    if (b.shapeDirty)
      RebuildBody(b);
    else if (!b.inWorld)
      AddBodyToWorld(b);
  }
  dirtyBodies_.clear();
  // Joints and ropes come after the bodies, which have to be in the world for them to attach.
  for (auto& j : joints_)
    if (!j->inWorld) TryConnect(*j);
  for (auto& r : ropes_)
    if (!r->inWorld) TryBuildRope(*r);
  FreeRetiredShapes();
}

void Simulation::RetireShape(ColliderRecord& c) {
  // The use counted in the shape cache is kept until the list is emptied, so the cache cannot free
  // the shape while a body still points at it.
  retiredShapes_.push_back(c.shape);
  c.shape = nullptr;
}

void Simulation::FreeRetiredShapes() {
  // The ropes' collision cache keys its cells by shape address: a shape made later at a
  // freed one's address would otherwise read the old shape's distances.
  for (auto& shape : retiredCompounds_) ropeCells_->RemoveReferences(shape.get());
  retiredCompounds_.clear();
  // Compounds belong to one body and were freed outright; these are shared, so each entry gives
  // back one use. A shape let go by two colliders is listed twice.
  for (btCollisionShape* shape : retiredShapes_) shapes_->Release(shape);
  retiredShapes_.clear();
}

void Simulation::RefreshAllFilters() {
  filtersDirty_ = false;
  for (ColliderRecord* c : ownObjects_) {
    btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
    // Bullet copies group and mask into the proxy on insertion, so a new mask needs a reinsertion.
    // Objects whose mask is unchanged are left in place.
    if (proxy && static_cast<uint32_t>(proxy->m_collisionFilterMask) != layerMasks_[static_cast<size_t>(c->layer)])
      ReinsertOwnObject(*c);
  }
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    int group, mask;
    ComputeBodyFilter(*b, group, mask);
    if (group != b->group || mask != b->mask) {
      RemoveBodyFromWorld(*b);
      AddBodyToWorld(*b);
    }
  }
  for (auto& r : ropes_) {
    if (!r->inWorld) continue;
    dynamics_->removeSoftBody(r->body.get());
    dynamics_->addSoftBody(r->body.get(), static_cast<int>(1u << r->layer),
                           static_cast<int>(layerMasks_[static_cast<size_t>(r->layer)]));
  }
}

void Simulation::ReserveAhead() {
  // What the level holds now; lists also keep room for twice their most so far (PeakSize).
  const int objects = dynamics_->getNumCollisionObjects();
  const size_t colliders = colliderSlots_.size() - freeIds_.size();
  size_t particles = 0;
  for (auto& r : ropes_) particles += ParticlesOf(*r);
  static_cast<SweepAndPrune&>(*broadphase_).ReserveAhead();
  static_cast<ContactSolver&>(*solver_).ReserveAhead(objects);
  triggers_.ReserveAhead();
  shapes_->ReserveAhead(colliders);
  ropeCells_->ReserveAhead(particles);
  peakBodies_.Reserve(bodies_);
  peakWriteOrder_.Reserve(writeOrder_);
  peakEnters_.Reserve(enters_);
  // A query has a hit per collider at most, and a point or a meeting per collider it reaches.
  peakTouches_.Reserve(touches_);
  peakSwept_.Reserve(swept_);
  peakQueryHits_.Reserve(queryHits_);
  // Reserving never shrinks, so the larger demand wins: a peak of 30 and 100 colliders give room
  // for 60, then for 100.
  for (auto* list : {&touches_, &swept_}) list->reserve(colliders);
  queryHits_.reserve(colliders);
  sharedHits_.reserve(queryHits_.capacity());
  // Each solver's contacts: a few for every particle of the ropes it gathers.
  for (auto& r : ropes_) {
    RopeSolver* solver = r->solver.Get();
    if (!solver) continue;
    // Ropes can share a solver, whose contacts then cover all of them: ropes of 20 and 30
    // particles need room for 50 particles' contacts.
    size_t gathered = 0;
    for (auto& other : ropes_)
      if (other->solver.Get() == solver) gathered += ParticlesOf(*other);
    solver->contacts_.reserve(kContactsPerParticle * gathered);
  }
}

void Simulation::SyncTransforms() {
  Flush();
  for (size_t i = 0; i < ownObjects_.size(); ++i) SyncOwnObject(*ownObjects_[i]);
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  Flush();  // a body rebuilt above may have let a joint or rope connect
  for (auto& j : joints_) KeepJointAwayFromGimbalLock(*j);
}

void Simulation::Step(float dt) {
  // Written this way round, the test also turns away a NaN.
  if (!(dt > 0)) return;
  if (dt != dampingDt_) RefreshDamping(dt);
  SyncTransforms();
  // With 0 substeps allowed, Bullet takes a single step of exactly dt and does not split or save
  // up time.
  dynamics_->stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  ScanTriggers();
  CollectRopeContacts();
  // The rope's distance field caches cells per shape; let old ones go now and then.
  if (!ropes_.empty() && steps_ % 256 == 0) ropeCells_->GarbageCollect();
  DispatchTriggerEnter();
  DispatchRopeContacts();
}

void Simulation::RefreshDamping(float dt) {
  // Stored before the loop, as ConfigureBody is not handed the step length.
  dampingDt_ = dt;
  for (auto& b : bodies_) ConfigureBody(*b);
}

}  // namespace engine::physics_detail
