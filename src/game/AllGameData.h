#pragma once
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/TemplateRef.h"

// The game's tuning values, authored as a data asset; nothing writes it at run time.
struct AllGameData {
  float GuardSpeed = 0;
  float RightLimit = 0;
  float LeftLimit = 0;
  float UpLimit = 0;
  float DownLimit = 0;
  float RadiusAroundVIP = 0;
  float VipSpeed = 0;
  int VIPMaxHp = 5;
  float FanForce = 0;
  float FanImpulseOnPunch = 0;
  float TimeToDestroy = 0;
  float FanImpulseJump = 0;
  std::vector<engine::TemplateRef> FanAnimVariants;
  std::vector<engine::TemplateRef> FanRagdollVariants;
  engine::TemplateRef FanPref;
  engine::LayerMask DestructableLayer;
  engine::TemplateRef CoinPref;
};
