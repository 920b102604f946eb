/*
 * Passes the reserve call on to the lists of GameC and the fixed-update dispatcher, skipping an
 * owner that does not exist.
 */
#include "game/EventRoom.h"

#include "game/GameC.h"
#include "game/UpdateBehaviour.h"

void EventRoom::ReserveAhead() {
  if (GameC* game = GameC::Instance.Get()) {
    game->OnLevelStart.ReserveAhead();
    game->OnLevelEnd.ReserveAhead();
    game->RemoveUpdates.ReserveAhead();
    game->OnRestart.ReserveAhead();
  }
  if (UpdateBehaviour* dispatcher = UpdateBehaviour::Instance.Get()) dispatcher->OnFixedUpdate.ReserveAhead();
}
