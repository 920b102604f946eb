// The crowd scene through the engine: components, the frame loop's fixed steps,
// FixedUpdate behaviours and trigger calls.
#include <chrono>

#include "CrowdScene.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"

namespace crowd {

namespace {

using namespace engine;

// Builds the layout from game objects and times the driver's steps, giving the mean milliseconds
// per step and the trigger entries. Walker components steer their bodies in FixedUpdate, while
// EntryCounter components on the triggers all add to one counter local to RunEngine. These two
// layers keep trigger contacts to the crowd.
constexpr int kCrowdLayer = 8;
constexpr int kTriggerLayer = 9;

// Feeds its body's position, facing and velocity to Steer and applies the yaw rate and force that
// come back. Layout and physics are held by reference, so both must outlive the component.
class Walker : public Behaviour {
 public:
  Walker(const Layout& layout, int index, PhysicsWorld& physics) : layout_(layout), index_(index), physics_(physics) {}
  // Looked up once rather than on each fixed step. FixedUpdate uses it unchecked, so the object
  // must have its Rigidbody before Start runs.
  void Start() override { body_ = Ref<Rigidbody>(GetComponent<Rigidbody>()); }
  void FixedUpdate() override {
    Rigidbody& rb = *body_;
    const Transform& t = transform();
    Vector3 p = t.position(), f = t.forward(), v = rb.velocity();
    float yawRate;
    Vec3 force;
    // The step count plus one plays the part of step + 1 in the bare run, so both ask Target for
    // steps in the same way.
    Steer({p.x, p.y, p.z}, {f.x, f.y, f.z}, {v.x, v.y, v.z},
          Target(layout_, index_, static_cast<long>(physics_.stepCount()) + 1), yawRate, force);
    rb.setAngularVelocity({0, yawRate, 0});
    rb.AddForce({force.x, force.y, force.z});
  }

 private:
  const Layout& layout_;
  int index_;
  PhysicsWorld& physics_;
  Ref<Rigidbody> body_;
};

class EntryCounter : public Behaviour {
 public:
  explicit EntryCounter(long& count) : count_(count) {}
  void OnTriggerEnter(Collider&) override { ++count_; }

 private:
  long& count_;
};

// Takes half extents, as the layout gives them, and doubles them for the collider's full size: the
// ground's {100, 0.5, 100} becomes {200, 1, 200}. No Rigidbody is added.
GameObject* StaticBox(const char* name, Vec3 at, Vec3 half) {
  GameObject* go = GameObject::Create(name);
  go->transform().setPosition({at.x, at.y, at.z});
  go->AddComponent<BoxCollider>()->setSize({2 * half.x, 2 * half.y, 2 * half.z});
  return go;
}

}  // namespace

RunResult RunEngine(const Layout& layout, const Options& options) {
  // Must come before the other calls: PhysicsWorld::Current and GameObject::Create are not handed
  // a world.
  World world;
  HeadlessDriver driver(world, kDt);
  PhysicsWorld& physics = PhysicsWorld::Current();
  physics.setGravity({0, -kGravity, 0});
  // The triggers see only the crowd.
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kCrowdLayer) physics.IgnoreLayerCollision(kTriggerLayer, layer);

  if (options.boxGround)
    StaticBox("ground", {0, -0.5f, 0}, {100, 0.5f, 100});
  else
    GameObject::Create("ground")->AddComponent<PlaneCollider>();
  for (const Box& b : layout.boxes) StaticBox("box", b.center, b.half);
  long entries = 0;
  for (const Vec3& t : layout.triggers) {
    GameObject* go = StaticBox("trigger", t, {kTriggerHalf[0], kTriggerHalf[1], kTriggerHalf[2]});
    go->layer = kTriggerLayer;
    go->GetComponent<BoxCollider>()->setIsTrigger(true);
    go->AddComponent<EntryCounter>(entries);
  }
  for (size_t i = 0; i < layout.capsules.size(); ++i) {
    const Vec3& c = layout.capsules[i];
    GameObject* go = GameObject::Create("walker");
    go->layer = kCrowdLayer;
    go->transform().setPosition({c.x, c.y, c.z});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->setRadius(kRadius);
    // The height here includes both round caps, whereas Bullet's capsule shape takes only the
    // cylinder between them. A radius of 0.5 and a cylinder of 1 would give 2.
    capsule->setHeight(kCylinder + 2 * kRadius);
    capsule->setFriction(0);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setMass(1);
    rb->setDrag(0);
    rb->setAngularDrag(0);
    rb->setSleepThreshold(0);
    // Leaves only yaw free, like the angular factor (0, 1, 0) in the bare run.
    rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    go->AddComponent<Walker>(layout, static_cast<int>(i), physics);
  }
  driver.Step();  // first frame: Start, and the scene enters the simulation
  // Walkers placed inside a trigger may enter it in the first frame; those entries are dropped, as
  // in the bare run.
  entries = 0;
  auto begin = std::chrono::steady_clock::now();
  driver.Step(kSteps);
  auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::milli>(end - begin).count() / kSteps, entries};
}

}  // namespace crowd
