#pragma once
#include "engine/core/World.h"

// Between levels, the game-wide lists that fans and coins subscribe to as they come alive take
// room for the level's subscribers and for every copy made ahead, so that a fan or a coin that
// comes alive mid-play subscribes without taking memory.
class EventRoom : public engine::WorldService {
 public:
  explicit EventRoom(engine::World&) {}
  void ReserveAhead() override;
};
