#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  double expiresAt;
  uint64_t addedInFrame;
  bool depthTest;
  bool shown = false;  // drawn at least once
};

// What a world has to draw: its enabled cameras, renderers, lights and particle
// systems (they enter and leave as they are enabled and disabled), the camera
// being drawn, and its debug lines.
// Also runs the particle simulation once per frame and retires old debug lines.
class GraphicsScene : public WorldService {
 public:
  explicit GraphicsScene(World& world);
  ~GraphicsScene() override;
  void ReserveAhead() override;
  static GraphicsScene& Current() { return World::Current().Service<GraphicsScene>(); }

  // Cameras in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The camera being drawn right now (set by the renderer while it draws); null otherwise.
  Camera* renderingCamera() const { return renderingCamera_; }
  void SetRenderingCamera(Camera* camera) { renderingCamera_ = camera; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<DebugLine>& debugLines() const { return lines_; }
  void AddDebugLine(const DebugLine& line) { lines_.push_back(line); }
  // The renderer has drawn every listed line.
  void MarkDebugLinesShown() {
    for (DebugLine& l : lines_) l.shown = true;
  }

  // Seeds of particle systems: fixed per world so that runs repeat.
  uint64_t NextParticleSeed() { return ++particleSeed_ * 0x9E3779B97F4A7C15ull; }

  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item);
  void StepParticles();
  void RetireDebugLines();

  World& world_;
  std::vector<Camera*> cameras_;
  Camera* renderingCamera_ = nullptr;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<DebugLine> lines_;
  uint64_t particleSeed_ = 0;
  int particleHook_;
  int lineHook_;
};

}  // namespace engine
