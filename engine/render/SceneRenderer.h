#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class GpuMeshCache;
class GpuTextureCache;
class GraphicsScene;
class Mesh;
class RenderSettings;
class Texture2D;

// The 3D pass of one camera: every visible MeshRenderer, batched into
// instanced draws per (mesh, texture), lit by the main directional light with
// wrapped diffuse, hemisphere ambient, fog and a soft shadow map.
class SceneRenderer {
 public:
  SceneRenderer(bool gles, GpuMeshCache& meshes, GpuTextureCache& textures);
  ~SceneRenderer();

  // Draws into the bound framebuffer, whose size is width x height.
  void Render(const Camera& camera, GraphicsScene& scene, const RenderSettings& settings, int width, int height,
              uint64_t frame, RenderStats& stats);

  // Draw-list building alone (no GL): what the benchmark times apart.
  void BuildDrawLists(const Camera& camera, GraphicsScene& scene, int width, int height);

 private:
  struct Instance {
    float model[16];
    float color[4];
    float emission[4];  // rgb, then flags: 1 unlit, 2 receives no shadow
  };
  struct BatchKey {
    uint64_t mesh;
    uint64_t texture;
    bool transparent;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
      return std::hash<uint64_t>()(k.mesh * 1000003u ^ k.texture * 7919u ^ (k.transparent ? 1u : 0u));
    }
  };
  struct Batch {
    const Mesh* mesh = nullptr;
    std::shared_ptr<Texture2D> texture;
    bool transparent = false;
    float nearest = 0;  // for ordering blended batches far to near
    std::vector<Instance> instances;
  };

  void BuildShadowBox(const Camera& camera, const Vector3& lightDir);
  void DrawBatches(const std::vector<Batch*>& batches, bool shadowPass, uint64_t frame, RenderStats& stats);
  void SetInstancePointers(size_t firstInstance);
  void EnsureShadowMap();

  bool gles_;
  GpuMeshCache& meshes_;
  GpuTextureCache& textures_;
  GlProgram lit_, depth_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 2048;

  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex_, shadowIndex_;
  std::vector<Batch> batches_, shadowBatches_;
  std::vector<size_t> opaqueIndex_, blendedIndex_, castersIndex_;
  std::vector<Batch*> opaque_, blended_, casters_;
  std::vector<Instance> upload_;
  Matrix4 viewProj_{1}, lightViewProj_{1};
  Vector3 cameraPosition_{0};
  bool shadowsOn_ = false;
  float shadowRadius_ = 24;
  int renderersSeen_ = 0, visible_ = 0;
};

}  // namespace engine
