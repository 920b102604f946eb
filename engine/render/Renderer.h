#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class CanvasRenderer;
class GpuMeshCache;
class GpuTextureCache;
class LineRenderer;
class LogWindowRenderer;
class ParticleRenderer;
class RenderTexture;
class SceneRenderer;
class SpriteBatch;
class Window;
class World;

// Draws a world into a window at the end of every frame (FramePhase::Render):
// cameras with targets first, then the screen cameras in rising depth (scene,
// particles, debug lines), then every canvas, then the log window.
class Renderer {
 public:
  Renderer(World& world, Window& window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void RenderFrame();
  // The frame drawn last, read back from the window's back buffer.
  Texture2D Capture() const;
  const RenderStats& stats() const { return stats_; }
  // Blocks until the driver has finished every queued draw (to time it apart from ours).
  void WaitForGpu() const;
  // The scene pass alone, for the benchmark.
  SceneRenderer& scene() { return *scene_; }

 private:
  void RenderCamera(Camera& camera, int width, int height);
  void RenderToTarget(Camera& camera, RenderTexture& target);

  struct TargetBuffers {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  World& world_;
  Window& window_;
  int hook_;
  uint64_t frame_ = 0;
  RenderStats stats_;
  std::unique_ptr<GpuMeshCache> meshes_;
  std::unique_ptr<GpuTextureCache> textures_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<ParticleRenderer> particles_;
  std::unique_ptr<LineRenderer> lines_;
  std::unique_ptr<SpriteBatch> sprites_;
  std::unique_ptr<CanvasRenderer> canvases_;
  std::unique_ptr<LogWindowRenderer> logWindow_;
  std::unordered_map<uint64_t, TargetBuffers> targets_;
  std::vector<Camera*> cameras_;
};

}  // namespace engine
