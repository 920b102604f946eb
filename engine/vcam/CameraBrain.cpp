#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraSystem.h"

namespace engine {

float BlendDefinition::Weight(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case BlendStyle::Cut: return 1;
    case BlendStyle::Linear: return t;
    case BlendStyle::EaseIn: return t * t;
    case BlendStyle::EaseOut: return t * (2 - t);
    case BlendStyle::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

void CameraBrain::UpdateBrain() {
  VirtualCamera* live = VirtualCameraSystem::Current().Live();
  if (live != active_.Get()) {
    blending_ = hasOutput_ && live && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0;
    if (blending_) {
      blendFrom_ = output_;
      blend_ = defaultBlend;
      blendElapsed_ = 0;
    }
    active_ = live;
  }
  if (!live) return;  // nothing live: the camera stays where it was
  CameraState target = live->State();
  if (blending_) {
    blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (blendElapsed_ + 1e-6f >= blend_.time)
      blending_ = false;
    else
      target = CameraState::Lerp(blendFrom_, target, blend_.Weight(blendElapsed_ / blend_.time));
  }
  Apply(target);
  if (shakes_.empty()) return;
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  Vector3 offset(0);
  for (ShakeState& shake : shakes_) {
    shake.elapsed += dt;
    float fade = std::max(0.0f, 1 - shake.elapsed / shake.duration), e = shake.elapsed;
    // Three incommensurate waves: a jitter that looks random and replays the same every run.
    offset +=
        shake.amplitude * fade * fade * Vector3(std::sin(e * 71), std::sin(e * 89 + 1.3f), std::sin(e * 53 + 2.1f));
  }
  std::erase_if(shakes_, [](const ShakeState& s) { return s.elapsed >= s.duration; });
  transform().setPosition(output_.position + output_.rotation * offset);
}

void CameraBrain::Shake(float amplitude, float duration) {
  if (amplitude > 0 && duration > 0) shakes_.push_back({amplitude, duration, 0});
}

void CameraBrain::Apply(const CameraState& state) {
  output_ = state;
  hasOutput_ = true;
  transform().SetPositionAndRotation(state.position, state.rotation);
  // The lens may sit below the brain, on a camera that turns a little on its own (the gyro parallax).
  // Looked up again only when the one found last has gone or left the rig (the win stage takes it).
  Camera* camera = lens_.Get();
  if (!camera || (&camera->transform() != &transform() && !camera->transform().IsChildOf(transform()))) {
    camera = gameObject().GetComponent<Camera>();
    if (!camera) {
      auto below = gameObject().GetComponentsInChildren<Camera>(true);
      if (!below.empty()) camera = below.front();
    }
    lens_ = camera;
  }
  if (camera) {
    camera->fieldOfView = state.lens.fieldOfView;
    camera->nearClipPlane = state.lens.nearClipPlane;
    camera->farClipPlane = state.lens.farClipPlane;
  }
}

void CameraBrain::OnEnable() {
  VirtualCameraSystem::Current().Register(*this);
  shakes_.reserve(kShakesAhead);  // a run of punches shakes it a few times over, mid-play
}

void CameraBrain::OnDisable() {
  if (auto* system = World::Current().FindService<VirtualCameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
