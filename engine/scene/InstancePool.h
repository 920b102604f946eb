#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ValueContext.h"
#include "engine/core/InstanceRecycler.h"
#include "engine/core/World.h"

namespace engine {

// Component, GameObject, Scene and Transform come declared with the recycler's interface.
class TypeInfo;
class TypeRegistry;

// Copies of a prototype, destroyed with the shape they were made with (or with parts that died on
// their own, which wait with the copy), kept for the next
// Instantiate of that prototype: a kept copy comes back exactly as a new copy would (new
// identity, every component rebuilt as new and given the prototype's values, names, flags and
// local poses from the prototype, the same wake-up), only without making its objects again.
// At most kKeptPerPrototype wait per prototype; they go with the prototype and with the world.
class InstancePool : public WorldService, public InstanceRecycler {
 public:
  static constexpr size_t kKeptPerPrototype = 32;

  explicit InstancePool(World& world);
  ~InstancePool() override;
  InstancePool(const InstancePool&) = delete;
  InstancePool& operator=(const InstancePool&) = delete;

  // A copy of `prototype` under `parent` (or a root of `scene`), inactive, with its root's
  // activation left to the caller as CloneHierarchy leaves it; made from a kept copy when one
  // waits, else cloned. `context` maps the prototype's parts to the copy's until the next call.
  GameObject* Copy(const GameObject& prototype, Scene& scene, Transform* parent, const TypeRegistry& registry,
                   const CloneContext** context);
  size_t KeptCount(const GameObject& prototype) const;
  size_t KeptCount() const;  // of every prototype

  // From the next frame on, for kWarmFrames frames, one copy a frame is made and kept for each
  // prototype that has fewer copies (alive and kept) than its target, so that the next level
  // finds them waiting. The target is the most it had alive at once and some headroom (that
  // headroom for a loaded template not copied yet), and at least the number of references to it
  // that the world's objects hold (each prop's broken version, each fan's ragdoll can be alive
  // at once); it is fixed once those are counted, kCountedPerFrame objects a frame, before the
  // first copy. A frame busy with objects coming and going (a level's load, unload or first
  // frame: see World::busyWithObjects) does neither. Meant for the frames between levels and a
  // level's first frames.
  static constexpr int kWarmFrames = 600;
  static constexpr size_t kCountedPerFrame = 512;
  // Bigger prototypes (a whole level) are not made ahead: one would take a frame's budget.
  static constexpr size_t kWarmNodesAtMost = 64;
  void WarmUp();
  bool Warming() const { return warmHook_ != 0; }

  bool Wants(GameObject& root) override;
  void Keep(GameObject& root, std::vector<std::unique_ptr<GameObject>>& nodes) override;
  bool WantsPart(GameObject& root, GameObject& part) override;
  void KeepPart(GameObject& root, std::vector<std::unique_ptr<GameObject>>& nodes) override;
  void Forget(const GameObject& prototype) override;
  void Clear() override;

 private:
  struct Part {
    GameObject* node;
    Component* live;
    const Component* prototype;
    const TypeInfo* type;
    std::unique_ptr<Component> spare;  // parks the live one's values while it is rebuilt
  };
  // A copy's record: made with the copy, filled when it or a part of it is first kept, reused
  // with it.
  struct Instance : InstanceOrigin {
    explicit Instance(const TypeRegistry& registry) : context(registry) {}
    ~Instance() override;
    bool matched = false;  // the lists below are filled
    // Its components are as made (a copy made ahead and never woken) or rebuilt since it died
    // (see PrepareOne): reviving it only renews their identities and copies their values.
    bool ready = false;
    bool tooBig = false;                             // rebuilt only when revived
    std::vector<GameObject*> nodes;                  // root first, parents before children
    std::vector<GameObject*> parents;                // each node's parent (null for the root)
    std::vector<const GameObject*> from;             // the prototype's node for each
    std::vector<Part> parts;                         // every component but the transforms
    CloneContext context;                            // the prototype's parts to the copy's
    std::vector<std::unique_ptr<GameObject>> owned;  // the nodes kept: all or the parts that died
  };
  struct Kept {
    const GameObject* prototype;
    const TypeRegistry* registry;
    std::vector<std::unique_ptr<Instance>> instances;
    size_t alive = 0;       // copies made and not yet dead
    size_t peak = 0;        // the most alive at once
    size_t nodes = 0;       // in the prototype when first copied
    size_t referenced = 0;  // by the world's objects, counted after the last WarmUp
    size_t warmTo = 0;      // the target of the warming under way
  };
  Kept* Find(const GameObject& prototype);
  Kept& Track(const GameObject& prototype, const TypeRegistry& registry);
  GameObject* Clone(const GameObject& prototype, Scene& scene, Transform* parent, const TypeRegistry& registry,
                    const CloneContext** context);
  static size_t NodeCount(const GameObject& object);
  static void MakeRoom(GameObject& object);
  static size_t WarmTarget(const Kept& kept);
  // Counts the references of the next slice of the world's objects; true once all are counted.
  bool CountReferences();
  void WarmOne();
  // In a frame after copies died, one of them (the newest kept of a prototype) is rebuilt while it
  // waits, so that the frame that brings it back does less: a level's first frame revives a
  // dozen bodies that died with the level before. Copies of more than kWarmNodesAtMost nodes are
  // left to their revival.
  void PrepareOne();
  // The copy under `root` is as it was made and its record is filled: it or its parts may be kept.
  bool Fits(GameObject& root) const;
  static bool Match(Instance& instance, GameObject& root, const GameObject& prototype);
  static void Hold(Instance& instance, std::vector<std::unique_ptr<GameObject>>& nodes);
  GameObject* Revive(Instance& instance, Scene& scene, Transform* parent);

  World& world_;
  std::vector<Kept> kept_;
  bool clearing_ = false;
  int warmHook_ = 0;
  int prepareHook_ = 0;
  size_t unprepared_ = 0;     // at most this many kept copies are not ready
  uint64_t keptInFrame_ = 0;  // the last frame that kept one
  int warmFramesLeft_ = 0;
  bool counting_ = false;
  size_t countedTo_ = 0;  // objects counted, in the world's order
};

}  // namespace engine
