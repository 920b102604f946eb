#pragma once
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"

// A spawn point on the route: releases one running fan when the VIP walks in,
// then removes itself.
class FanTriggerController : public engine::Behaviour {
 public:
  engine::TemplateRef fanPref;
  bool isSpawn = false;

  void Start() override;
  void OnTrigerSpawn();
};
