#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/SimulatedComponent.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
}  // namespace physics_detail

// A simulated body. The colliders on its object and on descendants (up to the
// next Rigidbody) form its shape; its centre of mass is the object's origin.
// Dynamic bodies write their pose to the transform after each physics step;
// kinematic bodies follow their transform (and push dynamic ones as they move).
// Moving the transform of a dynamic body by hand teleports it.
class Rigidbody final : public SimulatedComponent<Component, physics_detail::BodyRecord> {
 public:
  Rigidbody() = default;

  float mass() const { return mass_; }
  void setMass(float mass);
  // Slows the body by the factor 1 / (1 + dt * drag) every step.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);
  // The same flags as content writes them: a list of flags and groups. Held as the one value
  // they make, so that copying a body copies no list.
  struct ConstraintList {
    RigidbodyConstraints flags = RigidbodyConstraints::None;
  };
  ConstraintList constraintList() const { return {constraints_}; }
  void setConstraintList(ConstraintList list) { setConstraints(list.flags); }
  bool freezeRotation() const { return HasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool freeze);
  // Mass-normalised kinetic energy below which the body may fall asleep; 0: never sleeps.
  float sleepThreshold() const { return sleepThreshold_; }
  void setSleepThreshold(float threshold);

  Vector3 velocity() const;
  void setVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const Vector3& velocity);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose in the simulation. Setting it teleports the body and its transform.
  Vector3 position() const;
  void setPosition(const Vector3& position);
  Quaternion rotation() const;
  void setRotation(const Quaternion& rotation);
  // Moves the body during the next step: a kinematic body carries others along.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnTransformParentChanged() override;

 private:
  // Sets a value the simulation configures the body from, and has it applied.
  template <class T>
  void SetSetting(T& field, const T& value) {
    field = value;
    SettingsChanged();
  }
  void SettingsChanged();
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float sleepThreshold_ = 0.005f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

extern template class SimulatedComponent<Component, physics_detail::BodyRecord>;

}  // namespace engine
