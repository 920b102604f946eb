#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"

// What the actors do that a player should feel, for anyone to hear: the HUD's hit
// feedback, sound, effects. Raised by the actors themselves; subscribers unsubscribe
// when destroyed (an entry whose target is gone is skipped). A coin credit is heard on
// `SLS::Data().Game.Coins.OnValueChanged`, a win or loss on `GameC::OnLevelEnd`.
class ActorEvents {
 public:
  // A fan or prop reached the VIP and cost a point: the VIP's position, the points left.
  static engine::CallbackList<engine::Vector3, int> OnVipHit;
  // The guard's fist punched a fan or prop: where the fist was.
  static engine::CallbackList<engine::Vector3> OnGuardPunch;
  // A prop burst into its pieces (by the guard or by flying debris): the prop's position.
  static engine::CallbackList<engine::Vector3> OnPropBurst;
};
