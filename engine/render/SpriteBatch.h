#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/StreamedPass.h"

namespace engine {

// Batches screen-space quads (pixels, origin bottom-left) into as few draws
// as the textures allow. Text quads sample a distance-field atlas.
class SpriteBatch final : StreamedPass {
 public:
  explicit SpriteBatch(bool gles);

  void Begin(int width, int height);
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void Quad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color, unsigned texture, bool distanceField);
  void Rect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax, const Color& color,
            unsigned texture, bool distanceField = false);
  // Clips later quads to a screen rectangle; a zero-size rectangle turns clipping off.
  void SetClip(const Vector2& min, const Vector2& max);
  void End();
  int quadCount() const { return quads_; }

 private:
  struct Vertex {
    float position[2]{};
    float uv[2]{};
    ColorBytes color;
    float distanceField = 0;
  };
  void Flush();
  std::vector<Vertex> vertices_;
  unsigned texture_ = 0;
  int width_ = 1, height_ = 1, quads_ = 0;
  bool clip_ = false;
  int clipBox_[4] = {0, 0, 0, 0};
};

}  // namespace engine
