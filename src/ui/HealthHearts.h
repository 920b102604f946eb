#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The VIP's health as hearts at the top of the HUD: one per point the level starts
// with, a heart lost goes grey with a pop the moment the VIP is hit.
class HealthHearts : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Text>> hearts;  // left to right; extras are hidden
  engine::Color fullColor{0.93f, 0.2f, 0.27f, 1};
  engine::Color lostColor{0.35f, 0.35f, 0.4f, 0.6f};

  void Start() override;
  void OnDestroy() override;

 private:
  void OnLevelStart(int level);
  void OnVipHit(engine::Vector3 where, int hpLeft);
  void Show(int points, int lostAt);
};
