#include "engine/scene/InstancePool.h"

#include <algorithm>
#include <utility>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/HierarchyCloner.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace engine {

InstancePool::InstancePool(World& world) : world_(world) {
  world_.SetRecycler(this);
  prepareHook_ = world_.AddHook(FrameHook::InstanceWarming, [this] { PrepareOne(); });
}

InstancePool::~InstancePool() {
  if (warmHook_) world_.RemoveHook(warmHook_);
  world_.RemoveHook(prepareHook_);
  Clear();
  world_.SetRecycler(nullptr);
}

InstancePool::Kept* InstancePool::Find(const GameObject& prototype) {
  for (Kept& k : kept_)
    if (k.prototype == &prototype) return &k;
  return nullptr;
}

size_t InstancePool::KeptCount(const GameObject& prototype) const {
  for (const Kept& k : kept_)
    if (k.prototype == &prototype) return k.instances.size();
  return 0;
}

InstancePool::Kept& InstancePool::Track(const GameObject& prototype, const TypeRegistry& registry) {
  if (Kept* kept = Find(prototype)) return *kept;
  // Marked, so that its record goes with it.
  MarkPrototype(const_cast<GameObject&>(prototype));
  Kept& kept = kept_.emplace_back(Kept{&prototype, &registry, {}});
  kept.instances.reserve(kKeptPerPrototype);
  kept.nodes = NodeCount(prototype);
  return kept;
}

void InstancePool::WarmUp() {
  // The templates loaded and not copied yet (a level's props before their first punch) get copies too.
  ContentLibrary& library = world_.Service<ContentLibrary>();
  for (Transform* t : library.PrototypeHolder().children()) Track(t->gameObject(), library.registry());
  // The targets wait for the count of references, which walks every object: a slice a frame.
  for (Kept& k : kept_) k.referenced = k.warmTo = 0;
  countedTo_ = 0;
  counting_ = true;
  warmFramesLeft_ = kWarmFrames;
  if (!warmHook_) warmHook_ = world_.AddHook(FrameHook::InstanceWarming, [this] { WarmOne(); });
}

bool InstancePool::CountReferences() {
  const ContentLibrary& library = world_.Service<ContentLibrary>();
  const auto& objects = world_.objects();
  const size_t end = std::min(objects.size(), countedTo_ + kCountedPerFrame);
  for (; countedTo_ < end; ++countedTo_) {
    const GameObject* object = objects[countedTo_];
    if (!object || object->IsDestroyPending() || library.IsPrototype(*object)) continue;
    for (const auto& component : object->Components()) {
      if (component->IsTransform()) continue;
      const TypeInfo* type = library.registry().FindComponentOf(*component);
      if (!type) continue;
      const void* owner = type->FromComponent(component.get());
      for (const auto& field : type->fields())
        if (field->kind() == FieldKind::TemplateRef)
          if (const TemplateRef* ref = field->TemplateOf(owner); ref && ref->Get())
            if (Kept* kept = Find(*ref->Get())) ++kept->referenced;
    }
  }
  return countedTo_ >= objects.size();
}

void InstancePool::MakeRoom(GameObject& object) {
  for (const auto& component : object.Components()) component->MakeRoom();
  for (Transform* child : object.transform().children()) MakeRoom(child->gameObject());
}

size_t InstancePool::NodeCount(const GameObject& object) {
  size_t n = 1;
  for (const Transform* child : object.transform().children()) n += NodeCount(child->gameObject());
  return n;
}

size_t InstancePool::WarmTarget(const Kept& kept) {
  if (kept.nodes > kWarmNodesAtMost) return 0;
  // Levels grow: the next one may want more than any before it, so the peak gets headroom.
  return std::min(std::max(kept.peak + kept.peak / 2 + 2, kept.referenced), kKeptPerPrototype);
}

void InstancePool::WarmOne() {
  if (--warmFramesLeft_ < 0) {
    world_.RemoveHook(std::exchange(warmHook_, 0));
    return;
  }
  if (world_.busyWithObjects()) return;  // the frame is busy enough
  if (counting_) {
    if (!CountReferences()) return;
    counting_ = false;
    for (Kept& k : kept_) k.warmTo = WarmTarget(k);
  }
  for (Kept& k : kept_) {
    if (k.prototype->IsDestroyPending() || k.alive + k.instances.size() >= k.warmTo) continue;
    // Made as Instantiate makes a copy, but never woken (no call reaches it), given the room its
    // first use fills, and kept at once.
    const CloneContext* context = nullptr;
    ++k.alive;  // until it dies, at once
    GameObject* copy = Clone(*k.prototype, world_.activeScene(), nullptr, *k.registry, &context);
    copy->name.reserve(copy->name.size() + detail::kCopySuffix.size());
    MakeRoom(*copy);
    // Nothing runs on it before it dies: its components stay as cloning made them.
    static_cast<Instance&>(*OriginOf(*copy)).ready = true;
    world_.DestroyImmediate(copy);
    return;
  }
}

