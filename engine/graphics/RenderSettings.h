#pragma once
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// Scene-wide lighting: ambient light from the sky and from the ground, and a
// distance fog that blends far things into the fog colour.
class RenderSettings : public WorldService {
 public:
  explicit RenderSettings(World&) {}
  static RenderSettings& Current() { return World::Current().Service<RenderSettings>(); }

  Color ambientSky{0.62f, 0.7f, 0.82f, 1};
  Color ambientGround{0.42f, 0.38f, 0.34f, 1};
  float ambientIntensity = 0.55f;
  bool fog = true;
  Color fogColor{0.72f, 0.84f, 0.95f, 1};
  float fogStart = 40;
  float fogEnd = 140;
};

}  // namespace engine
