#pragma once
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One preference value, as the store keeps it.
using PrefsValue = std::variant<std::string, int, float>;
struct PrefsEntry {
  std::string key;
  PrefsValue value;
};
// Every value of the store, sorted by key: what one write puts in the file.
using PrefsValues = std::vector<PrefsEntry>;

}  // namespace engine
