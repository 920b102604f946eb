#pragma once
#include <cstdint>

// One draw of a character's clothes: an item index per garment.
struct RandomData {
  int32_t Hair = 0;
  int32_t Jacket = 0;
  int32_t Shirt = 0;
  int32_t Pant = 0;
  int32_t Skirt = 0;

  RandomData() = default;
  RandomData(int32_t hair, int32_t jacket, int32_t shirt, int32_t pant, int32_t skirt)
      : Hair(hair), Jacket(jacket), Shirt(shirt), Pant(pant), Skirt(skirt) {}
};
