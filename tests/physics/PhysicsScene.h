/*
 * Builds the objects that physics tests are made of. Each helper creates or extends a GameObject
 * and hands back a raw pointer to it or to the component it added, so calls chain: spawn an
 * object, give it a collider, then a body if it is to move. A collider with no body on it or above
 * it stays static, which is how the ground is made. The helpers don't step the world; that is left
 * to the test.
 */
#pragma once
// Small builders for physics scenes in tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

inline GameObject* Spawn(const std::string& name, Vector3 position, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  // The parent is set first because the position is local: it is an offset from the parent, or a
  // world position when there is none.
  if (parent) go->transform().SetParent(parent, false);
  go->transform().setLocalPosition(position);
  return go;
}

inline BoxCollider* AddBox(GameObject* go, Vector3 size, bool trigger = false) {
  auto* box = go->AddComponent<BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(trigger);
  return box;
}

inline SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->setRadius(radius);
  sphere->setIsTrigger(trigger);
  return sphere;
}

inline Rigidbody* AddBody(GameObject* go, bool kinematic = false, bool gravity = true) {
  auto* rb = go->AddComponent<Rigidbody>();
  rb->setIsKinematic(kinematic);
  rb->setUseGravity(gravity);
  return rb;
}

// A static floor whose top is at y = 0.
inline GameObject* Ground(float halfSize = 50) {
  GameObject* go = Spawn("Ground", {0, -0.5f, 0});
  AddBox(go, {2 * halfSize, 1, 2 * halfSize});
  return go;
}

// Records the names of the objects whose colliders entered, in order.
class TriggerLog : public Behaviour {
 public:
  std::vector<std::string> entered;
  // Pointers to colliders the log doesn't own, in step with entered: the same index is the same
  // entry.
  std::vector<Collider*> colliders;
  void OnTriggerEnter(Collider& other) override {
    entered.push_back(other.gameObject().name);
    colliders.push_back(&other);
  }
};

}  // namespace physics_test
