#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/graphics/Texture2D.h"

namespace engine {

// How a surface looks: a colour, an optional texture, and whether it ignores
// the light. A colour with alpha below 1 is drawn blended, after opaque things.
struct Material {
  Color color{1, 1, 1, 1};
  // Either a texture made at run time or a content image path (loaded on first draw).
  std::shared_ptr<Texture2D> mainTexture;
  std::string texture;
  Color emission{0, 0, 0, 1};  // added to the lit colour
  bool unlit = false;          // draws the colour as it is: effects, sky props, markers
};

}  // namespace engine
