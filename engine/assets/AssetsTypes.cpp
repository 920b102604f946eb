/*
 * Enters both core component bases in the registry, with Behaviour marked as abstract.
 */
#include "engine/assets/AssetsTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterAssetsTypes(TypeRegistry& registry) {
  registry.Component<Component>("Component");
  registry.Component<Behaviour>("Behaviour").Abstract();
}

}  // namespace engine
