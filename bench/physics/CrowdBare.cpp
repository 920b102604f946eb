// The same crowd scene on bare Bullet: no engine, the steering and trigger
// bookkeeping written straight against Bullet's objects.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>

#include "CrowdScene.h"
#include "engine/physics/internal/BulletSettings.h"
#include "engine/physics/internal/Dispatcher.h"

namespace crowd {

// Builds the layout from static boxes, trigger volumes and capsule walkers, then reports the mean
// milliseconds per step and how many trigger entries began. Each call of stepOnce steers every
// walker, advances the world once, and gathers the trigger pairs that touch. Comparing that sorted
// list with the previous step's gives the new entries. One untimed step comes first, then kSteps
// timed ones.
RunResult RunBare(const Layout& layout, const Options& options) {
  // Bullet tests a pair only if each side's mask includes the other's group, so statics and
  // triggers, which both name only the crowd, never pair with each other.
  constexpr int kStatic = 1, kCrowd = 2, kTrigger = 4;
  // The engine's world, made and set up as the engine makes it, with its trigger pairs.
  namespace detail = engine::physics_detail;
  // The world keeps pointers to these parts, so they are declared before it and destroyed after
  // it.
  auto configuration = detail::MakeCollisionConfiguration();
  detail::Dispatcher dispatcher(configuration.get());
  auto broadphase = detail::MakeBroadphase();
  auto solver = detail::MakeSolver();
  auto worldPtr = detail::MakeWorld(dispatcher, *broadphase, *solver, *configuration);
  btDiscreteDynamicsWorld& world = *worldPtr;
  world.setGravity(btVector3(0, -kGravity, 0));

  // The world does not own what is added to it; these vectors keep the shapes and objects alive
  // for the whole run.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto addStatic = [&](Vec3 at, std::unique_ptr<btCollisionShape> shape) {
    shapes.push_back(std::move(shape));
    // Mass 0 makes the body static. With no motion state, the transform is set by hand, before the
    // body is added, so that the broadphase files it at the right place.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    world.addRigidBody(body.get(), kStatic, kCrowd);
    objects.push_back(std::move(body));
  };
  // Both grounds have their surface at height 0: the box is centred at -0.5 with a half height of
  // 0.5.
  if (options.boxGround)
    addStatic({0, -0.5f, 0}, std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)));
  else
    addStatic({0, 0, 0}, std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
  for (const Box& b : layout.boxes)
    addStatic(b.center, std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));

  btBoxShape triggerShape(btVector3(kTriggerHalf[0], kTriggerHalf[1], kTriggerHalf[2]));
  for (size_t i = 0; i < layout.triggers.size(); ++i) {
    const Vec3& t = layout.triggers[i];
    auto trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(&triggerShape);
    // Contacts are still found but push nothing; stepOnce also recognises trigger pairs by this
    // flag.
    trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(t.x, t.y, t.z)));
    // Triggers take indices from 0 and walkers follow on, so no two share one: with 3 triggers,
    // the first walker is 3.
    trigger->setUserIndex(static_cast<int>(i));
    world.addCollisionObject(trigger.get(), kTrigger, kCrowd);
    trigger->forceActivationState(DISABLE_DEACTIVATION);
    objects.push_back(std::move(trigger));
  }

  btCapsuleShape capsuleShape(kRadius, kCylinder);
  btVector3 inertia;
  capsuleShape.calculateLocalInertia(1, inertia);
  std::vector<btRigidBody*> walkers;
  for (size_t i = 0; i < layout.capsules.size(); ++i) {
    const Vec3& c = layout.capsules[i];
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsuleShape, inertia);
    info.m_friction = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    // Only yaw is left free, which keeps the capsules upright.
    body->setAngularFactor(btVector3(0, 1, 0));
    detail::ChooseGyroscopicTerm(*body);
    body->setUserIndex(static_cast<int>(layout.triggers.size() + i));
    world.addRigidBody(body.get(), kCrowd, kStatic | kCrowd | kTrigger);
    // Walkers never fall asleep, so each step pays for the whole crowd.
    body->forceActivationState(DISABLE_DEACTIVATION);
    walkers.push_back(body.get());
    objects.push_back(std::move(body));
  }

  std::vector<uint64_t> touching, previous, began;
  long entries = 0;
  long step = 0;
  auto stepOnce = [&] {
    for (size_t i = 0; i < walkers.size(); ++i) {
      btRigidBody& body = *walkers[i];
      const btTransform& tr = body.getWorldTransform();
      btVector3 p = tr.getOrigin(), f = tr.getBasis().getColumn(2), v = body.getLinearVelocity();
      float yawRate;
      Vec3 force;
      // Since step counts finished steps, step + 1 is the one about to run.
      Steer({p.x(), p.y(), p.z()}, {f.x(), f.y(), f.z()}, {v.x(), v.y(), v.z()},
            Target(layout, static_cast<int>(i), step + 1), yawRate, force);
      body.setAngularVelocity(btVector3(0, yawRate, 0));
      body.applyCentralForce(btVector3(force.x, force.y, force.z));
    }
    // Zero substeps makes Bullet advance exactly once by kDt instead of accumulating time; the
    // applied forces are cleared afterwards.
    world.stepSimulation(kDt, 0, kDt);
    ++step;
    touching.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (a->hasContactResponse() && b->hasContactResponse()) continue;
      // A manifold may keep points that are near but still apart, so one at distance zero or less
      // is required; the break records the pair once.
      for (int p = 0; p < manifold->getNumContacts(); ++p)
        if (manifold->getContactPoint(p).getDistance() <= 0) {
          int x = std::min(a->getUserIndex(), b->getUserIndex()), y = std::max(a->getUserIndex(), b->getUserIndex());
          // The lower index goes in the high half, whichever body came first: 2 and 5 give 2 *
          // 2^32 + 5 = 8589934597.
          touching.push_back(static_cast<uint64_t>(x) << 32 | static_cast<uint32_t>(y));
          break;
        }
      manifold->clearManifold();
    }
    // set_difference needs both lists sorted. If the last step had pairs A and B and this one has
    // B and C, only C counts as an entry.
    std::sort(touching.begin(), touching.end());
    began.clear();
    std::set_difference(touching.begin(), touching.end(), previous.begin(), previous.end(), std::back_inserter(began));
    entries += static_cast<long>(began.size());
    std::swap(touching, previous);
  };

  // Pairs that already overlap at the start land in previous here, and the reset drops them from
  // the count.
  stepOnce();
  entries = 0;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) stepOnce();
  auto end = std::chrono::steady_clock::now();

  // The objects are destroyed before the world, whose destructor walks whatever it still holds, so
  // they must be taken out first.
  for (auto& o : objects) world.removeCollisionObject(o.get());
  return {std::chrono::duration<double, std::milli>(end - begin).count() / kSteps, entries};
}

}  // namespace crowd
