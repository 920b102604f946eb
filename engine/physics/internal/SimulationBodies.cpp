// Rigid bodies: their Bullet set-up, shape rebuilds, and transform sync both ways.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletSettings.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

namespace {

Matrix4 LocalMatrix(const Transform& t) {
  return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Matrix4(1.0f), t.localScale());
}

// The transform of `t` relative to its ancestor `top` (exclusive), built from
// local values only so that it stays bit-for-bit the same while nothing moves.
Matrix4 ChainTo(const Transform& t, const Transform& top, Quaternion* rotation) {
  Matrix4 m(1.0f);
  Quaternion q(1, 0, 0, 0);
  // Each parent is multiplied in on the left, so a point leaves t's space through its nearest
  // parent first. When t is top itself the loop does not run and both results are the identity.
  for (const Transform* x = &t; x && x != &top; x = x->parent()) {
    m = LocalMatrix(*x) * m;
    // The rotation is gathered on its own because a matrix that also holds uneven scale does not
    // give a clean one back.
    q = x->localRotation() * q;
  }
  if (rotation) *rotation = q;
  return m;
}

// Bullet damps by (1 - d)^dt; drag means a factor 1 / (1 + dt * drag) per step.
float DampingFor(float drag, float dt) {
  // Written as a negation so that a NaN drag also ends up as no damping, along with zero and
  // negative values.
  if (!(drag > 0)) return 0;
  // This solves (1 - d)^dt = 1 / (1 + dt * drag) for d. With drag 1 and dt 0.02, d is 1 -
  // 1.02^-50, about 0.63, and 0.37^0.02 gives back roughly 0.98 = 1 / 1.02. dt must be above zero.
  return 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt);
}

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

}  // namespace

// Copies the component's settings onto the Bullet body. The collision shape must already be set,
// because the inertia is worked out from it.
void Simulation::ConfigureBody(BodyRecord& b) {
  const Rigidbody& rb = *b.component;
  btRigidBody& body = *b.body;
  bool kinematic = rb.isKinematic();
  // Bullet takes a mass of zero to mean an immovable body, so a dynamic one keeps at least a
  // sliver.
  float mass = std::max(rb.mass(), 1e-4f);
  if (kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // The empty shape has no extent to take inertia from. A solid ball has 0.4 * m * r^2, which
    // for radius 0.5 is 0.1 * m, so a mass of 2 gives 0.2 about each axis.
    if (body.getCollisionShape() == &b.empty)
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of radius 0.5
    else
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  // setMassProps marks a zero mass static; a kinematic body is kinematic only.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);

  RigidbodyConstraints c = rb.constraints();
  // Bullet multiplies motion along each axis by these factors: 0 freezes the axis, 1 leaves it
  // free.
  auto free = [c](RigidbodyConstraints axis) { return HasAll(c, axis) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
  // The world-space inertia is derived from the local one, so it has to be refreshed after
  // setMassProps.
  body.updateInertiaTensor();
  ChooseGyroscopicTerm(body);

  if (rb.useGravity() && !kinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    // Without this flag Bullet would hand the world's gravity to a dynamic body when it is added,
    // overwriting the zero set below.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Damping depends on the step length. Until one is known, 60 steps a second is assumed, which
  // also keeps DampingFor from dividing by zero.
  float dt = dampingDt_ > 0 ? dampingDt_ : 1.0f / 60.0f;
  body.setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));

  float threshold = rb.sleepThreshold();
  if (threshold > 0) {
    // From e = v^2 / 2: a threshold of 0.005 gives a speed of 0.1, used for both linear and
    // angular motion.
    float speed = std::sqrt(2 * threshold);  // the threshold is an energy per unit mass
    body.setSleepingThresholds(speed, speed);
  }
  // The state is forced because plain setActivationState refuses to leave DISABLE_DEACTIVATION. A
  // body that may sleep again is put back to the ordinary active state.
  if (kinematic || threshold <= 0)
    body.forceActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION)
    body.forceActivationState(ACTIVE_TAG);

  // A Bullet body has a single friction and restitution, so the first solid collider decides for
  // the whole body.
  if (!b.solids.empty()) {
    body.setFriction(b.solids[0]->component->friction());
    body.setRestitution(b.solids[0]->component->bounciness());
  }
  b.kinematic = kinematic;
}

