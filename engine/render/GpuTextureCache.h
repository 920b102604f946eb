#pragma once
#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture2D;

// Textures on the GPU, uploaded on first use and again after Apply().
class GpuTextureCache {
 public:
  GpuTextureCache() = default;
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  unsigned Get(const Texture2D& texture, uint64_t frame);
  // A 1 x 1 white texture for untextured draws.
  unsigned White();
  void Evict(uint64_t frame, uint64_t unusedFrames = 600);

 private:
  struct Entry {
    unsigned id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<uint64_t, Entry> textures_;
  unsigned white_ = 0;
};

}  // namespace engine
