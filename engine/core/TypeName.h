#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// The readable, namespace-qualified name of a type, e.g. "engine::Transform".
std::string DemangledName(const char* mangled);
inline std::string TypeName(const std::type_info& type) { return DemangledName(type.name()); }

}  // namespace engine
