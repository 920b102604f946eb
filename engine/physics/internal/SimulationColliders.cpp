// Colliders: where they belong, their Bullet shapes, and the objects of their own.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

namespace {

constexpr float kMinExtent = 1e-4f;  // a collider scaled to nothing keeps a speck of a shape
constexpr float kDefaultMargin = 0.04f;

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

BodyRecord* Simulation::FindBodyFor(const Collider& collider) {
  // A plane has no mass to move: it stays static wherever it is.
  if (collider.shape().kind == ColliderShape::Kind::Plane) return nullptr;
  // The search starts at the collider's own object, so a body there wins over one on a parent. A
  // Rigidbody without a record is passed over and the search goes on upwards.
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().Components())
      if (auto* rb = ComponentAs<Rigidbody>(component.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

ColliderRecord* Simulation::ColliderAt(const btCollisionObject* object, int childIndex) {
  switch (KindOf(object)) {
    case RecordKind::Collider: return static_cast<ColliderRecord*>(object->getUserPointer());
    case RecordKind::Body: {
      auto* b = static_cast<BodyRecord*>(object->getUserPointer());
      if (b->solids.empty()) return nullptr;
      // Without a compound the body carries the first solid's shape directly, so the child index
      // has no meaning.
      if (!b->compound) return b->solids[0];
      if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
      return b->solids[static_cast<size_t>(childIndex)];
    }
    default: return nullptr;
  }
}

bool Simulation::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
  RecordKind ka = KindOf(a), kb = KindOf(b);
  if (ka == RecordKind::Rope || kb == RecordKind::Rope) {
    if (ka == kb) return false;
    // Soft contacts ignore the no-response flag, so ropes never meet triggers.
    return a->hasContactResponse() && b->hasContactResponse();
  }
  struct Side {
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
  };
  // A static collider leaves body null. A trigger below a body names that body but does not count
  // as dynamic.
  auto describe = [](const btCollisionObject* o, RecordKind kind) {
    Side s;
    if (kind == RecordKind::Body) {
      s.body = static_cast<const BodyRecord*>(o->getUserPointer());
      s.dynamic = !s.body->kinematic;
    } else if (kind == RecordKind::Collider) {
      auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
      s.body = c->body;
      s.trigger = c->trigger;
    }
    return s;
  };
  // For example, a trigger without a body against a kinematic body passes: one side has a body,
  // and the trigger exempts the pair from the test for immovables. The same trigger against a
  // static collider is turned down by the second test.
  Side sa = describe(a, ka), sb = describe(b, kb);
  if (sa.body && sa.body == sb.body) return false;                             // parts of one body never meet
  if (!sa.body && !sb.body) return false;                                      // static meets static: nothing to report
  if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;  // no response between immovables
  return true;
}

// Decides where a collider lives. Triggers and colliders without a body get a collision object of
// their own, while a solid below a body becomes part of that body's shape when the body is next
// rebuilt.
void Simulation::Resolve(ColliderRecord& c) {
  c.pending = false;
  if (c.resolved) return;
  Collider& collider = *c.component;
  c.trigger = collider.isTrigger();
  c.layer = std::clamp(collider.gameObject().layer, 0, 31);
  BodyRecord* body = FindBodyFor(collider);
  BuildShape(c);
  // Set before the object enters the world, since PairAllowed reads it to keep a trigger from
  // meeting its own body.
  c.body = body;
  if (c.trigger || !body) {
    AddOwnObject(c);
    if (body) body->triggers.push_back(&c);
  } else {
    body->solids.push_back(&c);
    MarkBodyDirty(*body);
  }
  c.resolved = true;
}

void Simulation::Unresolve(ColliderRecord& c) {
  RemoveOwnObject(c);  // also when it did not fit in the world
  if (c.body) {
    // Goes by the stored flag, not the component's current one, because the stored flag tells
    // which list Resolve put the collider in.
    auto& list = c.trigger ? c.body->triggers : c.body->solids;
    auto it = std::find(list.begin(), list.end(), &c);
    if (it != list.end()) list.erase(it);
    // Only solids are part of the body's shape, so losing a trigger needs no rebuild.
    if (!c.trigger) MarkBodyDirty(*c.body);
  }
  c.body = nullptr;
  c.resolved = false;
  c.childIndex = -1;
  triggers_.Forget(c.id);
}

// The world scale is baked into the key's sizes, so a change of scale needs a new shape. Callers
// notice it by comparing lossyScale with builtScale, which is recorded at the end.
void Simulation::BuildShape(ColliderRecord& c) {
  ColliderShape s = c.component->shape();
  Vector3 scale = c.component->transform().lossyScale();
  ShapeKey key;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet wants half extents, and abs copes with mirrored scales. A box of size (2, 1, 0.02)
      // at scale 1 has halves (1, 0.5, 0.01), so its margin drops from 0.04 to 0.005.
      Vector3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vector3(kMinExtent));
      key = {ShapeKey::Kind::Box, half.x, half.y, half.z,
             // The margin lies inside the box; a thin box needs a thinner one.
             std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z}))};
      break;
    }
    case ColliderShape::Kind::Sphere: {
      key.kind = ShapeKey::Kind::Sphere;
      // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1, 3,
      // 2) becomes 1.5.
      key.a = std::max(std::abs(s.radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}),
                       kMinExtent);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      // The radius follows the larger scale of the two axes across the capsule, and the length
      // follows the scale along it.
      float across = axis == 0   ? MaxAbs(scale.y, scale.z)
                     : axis == 1 ? MaxAbs(scale.x, scale.z)
                                 : MaxAbs(scale.x, scale.y);
      float r = std::max(std::abs(s.radius) * across, kMinExtent);
      float length = std::abs(s.height * scale[axis]);
      key.kind = axis == 0 ? ShapeKey::Kind::CapsuleX : axis == 1 ? ShapeKey::Kind::CapsuleY : ShapeKey::Kind::CapsuleZ;
      key.a = r;
      // The component's height includes both caps, while Bullet's is the distance between their
      // centres: height 2 with radius 0.5 gives 1. A capsule shorter than its two caps becomes a
      // sphere.
      key.b = std::max(length - 2 * r, 0.0f);
      break;
    }
    case ColliderShape::Kind::Plane: key = {ShapeKey::Kind::Plane, 0, 0, 0, 0}; break;
  }
  btCollisionShape* shape = shapes_->Acquire(key);
  // The old shape is retired and not released on the spot, because a body may point at it until
  // the next flush.
  if (c.shape) RetireShape(c);
  c.shape = shape;
  c.built = s;
  c.builtScale = scale;
}

