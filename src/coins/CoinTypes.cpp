/*
 * Registers the coin components by name, with the fields that can be set from data. CoinController
 * gets none: its timings are constants, and it takes the guard from the current level in its
 * Start.
 */
#include "coins/CoinTypes.h"

#include "coins/CoinController.h"
#include "coins/CoinMove.h"
#include "coins/CoinSpawner.h"
#include "coins/CoinsForm.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Text.h"

using namespace engine;

void RegisterCoinTypes(TypeRegistry& reg) {
  reg.Component<CoinSpawner>("CoinSpawner").Field("CoinsEmount", &CoinSpawner::CoinsEmount);
  reg.Component<CoinController>("CoinController");
  reg.Component<CoinMove>("CoinMove")
      .Field("_distance", &CoinMove::_distance)
      .Field("_moveSpeed", &CoinMove::_moveSpeed)
      .Field("_targetTag", &CoinMove::_targetTag);
  reg.Component<CoinsForm>("CoinsForm").Field("coinsCount", &CoinsForm::coinsCount);
}
