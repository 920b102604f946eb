#include "engine/graphics/GraphicsScene.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"

namespace engine {
// Swap-and-pop removal; each item remembers its slot so that leaving is O(1).
template <class T>
void GraphicsScene::AddTo(std::vector<T*>& list, T* item) {
  if (item->sceneIndex_ >= 0) return;
  item->sceneIndex_ = static_cast<int>(list.size());
  list.push_back(item);
}
template <class T>
void GraphicsScene::RemoveFrom(std::vector<T*>& list, T* item) {
  int i = item->sceneIndex_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->sceneIndex_ = i;
  list.pop_back();
  item->sceneIndex_ = -1;
}

GraphicsScene::GraphicsScene(World& world) : world_(world) {
  particleHook_ = world.AddHook(FrameHook::Particles, [this] { StepParticles(); });
  lineHook_ = world.AddHook(FrameHook::DebugLineExpiry, [this] { RetireDebugLines(); });
}

void GraphicsScene::ReserveAhead() {
  // Room for a renderer and a particle system on each of the level's objects, so that what
  // comes alive mid-play (a copy made ahead, a hit's sparks) joins without taking memory.
  const size_t objects = world_.objects().size();
  renderers_.reserve(objects);
  particles_.reserve(objects);
}

GraphicsScene::~GraphicsScene() {
  world_.RemoveHook(particleHook_);
  world_.RemoveHook(lineHook_);
}

void GraphicsScene::Add(MeshRenderer* r) { AddTo(renderers_, r); }
void GraphicsScene::Remove(MeshRenderer* r) { RemoveFrom(renderers_, r); }
void GraphicsScene::Add(ParticleSystem* p) { AddTo(particles_, p); }
void GraphicsScene::Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }

// Cameras keep their enabling order: Camera::main is the first tagged one enabled.
void GraphicsScene::Add(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void GraphicsScene::Remove(Camera* c) {
  std::erase(cameras_, c);
  if (renderingCamera_ == c) renderingCamera_ = nullptr;
}

// Lights keep their enabling order: the first one enabled is the one in use.
void GraphicsScene::Add(Light* l) {
  if (l->sceneIndex_ >= 0) return;
  l->sceneIndex_ = 0;
  lights_.push_back(l);
}
void GraphicsScene::Remove(Light* l) {
  std::erase(lights_, l);
  l->sceneIndex_ = -1;
}

void GraphicsScene::StepParticles() {
  float dt = world_.clock().deltaTime;
  // A system may be disabled by another's simulation only through game code, never here: index loop is safe.
  for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt);
}

void GraphicsScene::RetireDebugLines() {
  const Clock& c = world_.clock();
  // An expired line goes once it has been drawn; with no renderer, a frame after the one it was meant for.
  std::erase_if(lines_, [&](const DebugLine& l) {
    return c.time >= l.expiresAt && (l.shown ? c.frameCount > l.addedInFrame : c.frameCount > l.addedInFrame + 1);
  });
}

}  // namespace engine