// Returns the pose of the shape's centre and hands out the object's own pose through objectPose.
// An unrotated object at (5, 0, 0) with scale 2 and centre (1, 0, 0) gives (7, 0, 0) and (5, 0,
// 0).
btTransform Simulation::ColliderWorldPose(const ColliderRecord& c, Pose& objectPose) const {
  const Transform& t = c.component->transform();
  objectPose = {t.position(), t.rotation()};
  Vector3 offset = objectPose.rotation * (c.component->center() * t.lossyScale());
  return ToBt(objectPose.position + offset, objectPose.rotation);
}

void Simulation::InsertOwnObject(ColliderRecord& c) {
  // When the broadphase is full the collider stays out, and objectInWorld remains false to tell
  // callers so.
  if (!HasRoomForObject()) return;
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape);
  // This replaces the whole set of flags. A trigger reports overlaps without pushing anything.
  o.setCollisionFlags(c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : btCollisionObject::CF_STATIC_OBJECT);
  o.setFriction(c.component->friction());
  o.setRestitution(c.component->bounciness());
  // Also stores the object's pose in lastPose, so the next SyncOwnObject finds nothing to move.
  btTransform pose = ColliderWorldPose(c, c.lastPose);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  dynamics_->addCollisionObject(&o, static_cast<int>(1u << c.layer),
                                static_cast<int>(layerMasks_[static_cast<size_t>(c.layer)]));
  // Triggers look for overlaps every step; static colliders wait to be hit.
  o.forceActivationState(c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.objectInWorld = true;
}

void Simulation::AddOwnObject(ColliderRecord& c) {
  // The object is made once and kept when it leaves the world, so adding it again reuses it. The
  // index goes with the pointer because it tells readers which record type the pointer leads to.
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c);
    c.object->setUserIndex(static_cast<int>(RecordKind::Collider));
  }
  InsertOwnObject(c);
  if (c.objectInWorld) ownObjects_.push_back(&c);
}

// Harmless for a solid that is part of a body: it is not in the list and has no object in the
// world.
void Simulation::RemoveOwnObject(ColliderRecord& c) {
  auto it = std::find(ownObjects_.begin(), ownObjects_.end(), &c);
  if (it != ownObjects_.end()) ownObjects_.erase(it);
  if (!c.objectInWorld) return;
  dynamics_->removeCollisionObject(c.object.get());
  c.objectInWorld = false;
}

// Leaves ownObjects_ untouched. If the object no longer fits, it stays listed with objectInWorld
// false, and SyncOwnObject passes over it.
void Simulation::ReinsertOwnObject(ColliderRecord& c) {
  if (!c.objectInWorld) return;
  dynamics_->removeCollisionObject(c.object.get());
  c.objectInWorld = false;
  InsertOwnObject(c);
}

void Simulation::SyncOwnObject(ColliderRecord& c) {
  if (!c.objectInWorld) return;
  const Transform& t = c.component->transform();
  int layer = std::clamp(c.component->gameObject().layer, 0, 31);
  bool reinsert = false;
  // The layer filter is handed to Bullet only on insertion, so a new layer means inserting again.
  if (layer != c.layer) {
    c.layer = layer;
    reinsert = true;
  }
  // BuildShape only changes the record; the object receives the new shape in InsertOwnObject.
  if (t.lossyScale() != c.builtScale) {
    BuildShape(c);
    reinsert = true;
  }
  if (reinsert) {
    ReinsertOwnObject(c);  // places it too
    return;
  }
  Pose pose{t.position(), t.rotation()};
  if (pose == c.lastPose) return;
  btTransform world = ColliderWorldPose(c, c.lastPose);
  c.object->setWorldTransform(world);
  c.object->setInterpolationWorldTransform(world);
  // The broadphase keeps its own box for the object, which has to follow the new transform.
  dynamics_->updateSingleAabb(c.object.get());
}

// Works from the transform as it is now, so it also serves solids that have no collision object of
// their own. An unresolved collider gives default bounds.
PhysicsBounds Simulation::BoundsOf(const ColliderRecord& c) const {
  if (!c.resolved || !c.shape) return {};
  Pose objectPose;
  btTransform pose = ColliderWorldPose(c, objectPose);
  btVector3 lo, hi;
  c.shape->getAabb(pose, lo, hi);
  PhysicsBounds bounds;
  bounds.center = ToGlm((lo + hi) * 0.5f);
  bounds.size = ToGlm(hi - lo);
  return bounds;
}

}  // namespace engine::physics_detail
