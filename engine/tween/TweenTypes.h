#pragma once

namespace engine {

class TypeRegistry;

// The tween settings content may author: "Ease", "LoopType", "RotateMode".
void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace engine
