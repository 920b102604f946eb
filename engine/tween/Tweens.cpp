/*
 * Makes the ready-made transform tweens and hands them to the current world's Tweener. The
 * factories choose a property and axes, or a kind of rotation, and two helpers set the duration,
 * register the core and wrap it in a handle. The tweener is looked up at the moment of the call,
 * so a tween belongs to the world that is current when it is made.
 */
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// `axes` says which components of `to` count. Add just lists the core, so the caller can still
// change settings through the returned handle before Tweener::Update advances it.
Tween MakeVector(Transform& t, TransformVector property, const Vector3& to, uint8_t axes, float duration) {
  auto core = MakePooled<VectorTween>(t, property, to, axes);
  core->duration = duration;
  return Tween(Tweener::Current().Add(std::move(core)));
}

// Takes the base pointer so that both rotation core types can share it.
Tween MakeRotation(std::shared_ptr<TweenCore> core, float duration) {
  core->duration = duration;
  return Tween(Tweener::Current().Add(std::move(core)));
}

}  // namespace

Tween Tweens::Move(Transform& t, const Vector3& to, float d) {
  return MakeVector(t, TransformVector::Position, to, kAxisAll, d);
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
  // MoveX to 5 passes {5, 0, 0} with kAxisX: the zeros are fillers, not targets for y and z.
  return MakeVector(t, TransformVector::Position, {to, 0, 0}, kAxisX, d);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
  return MakeVector(t, TransformVector::Position, {0, to, 0}, kAxisY, d);
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
  return MakeVector(t, TransformVector::Position, {0, 0, to}, kAxisZ, d);
}
Tween Tweens::LocalMove(Transform& t, const Vector3& to, float d) {
  return MakeVector(t, TransformVector::LocalPosition, to, kAxisAll, d);
}
Tween Tweens::LocalMoveX(Transform& t, float to, float d) {
  return MakeVector(t, TransformVector::LocalPosition, {to, 0, 0}, kAxisX, d);
}
Tween Tweens::LocalMoveY(Transform& t, float to, float d) {
  return MakeVector(t, TransformVector::LocalPosition, {0, to, 0}, kAxisY, d);
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float d) {
  return MakeVector(t, TransformVector::LocalPosition, {0, 0, to}, kAxisZ, d);
}

Tween Tweens::Rotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
  // The flag picks the space: false here for world rotation, true in LocalRotate.
  return MakeRotation(MakePooled<RotationTween>(t, false, euler, mode), d);
}
Tween Tweens::LocalRotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
  return MakeRotation(MakePooled<RotationTween>(t, true, euler, mode), d);
}
Tween Tweens::LookAt(Transform& t, const Vector3& point, float d, const Vector3& up) {
  return MakeRotation(MakePooled<RotationTween>(t, point, up), d);
}
Tween Tweens::BlendableRotateBy(Transform& t, const Vector3& euler, float d, RotateMode mode) {
  return MakeRotation(MakePooled<BlendableRotationTween>(t, euler, mode), d);
}

Tween Tweens::Scale(Transform& t, const Vector3& to, float d) {
  return MakeVector(t, TransformVector::LocalScale, to, kAxisAll, d);
}
// A scale of 2 becomes {2, 2, 2} and goes to the vector overload above.
Tween Tweens::Scale(Transform& t, float to, float d) { return Scale(t, Vector3(to), d); }

// A sequence is listed like a plain tween, so Tweener::Update drives it and it drives the tweens
// inside.
Sequence Tweens::NewSequence() { return Sequence(Tweener::Current().Add(MakePooled<SequenceCore>())); }

int Tweens::Kill(const Object& target, bool complete) { return Tweener::Current().Kill(target, complete); }
int Tweens::KillAll(bool complete) { return Tweener::Current().KillAll(complete); }
bool Tweens::IsTweening(const Object& target) { return Tweener::Current().IsTweening(target); }
int Tweens::ActiveCount() { return Tweener::Current().ActiveCount(); }

}  // namespace engine
