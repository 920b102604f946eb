#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class Camera;
class VirtualCamera;

enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

// How the brain moves from one live virtual camera to the next.
struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 0.5f;  // seconds
  // The blend weight of the new camera at progress t in [0, 1].
  float Weight(float t) const;
};

// Sits on the camera (the main camera, usually) and places it, every frame in
// FramePhase::Camera after the virtual cameras have worked out their states,
// from the live virtual camera: position, rotation and lens. When the live
// camera changes it blends over `defaultBlend`, from where the camera was at
// that moment (so a change in the middle of a blend carries on smoothly); the
// first frame of a blend already moves by that frame's dt. The first live
// camera it ever sees is a cut.
class CameraBrain : public Behaviour {
 public:
  BlendDefinition defaultBlend;
  bool ignoreTimeScale = false;  // blends advance by unscaled time

  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  // What the brain last gave the camera.
  const CameraState& Output() const { return output_; }
  // A short shake of the rendered view (a hit, a punch): up to `amplitude` metres at once,
  // fading to nothing over `duration` seconds. Shakes add up; the framing itself (Output)
  // does not move, so blends and followers never see the shake.
  void Shake(float amplitude, float duration);
  bool IsShaking() const { return !shakes_.empty(); }

  // Runs by the virtual-camera system.
  void UpdateBrain();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const CameraState& state);

  Ref<VirtualCamera> active_;
  Ref<Camera> lens_;  // the camera whose lens the brain sets
  bool hasOutput_ = false;
  CameraState output_;
  bool blending_ = false;
  CameraState blendFrom_;
  BlendDefinition blend_;
  float blendElapsed_ = 0;
  struct ShakeState {
    float amplitude, duration, elapsed;
  };
  static constexpr size_t kShakesAhead = 16;
  std::vector<ShakeState> shakes_;
};

}  // namespace engine