size_t InstancePool::KeptCount() const {
  size_t n = 0;
  for (const Kept& k : kept_) n += k.instances.size();
  return n;
}

GameObject* InstancePool::Copy(const GameObject& prototype, Scene& scene, Transform* parent,
                               const TypeRegistry& registry, const CloneContext** context) {
  Kept* kept = &Track(prototype, registry);
  kept->peak = std::max(kept->peak, ++kept->alive);
  if (!kept->instances.empty()) {
    if (kept->instances.back()->prototypeShape == ShapeOf(prototype)) {
      std::unique_ptr<Instance> instance = std::move(kept->instances.back());
      kept->instances.pop_back();
      GameObject* root = Revive(*instance, scene, parent);
      *context = &instance->context;
      SetOrigin(*root, std::move(instance));
      return root;
    }
    // The prototype has changed since: what was kept no longer fits.
    kept->instances.clear();
  }
  return Clone(prototype, scene, parent, registry, context);
}

GameObject* InstancePool::Clone(const GameObject& prototype, Scene& scene, Transform* parent,
                                const TypeRegistry& registry, const CloneContext** context) {
  auto instance = std::make_unique<Instance>(registry);
  GameObject* root = CloneHierarchy(prototype, scene, nullptr, registry, &instance->context);
  if (parent) LinkParent(*root, *parent);
  instance->prototype = Ref<GameObject>(const_cast<GameObject*>(&prototype));
  instance->shape = OwnShapeOf(*root);
  instance->prototypeShape = ShapeOf(prototype);
  *context = &instance->context;
  SetOrigin(*root, std::move(instance));
  return root;
}

InstancePool::Instance::~Instance() {
  // Children first, as World deletes a hierarchy.
  while (!owned.empty()) owned.pop_back();
}

bool InstancePool::Match(Instance& instance, GameObject& root, const GameObject& prototype) {
  const CloneContext& map = instance.context;
  instance.nodes.assign(1, &root);
  instance.parents.assign(1, nullptr);
  instance.from.assign(1, &prototype);
  instance.parts.clear();
  for (size_t i = 0; i < instance.nodes.size(); ++i) {
    GameObject& node = *instance.nodes[i];
    const GameObject& from = *instance.from[i];
    if (map.Find(&from) != &node) return false;
    // The copy left out what was being destroyed in the prototype; anything else differing
    // means the copy is not the prototype's shape.
    // Copies placed in the copy are not part of it.
    const auto& children = node.transform().children();
    size_t child = 0;
    auto nextChild = [&] {
      while (child < children.size() && IsPlacedCopy(children[child]->gameObject())) ++child;
      return child < children.size() ? &children[child++]->gameObject() : nullptr;
    };
    for (Transform* original : from.transform().children()) {
      if (original->gameObject().IsDestroyPending()) continue;
      GameObject* mine = nextChild();
      if (!mine) return false;
      instance.nodes.push_back(mine);
      instance.parents.push_back(&node);
      instance.from.push_back(&original->gameObject());
    }
    if (nextChild()) return false;
    const auto& live = node.Components();
    size_t at = 1;  // past the transform
    for (const auto& original : from.Components()) {
      if (original->IsTransform() || original->IsDestroyPending()) continue;
      if (at >= live.size()) return false;
      Component* c = live[at++].get();
      const Component& was = *original;
      const TypeInfo* type = map.registry().FindComponentOf(*c);
      if (typeid(*c) != typeid(was) || !type || map.Find(&was) != c) return false;
      instance.parts.push_back({&node, c, original.get(), type, nullptr});
    }
    if (at != live.size()) return false;
  }
  for (Part& part : instance.parts) part.spare = part.type->CreateComponent();
  instance.owned.resize(instance.nodes.size());
  instance.matched = true;
  return true;
}

bool InstancePool::Fits(GameObject& root) const {
  if (clearing_ || !HasOriginalShape(root)) return false;
  auto& instance = static_cast<Instance&>(*OriginOf(root));
  GameObject* prototype = instance.prototype.Get();
  if (IsDying(*prototype)) return false;
  return instance.matched || Match(instance, root, *prototype);
}

