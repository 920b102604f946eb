#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// A listener authored in content: a method, by its registered name (see
// UiActions), to run on a component. A target without the method stands for
// the first component on its object that has it. An empty or destroyed
// target does nothing.
struct PersistentCall {
  Ref<Component> target;
  std::string method;

  void Invoke() const;
};

}  // namespace engine
