/*
 * Draws an item index per garment, writes the indices into the clothing selectors and refreshes
 * them. Randomize and SetRandom both end in Apply, so a record from Randomize or Current can be
 * worn again later. Absent selectors are skipped when applying.
 */
#include "actors/RandomizeClothesController.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/graphics/ClothingSelector.h"

using namespace engine;

namespace {
// From 0 up to count - 2: the last item of a list is never drawn; an empty range gives 0.
int Draw(const ClothingSelector& selector) { return Random::Range(0, selector.count() - 1); }
int DrawOr1(const Ref<ClothingSelector>& selector) { return selector ? Draw(*selector) : 1; }
}  // namespace

// The scan does not stop at a match, so of several selectors for one garment the last wins; a
// garment without any ends up null.
void RandomizeClothesController::GetSelectors() {
  const std::array<std::pair<const char*, Ref<ClothingSelector>*>, 5> slots{
      {{"Hair", &hair}, {"Jacket", &jacket}, {"Shirt", &shirt}, {"Pant", &pant}, {"Skirt", &skirt}}};
  for (auto [garment, slot] : slots) {
    *slot = nullptr;
    for (ClothingSelector* selector : gameObject().GetComponents<ClothingSelector>())
      if (selector->garment == garment) *slot = selector;
  }
}

// Separate statements fix the order in which random numbers are used, hair to skirt; as
// constructor arguments their order would be unspecified.
RandomData RandomizeClothesController::Randomize() {
  int h = hair ? Draw(*hair) : 0;
  int j = DrawOr1(jacket);
  int s = shirt ? Draw(*shirt) : 0;
  int p = DrawOr1(pant);
  int k = DrawOr1(skirt);
  RandomData data(h, j, s, p, k);
  Apply(data);
  return data;
}

RandomData RandomizeClothesController::Current() const {
  auto index = [](const Ref<ClothingSelector>& selector, int absent) { return selector ? selector->index : absent; };
  return RandomData(index(hair, 0), index(jacket, 1), index(shirt, 0), index(pant, 1), index(skirt, 1));
}

void RandomizeClothesController::SetRandom(RandomData randomData) { Apply(randomData); }

void RandomizeClothesController::Apply(const RandomData& data) {
  if (hair) hair->index = data.Hair;
  if (jacket) jacket->index = data.Jacket;
  if (shirt) shirt->index = data.Shirt;
  if (pant) pant->index = data.Pant;
  if (skirt) skirt->index = data.Skirt;
  // All the indices are in place before the first Refresh.
  for (const Ref<ClothingSelector>* selector : {&hair, &jacket, &shirt, &pant, &skirt})
    if (ClothingSelector* s = selector->Get()) s->Refresh();
}
