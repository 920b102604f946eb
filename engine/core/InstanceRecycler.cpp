/*
 * Gives recyclers access to the private state of GameObject, Transform and Component, so that a
 * dead copy's objects can be brought back without being allocated again. An InstanceOrigin on a
 * copy's root records the shapes at its making, and HasOriginalShape compares them with the
 * present ones. To revive a copy, nodes go through WakeNode parents first, and components join
 * them through Reattach.
 */
#include "engine/core/InstanceRecycler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// False for a root without an origin, a copy whose own shape changed, or a prototype that is gone
// or has changed since. The copy is compared by own shape, so copies placed inside it don't count
// against it, while the prototype is compared by its full shape.
bool InstanceRecycler::HasOriginalShape(const GameObject& root) {
  const InstanceOrigin* origin = root.origin_.get();
  if (!origin || root.ownShape_ != origin->shape) return false;
  const GameObject* prototype = origin->prototype.Get();
  return prototype && prototype->shape_ == origin->prototypeShape;
}

uint64_t InstanceRecycler::ShapeOf(const GameObject& object) { return object.shape_; }

uint64_t InstanceRecycler::OwnShapeOf(const GameObject& object) { return object.ownShape_; }

bool InstanceRecycler::IsPlacedCopy(const GameObject& object) { return object.origin_ != nullptr; }

InstanceOrigin* InstanceRecycler::OriginOf(const GameObject& root) { return root.origin_.get(); }

// Leaves the root with no origin, so IsPlacedCopy and HasOriginalShape are false for it until
// SetOrigin is called.
std::unique_ptr<InstanceOrigin> InstanceRecycler::TakeOrigin(GameObject& root) { return std::move(root.origin_); }

void InstanceRecycler::SetOrigin(GameObject& root, std::unique_ptr<InstanceOrigin> origin) {
  root.origin_ = std::move(origin);
}

bool InstanceRecycler::IsDying(const GameObject& object) {
  return object.destroyPending_ || object.listedForDestruction_;
}

void InstanceRecycler::MarkPrototype(GameObject& prototype) { prototype.isPrototype_ = true; }

// Parents must be woken before their children: waking a node clears its child list, which would
// drop a child linked earlier.
void InstanceRecycler::WakeNode(GameObject& node, const GameObject& from, Scene& scene, GameObject* parent) {
  node.Renew();
  Transform& t = *node.transform_;
  t.Renew();
  // A part that died on its own left its parent: every link is made again, in the copy's order.
  t.children_.clear();
  t.parent_ = parent ? parent->transform_ : nullptr;
  if (parent) parent->transform_->children_.push_back(&t);
  const bool root = !parent;
  node.name = from.name;
  node.tag = from.tag;
  node.layer = from.layer;
  node.scene_ = &scene;
  node.isPrototype_ = node.listedForDestruction_ = node.keptForReuse_ = false;
  node.activeSelf_ = !root && from.activeSelf_;
  node.activeInHierarchy_ = false;
  t.awoken_ = true;
  t.enabledCalled_ = false;
  const Transform& pose = *from.transform_;
  t.localPosition_ = pose.localPosition_;
  t.localRotation_ = glm::normalize(pose.localRotation_);
  t.localScale_ = pose.localScale_;
  // The pose was written straight into the fields, so the change flags are raised by hand.
  t.hasChanged_ = t.worldDirty_ = t.subtreeMarked_ = true;
}

void InstanceRecycler::Adopt(World& world, std::unique_ptr<GameObject> node) { world.Adopt(std::move(node)); }

void InstanceRecycler::LinkParent(GameObject& root, Transform& parent) {
  root.transform_->parent_ = &parent;
  parent.children_.push_back(root.transform_);
  parent.gameObject().ShapeChanged(true);
}

void InstanceRecycler::Renew(Component& component) { component.Renew(); }

void InstanceRecycler::SetOwner(GameObject& node, Component& component) { component.gameObject_ = &node; }

void InstanceRecycler::Reattach(GameObject& node, Component& component) {
  // The owner is set first so that OnAttached can already reach its object.
  component.gameObject_ = &node;
  component.OnAttached();
  if (auto* behaviour = component.AsBehaviour()) World::Current().RegisterBehaviour(behaviour);
}

}  // namespace engine
