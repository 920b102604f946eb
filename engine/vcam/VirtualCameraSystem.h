#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

// The virtual cameras and brains of a world. Hooked at FramePhase::Camera
// (after LateUpdate): every live virtual camera works out its state, then
// every brain places its camera.
class VirtualCameraSystem final : public WorldService {
 public:
  explicit VirtualCameraSystem(World& world);
  ~VirtualCameraSystem() override;

  static VirtualCameraSystem& Current() { return World::Current().Service<VirtualCameraSystem>(); }

  // Returns the camera's activation order (later activations count higher).
  uint64_t Register(VirtualCamera& camera);
  void Unregister(const VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(const CameraBrain& brain);

  // The live camera with the highest priority; of equals, the last activated.
  VirtualCamera* Live() const;

  void Update();

 private:
  World& world_;
  int hook_;
  uint64_t nextActivation_ = 1;
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
};

}  // namespace engine
