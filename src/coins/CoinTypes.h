#pragma once

namespace engine {
class TypeRegistry;
}

// The coin components, for content.
void RegisterCoinTypes(engine::TypeRegistry& registry);
