#include "RegisterAllTypes.h"

#include "engine/assets/AssetsTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ContentValidator.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameTypes.h"

namespace {
// The camera is authored in every main scene; graphics has no registration function of its own yet.
void RegisterCameraType(engine::TypeRegistry& registry) {
  using engine::Camera;
  registry.Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("targetWidth", &Camera::targetWidth)
      .Field("targetHeight", &Camera::targetHeight);
}
}  // namespace

void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterAssetsTypes(registry);
  RegisterCameraType(registry);
  engine::RegisterTweenTypes(registry);
  engine::RegisterUiTypes(registry);
  engine::RegisterVcamTypes(registry);
  RegisterGameTypes(registry);
}

void RegisterAllContentRules(engine::ContentValidator& validator) {
  // Camera::main() looks for exactly this pairing.
  validator.AddObjectRule([](const engine::GameObject& object, engine::ContentRuleReport& report) {
    if (object.CompareTag("MainCamera") && !object.GetComponent<engine::Camera>())
      report.Error("an object tagged MainCamera needs a Camera");
  });
}