// Takes the body out, refreshes its solids, chooses its shape and puts it back. The order matters:
// ConfigureBody needs the new shape for the inertia, and AddBodyToWorld reads the kinematic flag
// ConfigureBody stores. Leaving the world also disconnects the joints, which are tried again on
// the way in.
void Simulation::RebuildBody(BodyRecord& b) {
  if (b.inWorld) RemoveBodyFromWorld(b);
  const Transform& bodyTransform = b.component->transform();
  Vector3 bodyScale = bodyTransform.lossyScale();
  bool direct = false;
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderRecord& c = *b.solids[i];
    const Transform& t = c.component->transform();
    if (!c.shape || t.lossyScale() != c.builtScale) BuildShape(c);
    Vector3 center = c.component->center();
    Quaternion rotation(1, 0, 0, 0);
    Vector3 position;
    if (&t == &bodyTransform) {
      c.chain = Matrix4(1.0f);
      position = center * bodyScale;
    } else {
      // The chain brings the centre into the body's local space, and the body's own scale is
      // applied last because it is not part of the chain. SyncBody compares later chains with the
      // one kept here.
      c.chain = ChainTo(t, bodyTransform, &rotation);
      position = Vector3(c.chain * Vector4(center, 1)) * bodyScale;
    }
    c.local = ToBt(position, rotation);
    // Matches the order in which children are added to the compound, which is how ColliderAt gets
    // from a child index back to its collider.
    c.childIndex = static_cast<int>(i);
  }
  // A lone collider centred on the body's own object has no offset to express, so its shape is
  // used without a compound around it.
  if (b.solids.size() == 1 && &b.solids[0]->component->transform() == &bodyTransform &&
      b.solids[0]->component->center() == Vector3(0, 0, 0))
    direct = true;

  std::unique_ptr<btCompoundShape> old = std::move(b.compound);
  if (b.solids.empty()) {
    b.body->setCollisionShape(&b.empty);
  } else if (direct) {
    b.body->setCollisionShape(b.solids[0]->shape);
  } else {
    // The first argument asks for an internal tree over the children, which is built only above
    // eight of them.
    auto compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
    for (ColliderRecord* c : b.solids) compound->addChildShape(c->local, c->shape);
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
  }
  if (old) retiredCompounds_.push_back(std::move(old));
  b.shapeDirty = false;
  ConfigureBody(b);
  AddBodyToWorld(b);
}

// A body is one object to the broadphase, so it takes the union of its colliders' layers and
// masks. Solids on layers 3 and 5 give group 8 | 32 = 40. A body without solids uses its own
// object's layer.
void Simulation::ComputeBodyFilter(BodyRecord& b, int& group, int& mask) const {
  uint32_t g = 0, m = 0;
  if (b.solids.empty()) {
    int layer = std::clamp(b.component->gameObject().layer, 0, 31);
    g = 1u << layer;
    m = layerMasks_[static_cast<size_t>(layer)];
  }
  for (const ColliderRecord* c : b.solids) {
    g |= 1u << c->layer;
    m |= layerMasks_[static_cast<size_t>(c->layer)];
  }
  group = static_cast<int>(g);
  mask = static_cast<int>(m);
}

void Simulation::AddBodyToWorld(BodyRecord& b) {
  if (b.inWorld || !HasRoomForObject()) return;
  const Transform& t = b.component->transform();
  Pose pose = PoseOf(t);
  btTransform tr = ToBt(pose.position, pose.rotation);
  b.body->setWorldTransform(tr);
  // With both transforms equal, Bullet sees no movement to turn into a velocity for a kinematic
  // body.
  b.body->setInterpolationWorldTransform(tr);
  ComputeBodyFilter(b, b.group, b.mask);
  dynamics_->addRigidBody(b.body.get(), b.group, b.mask);
  if (b.kinematic || b.component->sleepThreshold() <= 0)
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  else
    b.body->activate(true);
  b.lastPose = pose;
  b.inWorld = true;
  writeOrderDirty_ = true;
  // Joints that were waiting for this body get their chance now that it is in the world.
  for (auto& j : joints_)
    if (!j->inWorld && MayConnectWith(*j, b)) TryConnect(*j);
}

// Joints go first, since a constraint must not outlive its body's place in the world. The loop
// relies on Disconnect taking the joint off b.joints.
void Simulation::RemoveBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  while (!b.joints.empty()) Disconnect(*b.joints.back());
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
  needsFlush_ = true;  // joints come back once it is in again
}

