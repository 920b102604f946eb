/*
 * Maps layer names to bit positions and back through one process-wide table of 32 names, which
 * starts with the built-in names and can be changed or reset at run time.
 */
#include "engine/assets/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32> DefaultNames() {
  std::array<std::string, 32> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = DefaultNames();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  Names()[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() { Names() = DefaultNames(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // Unknown names add no bit; {"Default", "UI"} gives 1 | 32 = 33. The unsigned shift keeps layer
  // 31 well defined.
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= static_cast<int>(1u << layer);
  return mask;
}

}  // namespace engine
