/*
 * Tells the type registry the names of the actor components and of their fields.
 * RegisterActorTypes is the way in: it enters the guard, VIP and car types through a local helper
 * and passes the same registry on to the fan, prop and rig functions.
 */
#include "actors/ActorTypes.h"

#include "actors/CarController.h"
#include "actors/FanPropTypes.h"
#include "actors/GuardAnimationController.h"
#include "actors/GuardCollisionController.h"
#include "actors/GuardController.h"
#include "actors/RigTypes.h"
#include "actors/VIPController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Joystick.h"

using namespace engine;

namespace {
// Each string is the name the registry knows a type or field by, and the member pointer beside it
// says where the value lives. The two are not tied together: renaming a member leaves its string
// as it was, so spellings such as ragdollTorsRenders have to be kept in step with whatever uses
// them.
void RegisterGuardVipCar(TypeRegistry& reg) {
  reg.Component<GuardController>("GuardController")
      .Field("stick", &GuardController::stick)
      .Field("speed", &GuardController::speed)
      .Field("vipSpeed", &GuardController::vipSpeed)
      .Field("VIP", &GuardController::VIP)
      .Field("rightLimit", &GuardController::rightLimit)
      .Field("leftLimit", &GuardController::leftLimit)
      .Field("upLimit", &GuardController::upLimit)
      .Field("downLimit", &GuardController::downLimit)
      .Field("radius", &GuardController::radius)
      .Field("animTorsoRenders", &GuardController::animTorsoRenders)
      .Field("ragdollTorsRenders", &GuardController::ragdollTorsRenders)
      .Field("ragdollTorso", &GuardController::ragdollTorso)
      .Field("animLegsVariant", &GuardController::animLegsVariant)
      .Field("finish", &GuardController::finish)
      .Field("animLevelEndVariant", &GuardController::animLevelEndVariant)
      .Field("animationController", &GuardController::animationController);
  reg.Component<GuardAnimationController>("GuardAnimationController")
      .Field("legsAnim", &GuardAnimationController::legsAnim)
      .Field("torsoAnim", &GuardAnimationController::torsoAnim)
      .Field("levelEndAnim", &GuardAnimationController::levelEndAnim);
  // No fields are registered, but the type itself still has to be entered.
  reg.Component<GuardCollisionController>("GuardCollisionController");
  reg.Component<VIPController>("VIPController")
      .Field("speed", &VIPController::speed)
      .Field("spd", &VIPController::spd)
      .Field("Guard", &VIPController::Guard)
      .Field("hp", &VIPController::hp)
      .Field("maxHp", &VIPController::maxHp)
      .Field("HPOutine", &VIPController::HPOutine)
      .Field("canvas", &VIPController::canvas)
      .Field("anim", &VIPController::anim);
  reg.Component<CarController>("CarController").Field("anim", &CarController::anim);
}
}  // namespace

// A component left out of these three groups is not registered by this call.
void RegisterActorTypes(TypeRegistry& registry) {
  RegisterGuardVipCar(registry);
  RegisterFanPropTypes(registry);
  RegisterRigTypes(registry);
}
