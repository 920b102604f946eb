#pragma once
#include <nlohmann/json.hpp>

namespace engine {

// Content files keep their member order (dumps and errors read in authoring order).
using Json = nlohmann::ordered_json;

}  // namespace engine
