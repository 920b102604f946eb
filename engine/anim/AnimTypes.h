#pragma once

namespace engine {

class TypeRegistry;

// The animator with its state graph records, the legacy clip player with its
// clips, and their enums.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