// Carries changes from the transforms into Bullet, the opposite way to WriteBack: first shape and
// layers, then a pose set by hand, then a pending move.
void Simulation::SyncBody(BodyRecord& b) {
  if (!b.inWorld) return;
  const Transform& t = b.component->transform();
  bool rebuild = false, refilter = false;
  for (ColliderRecord* c : b.solids) {
    const Transform& ct = c->component->transform();
    if (ct.lossyScale() != c->builtScale) rebuild = true;
    if (&ct != &t && ChainTo(ct, t, nullptr) != c->chain) rebuild = true;
    int layer = std::clamp(c->component->gameObject().layer, 0, 31);
    if (layer != c->layer) {
      c->layer = layer;
      refilter = true;
    }
  }
  if (rebuild) {
    RebuildBody(b);
  } else if (refilter) {
    int group, mask;
    ComputeBodyFilter(b, group, mask);
    // Bullet fixes group and mask when a body is added, so changing them takes a removal and a new
    // insertion. That also drops the joints, so it is skipped when the union comes out the same.
    if (group != b.group || mask != b.mask) {
      RemoveBodyFromWorld(b);
      AddBodyToWorld(b);
    }
  }

  btRigidBody& body = *b.body;
  Pose pose = PoseOf(t);
  // lastPose is the pose both sides last agreed on, so a difference means something other than
  // WriteBack moved the transform.
  if (!(pose == b.lastPose)) {
    // Moving a transform by hand puts the body there (it only pushes others out of
    // the way); MovePosition is the move that carries them along.
    btTransform tr = ToBt(pose.position, pose.rotation);
    body.setWorldTransform(tr);
    body.setInterpolationWorldTransform(tr);
    if (!b.kinematic) body.activate(true);
    dynamics_->updateSingleAabb(&body);
    b.lastPose = pose;
  }
  if (b.pendingMove) {
    body.setWorldTransform(b.moveTarget);
    // For a kinematic body the interpolation transform stays at the old place, and Bullet derives
    // the velocity that pushes and carries others from the gap between the two.
    if (!b.kinematic) {
      body.setInterpolationWorldTransform(b.moveTarget);
      body.activate(true);
    }
    dynamics_->updateSingleAabb(&body);
  }
}

void Simulation::WriteBack() {
  if (writeOrderDirty_) {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (auto& b : bodies_) {
      b->depth = 0;
      // Counts every ancestor, with or without a body, which is enough to place parents ahead of
      // children.
      for (const Transform* p = b->component->transform().parent(); p; p = p->parent()) ++b->depth;
      writeOrder_.push_back(b.get());
    }
    peakWriteOrder_.Note(writeOrder_);
    // Parents first: writing a parent moves its children's transforms. The creation order is
    // unique, so a plain sort (which, unlike a stable one, takes no buffer) gives one order.
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyRecord* x, const BodyRecord* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->order < y->order;
    });
  }
  for (BodyRecord* b : writeOrder_) {
    if (!b->inWorld) continue;
    const btRigidBody& body = *b->body;
    // A kinematic body is written only after a requested move, and a dynamic one only while awake.
    if (b->kinematic ? !b->pendingMove : !body.isActive()) continue;
    const btTransform& tr = body.getWorldTransform();
    Transform& t = b->component->transform();
    t.SetPositionAndRotation(ToGlm(tr.getOrigin()), ToGlm(tr.getRotation()));
    // Read back from the transform, not copied from Bullet, so that SyncBody compares like with
    // like and does not take this write for a move by hand.
    b->lastPose = PoseOf(t);
    b->pendingMove = false;
  }
}

// A null position or rotation leaves that part as it is. The transform is written even when the
// body is out of the world, because AddBodyToWorld takes the pose from there.
void Simulation::Teleport(BodyRecord* b, const Vector3* position, const Quaternion* rotation) {
  if (!b) return;
  Transform& t = b->component->transform();
  if (position) t.setPosition(*position);
  if (rotation) t.setRotation(*rotation);
  // A move requested earlier would otherwise pull the body away from its new place at the next
  // sync.
  b->pendingMove = false;
  if (!b->inWorld) return;
  Pose pose = PoseOf(t);
  btTransform tr = ToBt(pose.position, pose.rotation);
  b->body->setWorldTransform(tr);
  b->body->setInterpolationWorldTransform(tr);
  if (!b->kinematic) b->body->activate(true);
  dynamics_->updateSingleAabb(b->body.get());
  b->lastPose = pose;
}

}  // namespace engine::physics_detail