bool InstancePool::Wants(GameObject& root) {
  if (GameObject* prototype = OriginOf(root)->prototype.Get())
    if (Kept* kept = Find(*prototype); kept && kept->alive > 0) --kept->alive;
  if (!HasOriginalShape(root) || KeptCount(*OriginOf(root)->prototype.Get()) >= kKeptPerPrototype) return false;
  return Fits(root);
}

bool InstancePool::WantsPart(GameObject& root, GameObject&) { return !IsDying(root) && Fits(root); }

void InstancePool::Hold(Instance& instance, std::vector<std::unique_ptr<GameObject>>& nodes) {
  // In the order they were made, which is the order they come back in.
  for (auto& node : nodes) {
    auto at = std::find(instance.nodes.begin(), instance.nodes.end(), node.get());
    instance.owned[static_cast<size_t>(at - instance.nodes.begin())] = std::move(node);
  }
}

void InstancePool::KeepPart(GameObject& root, std::vector<std::unique_ptr<GameObject>>& nodes) {
  auto& instance = static_cast<Instance&>(*OriginOf(root));
  Hold(instance, nodes);
  instance.shape = OwnShapeOf(root);  // the part's going is the one change since the copy was made
}

void InstancePool::Keep(GameObject& root, std::vector<std::unique_ptr<GameObject>>& nodes) {
  std::unique_ptr<Instance> instance(static_cast<Instance*>(TakeOrigin(root).release()));
  Hold(*instance, nodes);
  Kept& kept = Track(*instance->prototype.Get(), instance->context.registry());
  if (!instance->ready) {
    ++unprepared_;
    keptInFrame_ = world_.clock().frameCount;
  }
  kept.instances.push_back(std::move(instance));
}

void InstancePool::PrepareOne() {
  // Not in the frame that kept it: that one is busy enough.
  if (unprepared_ == 0 || world_.clock().frameCount == keptInFrame_) return;
  for (Kept& k : kept_)
    for (auto it = k.instances.rbegin(); it != k.instances.rend(); ++it) {
      Instance& instance = **it;
      if (instance.ready || instance.tooBig) continue;
      --unprepared_;
      if (instance.nodes.size() > kWarmNodesAtMost) {
        instance.tooBig = true;
        return;
      }
      // What Revive's rebuild does, its values handed back at once: the revival copies the
      // prototype's over them.
      for (Part& part : instance.parts) {
        part.type->Rebuild(part.live, part.spare.get(), true);
        SetOwner(*part.node, *part.live);
        void* live = part.type->FromComponent(part.live);
        void* spare = part.type->FromComponent(part.spare.get());
        for (const auto& field : part.type->fields()) field->Swap(live, spare);
      }
      instance.ready = true;
      return;
    }
  unprepared_ = 0;
}

GameObject* InstancePool::Revive(Instance& instance, Scene& scene, Transform* parent) {
  // As CloneHierarchy makes a copy: every node first, then every component added, then every
  // field copied.
  for (size_t i = 0; i < instance.nodes.size(); ++i) {
    WakeNode(*instance.nodes[i], *instance.from[i], scene, instance.parents[i]);
    Adopt(world_, std::move(instance.owned[i]));
  }
  GameObject& root = *instance.nodes.front();
  if (parent) LinkParent(root, *parent);
  const bool ready = std::exchange(instance.ready, false);
  for (Part& part : instance.parts) {
    // A ready one is as made or rebuilt already: it only takes its new identity, in the order a
    // rebuild would give it.
    if (ready)
      Renew(*part.live);
    else
      part.type->Rebuild(part.live, part.spare.get());
    Reattach(*part.node, *part.live);
  }
  // Every field copied: over the prototype's values in one made ahead (what points into the copy
  // points at its dead parts), over the last life's in one rebuilt since.
  if (ready) {
    for (Part& part : instance.parts) {
      void* live = part.type->FromComponent(part.live);
      const void* from = part.type->FromComponent(part.prototype);
      for (const auto& field : part.type->fields()) field->Copy(from, live, instance.context);
    }
    return &root;
  }
  for (Part& part : instance.parts) {
    void* live = part.type->FromComponent(part.live);
    void* spare = part.type->FromComponent(part.spare.get());
    const void* from = part.type->FromComponent(part.prototype);
    for (const auto& field : part.type->fields()) {
      field->Swap(live, spare);
      field->Copy(from, live, instance.context);
    }
  }
  return &root;
}

void InstancePool::Forget(const GameObject& prototype) {
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.prototype == &prototype; });
  if (it == kept_.end()) return;
  std::vector<std::unique_ptr<Instance>> going = std::move(it->instances);
  kept_.erase(it);
  going.clear();
}

void InstancePool::Clear() {
  clearing_ = true;
  while (!kept_.empty()) Forget(*kept_.back().prototype);
}

}  // namespace engine
