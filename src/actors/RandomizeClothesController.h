#pragma once
#include "actors/RandomData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ClothingSelector;
}

// Dresses a character at random through its clothing selectors, and can dress
// it again the same way from the returned record.
class RandomizeClothesController : public engine::Behaviour {
 public:
  engine::Ref<engine::ClothingSelector> hair;    // required
  engine::Ref<engine::ClothingSelector> jacket;  // may be absent
  engine::Ref<engine::ClothingSelector> shirt;   // required
  engine::Ref<engine::ClothingSelector> pant;    // may be absent
  engine::Ref<engine::ClothingSelector> skirt;   // may be absent

  // Each garment drawn from all but the last item of its list (an absent
  // garment records 1); the draws are applied and returned.
  RandomData Randomize();
  void SetRandom(RandomData randomData);
  // What the character wears now, as Randomize records it (1 for an absent garment).
  RandomData Current() const;

 private:
  // Fills the five from the selectors on this object, in order; the templates set them themselves.
  void GetSelectors();
  void Apply(const RandomData& data);
};
