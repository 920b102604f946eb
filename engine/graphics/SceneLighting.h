#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Authored lighting of a scene: copied into the world's RenderSettings when
// the component is enabled (the last one enabled wins).
class SceneLighting : public Behaviour {
 public:
  Color ambientSky{0.62f, 0.7f, 0.82f, 1};
  Color ambientGround{0.42f, 0.38f, 0.34f, 1};
  float ambientIntensity = 0.55f;
  bool fog = true;
  Color fogColor{0.72f, 0.84f, 0.95f, 1};
  float fogStart = 40;
  float fogEnd = 140;

  void OnEnable() override;
};

}  // namespace engine
