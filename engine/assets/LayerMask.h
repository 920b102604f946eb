#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of layers (bit k = layer k). Authored as a list of layer names, a single
// name, or a number.
struct LayerMask {
  int value = 0;

  LayerMask() = default;
  LayerMask(int mask) : value(mask) {}
  operator int() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1) != 0; }

  // The project's layer names (index 0..31); -1 / "" when unknown.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
  // Back to the engine's built-in names.
  static void ResetLayerNames();
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
