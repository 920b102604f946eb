/*
 * Copies the component's lighting values into the current world's RenderSettings on enable; later
 * edits to these fields need another enable.
 */
#include "engine/graphics/SceneLighting.h"

#include "engine/graphics/RenderSettings.h"

namespace engine {

void SceneLighting::OnEnable() {
  RenderSettings& s = RenderSettings::Current();
  s.ambientSky = ambientSky;
  s.ambientGround = ambientGround;
  s.ambientIntensity = ambientIntensity;
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
}

}  // namespace engine
