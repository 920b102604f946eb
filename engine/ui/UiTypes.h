#pragma once

namespace engine {

class TypeRegistry;

// The interface components, records and enums, for content files.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
