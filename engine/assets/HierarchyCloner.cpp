/*
 * Copies an object tree in three passes: the nodes, then their components, then the field values.
 * The first two record originals and their copies in the CloneContext, and the last hands that
 * context to each field's Copy, so a reference can be mapped even when its target comes later in
 * the tree.
 */
#include "engine/assets/HierarchyCloner.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
struct ComponentPair {
  const Component* original;
  Component* clone;
  const TypeInfo* type;
};

GameObject* MakeNode(const GameObject& original, Scene& scene, Transform* parent, bool root) {
  GameObject* copy = GameObject::Create(original.name, &scene);
  // Parent (or deactivate) before any component exists, so nothing wakes or hears of the move.
  if (parent) copy->transform().SetParent(parent, false);
  if (root) copy->SetActive(false);
  copy->tag = original.tag;
  copy->layer = original.layer;
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  // Only nodes below the root carry their inactive flag over; the caller decides the root's state
  // after placing it.
  if (!root && !original.activeSelf()) copy->SetActive(false);
  return copy;
}
}  // namespace

GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent, const TypeRegistry& registry,
                           CloneContext* context) {
  CloneContext local(registry);
  CloneContext& ctx = context ? *context : local;

  // The original's subtree as it stands now (the copy may land inside it), parents before children.
  std::vector<std::pair<const GameObject*, size_t>> originals{{&original, 0}};
  // The list grows while it is walked, so it is indexed rather than iterated. Each entry carries
  // the index of its parent: a root with children A and B, A having a child C, gives (root, 0),
  // (A, 0), (B, 0), (C, 1).
  for (size_t i = 0; i < originals.size(); ++i)
    for (Transform* child : originals[i].first->transform().children())
      if (!child->gameObject().IsDestroyPending()) originals.emplace_back(&child->gameObject(), i);

  std::vector<std::pair<const GameObject*, GameObject*>> nodes;
  nodes.reserve(originals.size());
  ctx.Reserve(originals.size() * 4);
  for (size_t i = 0; i < originals.size(); ++i) {
    const GameObject* from = originals[i].first;
    // The parent's entry comes earlier in the list, so its copy is already in nodes. Entry 0 is
    // the root and goes under the caller's parent, which may be null.
    GameObject* to = i == 0 ? MakeNode(*from, scene, parent, true)
                            : MakeNode(*from, scene, &nodes[originals[i].second].second->transform(), false);
    nodes.emplace_back(from, to);
    ctx.Map(from, to);
    ctx.Map(&from->transform(), &to->transform());
  }
  GameObject* root = nodes.front().second;

  // Then every component, so references between them can be mapped.
  std::vector<ComponentPair> components;
  for (auto [from, to] : nodes) {
    for (const auto& c : from->Components()) {
      // MakeNode has already copied the transform's pose, and the node loop has mapped it.
      if (c->IsTransform() || c->IsDestroyPending()) continue;
      const Component& component = *c;
      const TypeInfo* type = registry.FindComponentOf(component);
      std::unique_ptr<Component> made = type ? type->CreateComponent() : nullptr;
      if (!made) {
        Log::Error(fmt::format("cannot copy a {} of '{}': the type is not registered", TypeName(typeid(component)),
                               from->name));
        continue;
      }
      Component* clone = to->AddComponent(std::move(made));
      ctx.Map(c.get(), clone);
      components.push_back({c.get(), clone, type});
    }
  }
  for (const ComponentPair& p : components)
    for (const auto& field : p.type->fields())
      field->Copy(p.type->FromComponent(p.original), p.type->FromComponent(p.clone), ctx);
  return root;
}

}  // namespace engine
