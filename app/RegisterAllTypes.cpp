#include "RegisterAllTypes.h"

#include "actors/ActorTypes.h"
#include "camera/CameraTypes.h"
#include "coins/CoinTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetsTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ContentValidator.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "ui/InterfaceTypes.h"

void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterAssetsTypes(registry);
  engine::RegisterAnimTypes(registry);
  engine::RegisterGraphicsTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterTweenTypes(registry);
  engine::RegisterUiTypes(registry);
  engine::RegisterVcamTypes(registry);
  RegisterGameTypes(registry);
  RegisterToolkitTypes(registry);
  RegisterActorTypes(registry);
  RegisterCoinTypes(registry);
  RegisterInterfaceTypes(registry);
  RegisterCameraTypes(registry);
}

void RegisterAllContentRules(engine::ContentValidator& validator) {
  // Camera::main() looks for exactly this pairing.
  validator.AddObjectRule([](const engine::GameObject& object, engine::ContentRuleReport& report) {
    if (object.CompareTag("MainCamera") && !object.GetComponent<engine::Camera>())
      report.Error("an object tagged MainCamera needs a Camera");
  });
}
