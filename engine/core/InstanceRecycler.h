#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;
class World;

// Where a copy came from, kept on the copy's root while it may be reused.
struct InstanceOrigin {
  virtual ~InstanceOrigin() = default;
  Ref<GameObject> prototype;
  uint64_t shape = 0;           // the copy's shape when it was made
  uint64_t prototypeShape = 0;  // the prototype's at that time
};

// A world's keeper of destroyed copies. A copy that dies with the shape it was made with (same
// nodes, same components, nothing moved) has every destruction call and every registration
// undone as usual, but its C++ objects are handed here, dormant, instead of being deleted, so
// that the next copy of the same prototype can be made from them. The helpers do to kept objects
// what creation and destruction do to new and dying ones.
class InstanceRecycler {
 public:
  virtual ~InstanceRecycler() = default;
  // Whether the copy under `root`, dying now (its destruction calls done), is to be kept.
  virtual bool Wants(GameObject& root) = 0;
  // Takes the dead copy's objects, root first and parents before children, already retired.
  virtual void Keep(GameObject& root, std::vector<std::unique_ptr<GameObject>>& nodes) = 0;
  // Whether `part`, a node of the live copy under `root` dying on its own now (its destruction
  // calls done), is to wait with the copy: the copy then keeps the shape it was made with, the
  // part being one of the things its revival puts back.
  virtual bool WantsPart(GameObject& root, GameObject& part) = 0;
  // Takes the part's objects as Keep takes a copy's, the part already taken out of the copy.
  virtual void KeepPart(GameObject& root, std::vector<std::unique_ptr<GameObject>>& nodes) = 0;
  // The prototype is going: the copies kept for it go too.
  virtual void Forget(const GameObject& prototype) = 0;
  // Deletes every kept copy.
  virtual void Clear() = 0;

 protected:
  // The copy has the shape it was made with, and so has its prototype.
  static bool HasOriginalShape(const GameObject& root);
  // Every change below the object counts in its shape; its own shape leaves out copies placed
  // inside it (they are kept or deleted on their own).
  static uint64_t ShapeOf(const GameObject& object);
  static uint64_t OwnShapeOf(const GameObject& object);
  // The root of a copy that may be kept (see InstanceOrigin).
  static bool IsPlacedCopy(const GameObject& object);
  static InstanceOrigin* OriginOf(const GameObject& root);
  static std::unique_ptr<InstanceOrigin> TakeOrigin(GameObject& root);
  static void SetOrigin(GameObject& root, std::unique_ptr<InstanceOrigin> origin);
  static void MarkPrototype(GameObject& prototype);
  // Destroy was called on it, or it is in the hierarchy being destroyed now.
  static bool IsDying(const GameObject& object);
  // Gives a kept node the state a node made for `from` has before its components are added: a
  // new identity, from's name, tag, layer and local pose, in `scene`, inactive in the hierarchy,
  // the last child of `parent` (woken before it) or a root; a root is inactive itself (its caller
  // activates it), a child as active as `from`.
  static void WakeNode(GameObject& node, const GameObject& from, Scene& scene, GameObject* parent);
  // Hands a woken node back to the world's object lists, as creation does.
  static void Adopt(World& world, std::unique_ptr<GameObject> node);
  // Places a copy's root, inactive, under `parent`, as a copy placed there (see ShapeOf); its
  // components are not told: none exist yet when a copy is made.
  static void LinkParent(GameObject& root, Transform& parent);
  // A component rebuilt in place joins its object again, as adding it does.
  static void Reattach(GameObject& node, Component& component);
  // A kept component left as it was made (its copy never woken) takes a new identity, as its
  // rebuild would.
  static void Renew(Component& component);
  // A kept component rebuilt ahead of its revival belongs to its node again (for its destructor,
  // should the copy never come back); it joins it only when revived.
  static void SetOwner(GameObject& node, Component& component);
};

}  // namespace engine
