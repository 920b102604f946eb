#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// The scene's directional light: it shines along its transform's forward axis.
// Only the first enabled light is used.
class Light : public Behaviour {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.55f;  // 0: no darkening, 1: black shadows

  Vector3 direction() const;
  // The light in use: the first one enabled; null when there is none.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class GraphicsScene;
  int sceneIndex_ = -1;
};

}  // namespace engine
