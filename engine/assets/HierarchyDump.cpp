/*
 * Writes an object tree as JSON by walking it depth first, with one WriteContext shared by the
 * whole walk. Each object becomes a JSON object with its own properties, local pose, components
 * and, nested inside, its children.
 */
#include "engine/assets/HierarchyDump.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
Json DumpObject(const GameObject& object, WriteContext& ctx) {
  const TypeRegistry& registry = ctx.registry();
  const Transform& t = object.transform();
  Json j = Json::object();
  j["id"] = fmt::format("o{}", object.InstanceId());
  j["name"] = object.name;
  j["tag"] = object.tag;
  j["layer"] = object.layer;
  j["active"] = object.activeSelf();
  j["transform"] = {{"position", ValueCodec<Vector3>::Write(t.localPosition(), ctx)},
                    {"rotation", ValueCodec<Quaternion>::Write(t.localRotation(), ctx)},
                    {"scale", ValueCodec<Vector3>::Write(t.localScale(), ctx)}};
  Json components = Json::array();
  for (const auto& c : object.Components()) {
    // The pose is already under "transform", and HierarchyReader rejects a component entry named
    // Transform.
    if (c->IsTransform()) continue;
    const Component& component = *c;
    const TypeInfo* type = registry.FindComponentOf(component);
    if (!type) {
      // Unregistered types cannot be read back; they show up for the reader only.
      components.push_back({{"unregistered", TypeName(typeid(component))}});
      continue;
    }
    Json fields = Json::object();
    // FromComponent turns the component pointer into the owner pointer that the fields expect.
    for (const auto& f : type->fields()) fields[f->name()] = f->Write(type->FromComponent(c.get()), ctx);
    components.push_back({{"type", type->name()}, {"id", fmt::format("c{}", c->InstanceId())}, {"fields", fields}});
  }
  j["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : t.children()) children.push_back(DumpObject(child->gameObject(), ctx));
  // A leaf has no "children" member, while "components" is written even when empty; the reader
  // accepts both.
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}
}  // namespace

Json DumpHierarchy(const GameObject& object, const TypeRegistry& registry) {
  WriteContext ctx(registry);
  return DumpObject(object, ctx);
}

}  // namespace engine
