#pragma once

namespace engine {
class TypeRegistry;
}

// Fans, their triggers and animation, destructible props and their pieces, for content.
void RegisterFanPropTypes(engine::TypeRegistry& registry);
