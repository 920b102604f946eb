#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A named image: a texture file (relative to the content root) and the part
// of it to show. A sprite without a texture draws as a plain colour.
struct Sprite {
  std::string name;
  std::string texture;
  // x, y, width, height in texture pixels, origin bottom-left; a zero size
  // means the whole texture.
  Vector4 rect{0, 0, 0, 0};

  bool empty() const { return texture.empty(); }
  bool wholeTexture() const { return rect.z <= 0 || rect.w <= 0; }
  bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect && name == o.name; }
};

}  // namespace engine
