/*
 * Enters the fan, trigger, prop and piece components in the type registry under the names content
 * uses.
 */
#include "actors/FanPropTypes.h"

#include "actors/DestructController.h"
#include "actors/FanAnimationController.h"
#include "actors/FanController.h"
#include "actors/FanTriggerController.h"
#include "actors/FracturedController.h"
#include "actors/FracturedPart.h"
#include "actors/StaticFanController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"

using namespace engine;

void RegisterFanPropTypes(TypeRegistry& reg) {
  // Only these two fields are registered; the force, VIP, body choices and delay are filled in by
  // the fan's own Start.
  reg.Component<FanController>("FanController")
      .Field("IsStartRun", &FanController::IsStartRun)
      .Field("StartMoveCollider", &FanController::StartMoveCollider);
  // fanPref is not registered: Start takes it from the game data.
  reg.Component<FanTriggerController>("FanTriggerController");
  reg.Component<FanAnimationController>("FanAnimationController").Field("anim", &FanAnimationController::anim);
  reg.Component<StaticFanController>("StaticFanController").Field("anim", &StaticFanController::anim);
  reg.Component<DestructController>("DestructController")
      .Field("FracturedPref", &DestructController::FracturedPref)
      .Field("mesh", &DestructController::mesh);
  reg.Component<FracturedController>("FracturedController")
      .Field("FracturedParts", &FracturedController::FracturedParts);
  // The two used flags and rb change during play and are not registered.
  reg.Component<FracturedPart>("FracturedPart");
}
