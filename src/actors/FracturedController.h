#pragma once
#include <vector>

#include "actors/FracturedPart.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The root of a pre-broken prop: lists its pieces and clears them all away at
// the level's end.
class FracturedController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<FracturedPart>> FracturedParts;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnLevelEnd(bool isWin);
};
