/*
 * Keeps references to the virtual cameras and camera brains and runs them from one world hook.
 * Update first lets the active cameras work out their states and then lets the active brains run.
 * Register hands out rising activation numbers, which Live reads back from the cameras to settle
 * equal priorities.
 */
#include "engine/vcam/VirtualCameraSystem.h"

#include <algorithm>

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

VirtualCameraSystem::VirtualCameraSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::CameraBrain, [this] { Update(); });
}

VirtualCameraSystem::~VirtualCameraSystem() { world_.RemoveHook(hook_); }

uint64_t VirtualCameraSystem::Register(VirtualCamera& camera) {
  // Registering again moves the camera to the end of the list instead of listing it twice.
  Unregister(camera);
  cameras_.emplace_back(&camera);
  return nextActivation_++;
}

void VirtualCameraSystem::Unregister(const VirtualCamera& camera) {
  // Entries whose camera is gone are swept out here too.
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& c) { return !c || c.Get() == &camera; });
}

void VirtualCameraSystem::Register(CameraBrain& brain) {
  Unregister(brain);
  brains_.emplace_back(&brain);
}

void VirtualCameraSystem::Unregister(const CameraBrain& brain) {
  std::erase_if(brains_, [&](const Ref<CameraBrain>& b) { return !b || b.Get() == &brain; });
}

VirtualCamera* VirtualCameraSystem::Live() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : cameras_) {
    VirtualCamera* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // With priorities 10 and 10 and activation orders 3 and 5, the camera with 5 wins.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationOrder() > best->ActivationOrder()))
      best = c;
  }
  return best;
}

void VirtualCameraSystem::Update() {
  float dt = world_.clock().deltaTime;
  // Indexes: a state update may not register cameras, but stay safe if it does.
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (VirtualCamera* c = cameras_[i].Get(); c && c->isActiveAndEnabled()) c->UpdateState(dt);
  for (size_t i = 0; i < brains_.size(); ++i)
    if (CameraBrain* b = brains_[i].Get(); b && b->isActiveAndEnabled()) b->UpdateBrain();
}

}  // namespace engine
