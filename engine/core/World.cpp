#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRecycler.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
World* current = nullptr;
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      previous_(current),
      prefs_(std::make_unique<Prefs>(options_.dataDir.empty() ? std::filesystem::path()
                                                              : options_.dataDir / "prefs.json")),
      routines_(std::make_unique<RoutineScheduler>(*this)) {
  current = this;
  Random::InitState(options_.seed);
  activeScene_ = &CreateScene("Untitled");
}

World::~World() {
  // Objects go first (their OnDisable/OnDestroy may still talk to services), and for good.
  if (InstanceRecycler* recycler = std::exchange(recycler_, nullptr)) recycler->Clear();
  for (size_t i = 0; i < objectOrder_.size(); ++i) {
    GameObject* go = objectOrder_[i];
    if (go && !go->transform().parent()) DestroyHierarchy(go);
  }
  DeleteBuried(graveyard_.size());
  Compact();
  while (!services_.empty()) services_.pop_back();
  prefs_->Save();
  if (current == this) current = previous_;
}

World& World::Current() {
  if (!current) throw std::logic_error("no engine::World exists");
  return *current;
}

World* World::CurrentOrNull() { return current; }

void World::LogCallError(const Component* component, const char* what, const std::exception_ptr& error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown error";
  }
  if (component)
    Log::Error(fmt::format("{} in {}.{} of '{}'", message, DemangledName(typeid(*component).name()), what,
                           component->gameObject().name),
               component);
  else
    Log::Error(fmt::format("{} in {}", message, what));
}

void World::SetScreenSize(int width, int height) {
  options_.screenWidth = width;
  options_.screenHeight = height;
}

Scene& World::CreateScene(const std::string& name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
  scenes_.back()->handle_ = nextSceneHandle_++;
  return *scenes_.back();
}

Scene& World::PersistentScene() {
  if (!persistentScene_) {
    persistentScene_ = &CreateScene("DontDestroyOnLoad");
  }
  return *persistentScene_;
}

bool World::SwitchOff(GameObject& object, size_t& work) {
  if (!object.activeSelf()) return true;
  if (work == 0) return false;
  // A level is mostly one root: what does not fit goes child after child, then itself.
  if (ObjectsIn(object) > work) {
    const auto& children = object.transform().children();
    for (size_t c = 0; c < children.size(); ++c)
      if (!SwitchOff(children[c]->gameObject(), work) || work == 0) return false;
  }
  work -= std::min(work, ObjectsIn(object));
  object.SetActive(false);
  return true;
}

bool World::SwitchOffScene(Scene& scene, size_t& work) {
  for (size_t i = 0; i < objectOrder_.size(); ++i) {
    GameObject* go = objectOrder_[i];
    if (go && !go->transform().parent() && go->scene_ == &scene && !SwitchOff(*go, work)) return false;
  }
  return true;
}

namespace {
// The objects under `t` and itself, counted up to `most`.
void Count(const Transform& t, size_t most, size_t& count) {
  if (++count >= most) return;
  for (const Transform* child : t.children()) {
    Count(*child, most, count);
    if (count >= most) return;
  }
}
}  // namespace

size_t World::ObjectsIn(const GameObject& root) {
  size_t count = 0;
  Count(root.transform(), SIZE_MAX, count);
  return count;
}

size_t World::ObjectsIn(const Scene& scene, size_t most) const {
  size_t count = 0;
  for (const GameObject* go : objectOrder_) {
    if (count >= most) break;
    if (go && !go->transform().parent() && go->scene_ == &scene) Count(go->transform(), most, count);
  }
  return count;
}

void World::UnloadScene(Scene& scene) {
  for (size_t i = 0; i < objectOrder_.size(); ++i) {
    GameObject* go = objectOrder_[i];
    if (go && !go->transform().parent() && go->scene_ == &scene) DestroyHierarchy(go);
  }
  scene.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  std::unique_ptr<Scene> keep = std::move(*it);
  scenes_.erase(it);
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    for (auto& s : scenes_)
      if (s.get() != persistentScene_) {
        activeScene_ = s.get();
        break;
      }
    if (!activeScene_) activeScene_ = &CreateScene("Untitled");
  }
}

int World::AddHook(FrameHook hook, std::function<void()> call) {
  int id = nextHookId_++;
  addedHooks_.push_back({id, hook, std::move(call)});
  return id;
}

void World::RemoveHook(int id) {
  // Marked, not erased: a pass over the phase may be running.
  for (auto& list : hooks_)
    for (Hook& h : list)
      if (h.id == id) h.id = 0;
  std::erase_if(addedHooks_, [id](const Hook& h) { return h.id == id; });
}

std::vector<FrameHook> World::HookOrder() const {
  std::vector<Hook> all;
  for (const auto& list : hooks_)
    for (const Hook& h : list)
      if (h.id != 0) all.push_back({h.id, h.kind, {}});
  for (const Hook& h : addedHooks_) all.push_back({h.id, h.kind, {}});
  std::stable_sort(all.begin(), all.end(), [](const Hook& a, const Hook& b) { return a.kind < b.kind; });
  std::vector<FrameHook> order;
  order.reserve(all.size());
  for (const Hook& h : all) order.push_back(h.kind);
  return order;
}

void World::RunHooks(FramePhase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  if (!addedHooks_.empty()) {
    // New hooks join between passes, after the hooks of their kind that are there already.
    auto joining = std::stable_partition(addedHooks_.begin(), addedHooks_.end(),
                                         [phase](const Hook& h) { return FrameHookPhase(h.kind) != phase; });
    for (auto added = joining; added != addedHooks_.end(); ++added) {
      auto at = std::upper_bound(list.begin(), list.end(), added->kind,
                                 [](FrameHook kind, const Hook& h) { return kind < h.kind; });
      list.insert(at, std::move(*added));
    }
    addedHooks_.erase(joining, addedHooks_.end());
  }
  bool removed = false;
  for (Hook& hook : list) {  // the list stays as it is during the pass: additions wait above
    if (hook.id == 0) {
      removed = true;
      continue;
    }
    try {
      hook.call();
    } catch (...) {
      LogCallError(nullptr, "an engine service", std::current_exception());
    }
  }
  if (removed) std::erase_if(list, [](const Hook& h) { return h.id == 0; });
}

void World::ReserveAhead() {
  reserving_ = Reserving::Own;
  reservedServices_ = 0;
}

void World::RunReserving() {
  if (reserving_ == Reserving::No || busyWithObjects()) return;
  if (reserving_ == Reserving::Own) {
    ReserveOwnLists();
    reserving_ = Reserving::Services;
  } else if (reserving_ == Reserving::Services) {
    if (reservedServices_ < services_.size()) services_[reservedServices_++].service->ReserveAhead();
    if (reservedServices_ == services_.size()) reserving_ = Reserving::Blocks;
  } else if (BlockPool::TopUp(kBlocksPerFrame)) {
    reserving_ = Reserving::No;
  }
}

// Room for an entry per object the level holds, in each list objects join mid-play (a
// destruction asked for, a routine started), so that a level busier than the ones before
// takes no memory for them.
void World::ReserveOwnLists() {
  const size_t objects = objects_.size();
  destroyQueue_.reserve(objects);
  timedDestroys_.reserve(objects);
  dueDestroys_.reserve(objects);
  routines_->ReserveFor(objects);
}

void World::Adopt(std::unique_ptr<GameObject> object) {
  ++churn_;
  ++madeInFrame_;
  object->slot_ = objects_.size();
  objectOrder_.push_back(object.get());
  objects_.push_back(std::move(object));
}

void World::RegisterBehaviour(Behaviour* behaviour) {
  behaviour->registered_ = true;
  behaviour->slot_ = behaviours_.size();
  behaviours_.push_back(behaviour);
  behaviour->pendingSlot_ = pendingStart_.size();
  pendingStart_.push_back(behaviour);
}

void World::QueueInput(InputEvent event) { pendingInput_.push_back(std::move(event)); }

void World::BuildInput() {
  std::erase_if(pointers_, [](const Pointer& p) { return !p.pressed && p.id != 0; });
  for (Pointer& p : pointers_) {
    p.downThisFrame = p.upThisFrame = false;
    p.delta = {};
  }
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  std::fill(std::begin(keysUp_), std::end(keysUp_), false);
  frameText_.clear();
  frameInput_.clear();
  std::swap(frameInput_, pendingInput_);
  for (const InputEvent& e : frameInput_) {
    using K = InputEvent::Kind;
    if (e.kind == K::PointerDown || e.kind == K::PointerUp || e.kind == K::PointerMove) {
      auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.pointerId; });
      if (it == pointers_.end()) {
        pointers_.push_back({e.pointerId, e.position});
        it = pointers_.end() - 1;
      }
      it->delta += e.position - it->position;
      it->position = e.position;
      if (e.kind == K::PointerDown) {
        it->pressed = true;
        it->downThisFrame = true;
      } else if (e.kind == K::PointerUp) {
        it->pressed = false;
        it->upThisFrame = true;
      }
    } else if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
      int k = static_cast<int>(e.key);
      bool down = e.kind == K::KeyDown;
      if (down && !keys_[k]) keysDown_[k] = true;
      if (!down && keys_[k]) keysUp_[k] = true;
      keys_[k] = down;
    } else if (e.kind == K::Text) {
      frameText_ += e.text;
    } else if (e.kind == K::FocusLost || e.kind == K::FocusGained) {
      Application::SetFocused(e.kind == K::FocusGained);
    }
  }
}

void World::Tick(float dt) {
  World* outer = current;
  current = this;
  Clock& c = clock_;
  c.frameCount++;
  churn_ = madeInFrame_ = 0;
  const bool held = GameCodeHeld();
  c.unscaledDeltaTime = std::max(dt, 0.0f);
  c.unscaledTime += c.unscaledDeltaTime;
  c.deltaTime = held ? 0.0f : std::min(c.unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
  c.time += c.deltaTime;

  if (held) {
    if (startingInSlices_) RunStartSlice();  // in place of 1-4
  } else {
    BuildInput();  // 1
    RunHooks(FramePhase::Input);
    RunFixedSteps();         // 2
    RunStartAndUpdate();     // 3
    routines_->ResumeDue();  // 4
  }
  RunHooks(FramePhase::Tweens);     // 5
  RunHooks(FramePhase::Animators);  // 6
  if (!held) RunLateUpdate();       // 7
  RunHooks(FramePhase::Camera);
  RunHooks(FramePhase::SceneOps);  // 8
  RunDestruction();                // 9
  RunReserving();
  RunHooks(FramePhase::Render);  // 10
  current = outer ? outer : this;
}

void World::RunFixedSteps() {
  Clock& c = clock_;
  if (c.fixedDeltaTime <= 0) return;
  c.fixedAccumulator += c.deltaTime;
  int maxSteps = std::max(1, static_cast<int>(std::ceil(c.maximumDeltaTime / c.fixedDeltaTime - 1e-6)));
  int steps = 0;
  // The small slack keeps a frame of exactly one step from rounding down to none.
  while (c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime && steps < maxSteps) {
    // Whatever was created since the last step (a fan released by a trigger in the step before)
    // finishes its set-up before it takes part in a step: no contact reaches a half-made object.
    RunPendingStarts();
    c.inFixedStep = true;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->isActiveAndEnabled()) SafeCall(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    }
    RunHooks(FramePhase::FixedStep);
    c.inFixedStep = false;
    c.fixedAccumulator -= c.fixedDeltaTime;
    ++steps;
  }
  if (steps == maxSteps && c.fixedAccumulator >= c.fixedDeltaTime) c.fixedAccumulator = 0;  // fell behind: drop it
  if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;
}

void World::RunStartAndUpdate() {
  RunPendingStarts();
  size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) SafeCall(b, "Update", [b] { b->Update(); });
  }
}

void World::RunPendingStarts() {
  size_t n = pendingStart_.size();
  bool startedAny = false;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    startedAny = true;
    ++churn_;
    SafeCall(b, "Start", [b] { b->Start(); });
  }
  if (startedAny || n != pendingStart_.size() || needsCompaction_) CompactPending();
}

void World::StartInSlices() {
  size_t waiting = 0;
  for (Behaviour* b : pendingStart_)
    if (b && !b->started_ && b->isActiveAndEnabled() && ++waiting > kBusyChurn) break;
  startingInSlices_ = waiting > kBusyChurn;
}

void World::RunStartSlice() {
  // In registration order, as RunPendingStarts; what a Start makes joins the end of the list.
  // A Start counts one and an object it makes two: a copy's object costs about two Starts.
  bool left = false;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    if (churn_ + madeInFrame_ >= kStartWorkPerFrame) {
      left = true;
      break;
    }
    b->started_ = true;
    ++churn_;
    SafeCall(b, "Start", [b] { b->Start(); });
  }
  startingInSlices_ = left;
  CompactPending();
}

void World::RunLateUpdate() {
  size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) SafeCall(b, "LateUpdate", [b] { b->LateUpdate(); });
  }
}

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (delay > 0) {
    timedDestroys_.push_back({object->GetLifeline(), clock_.time + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    MarkDestroyPending(*go);
  } else {
    if (dynamic_cast<Transform*>(object)) {
      Log::Error("a Transform cannot be destroyed; destroy its game object instead");
      return;
    }
    object->destroyPending_ = true;
  }
  destroyQueue_.push_back(object->GetLifeline());
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  DestroyNow(object);  // slots are compacted at the end of the frame, never mid-iteration
}

void World::DeleteBuried(size_t count) {
  for (; count > 0 && !graveyard_.empty(); --count) graveyard_.pop_front();
}

void World::RunDestruction() {
  DestroyDue();
  // After this frame's destruction, so that a frame that destroyed a level frees hardly any of
  // it; a few still go in a busy frame, so that frames that stay busy do not keep every level.
  DeleteBuried(busyWithObjects() ? kDeletedPerBusyFrame : kDeletedPerFrame);
}

void World::DestroyDue() {
  if (!timedDestroys_.empty()) {
    auto due = [this](const TimedDestroy& t) { return t.when <= clock_.time + 1e-9; };
    std::vector<Object*>& ready = dueDestroys_;
    ready.clear();
    for (auto& t : timedDestroys_)
      if (due(t) && t.target->object) ready.push_back(t.target->object);
    std::erase_if(timedDestroys_, [&](const TimedDestroy& t) { return due(t) || !t.target->object; });
    for (Object* o : ready) Destroy(o, 0);
    ready.clear();
  }
  if (destroyQueue_.empty() && !needsCompaction_) return;
  // Destruction calls may destroy more; those go in this same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    std::shared_ptr<Lifeline> life = destroyQueue_[i];
    if (life->object) DestroyNow(life->object);  // gone already when a destroyed parent took it along
  }
  destroyQueue_.clear();
  Compact();
}

void World::Unregister(Behaviour* b) {
  if (!b->registered_) return;
  b->registered_ = false;
  behaviours_[b->slot_] = nullptr;
  if (b->pendingSlot_ != Behaviour::kNoSlot) pendingStart_[b->pendingSlot_] = nullptr;
  needsCompaction_ = true;
}

void World::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyHierarchy(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c || c->IsTransform()) return;
  c->destroyPending_ = true;
  auto* b = c->AsBehaviour();
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (b) b->StopAllCoroutines();
  if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  if (b) {
    b->StopAllCoroutines();
    Unregister(b);
  }
  GameObject& owner = *c->gameObject_;
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);  // deletes c
  owner.ShapeChanged();
}

void World::DestroyHierarchy(GameObject* root) {
  // Destruction calls may destroy more hierarchies: each takes the list while it runs.
  std::vector<GameObject*> subtree = std::move(dying_);
  subtree.clear();
  subtree.push_back(root);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
  for (GameObject* g : subtree) g->destroyPending_ = g->listedForDestruction_ = true;
  churn_ += subtree.size();

  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
      }
      if (auto* b = c->AsBehaviour()) b->StopAllCoroutines();
    }
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_ && !c->IsTransform()) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  // Routines started from OnDisable or OnDestroy must not outlive their host.
  for (GameObject* g : subtree)
    for (auto& c : g->components_)
      if (auto* b = c->AsBehaviour()) b->StopAllCoroutines();
  // Destruction calls may have created children under a dying object: they die too.
  // (A mark, not a search of the list: a parent of 10^5 children would make this quadratic.)
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform().children())
      if (GameObject& g = child->gameObject(); !g.listedForDestruction_) {
        g.listedForDestruction_ = true;
        subtree.push_back(&g);
      }

  // Copies (the whole hierarchy or copies placed inside it) that still have the shape they were
  // made with are kept for reuse; the outermost one is asked first.
  keptRoots_.clear();
  // A part of a live copy dying on its own (a piece of a broken prop) waits with the copy.
  GameObject* partOf = recycler_ && !root->origin_ ? CopyAbove(*root) : nullptr;
  if (partOf && recycler_->WantsPart(*partOf, *root)) {
    MarkKept(*root);
    keptRoots_.push_back(root);
  } else {
    partOf = nullptr;
  }
  if (recycler_)
    for (GameObject* g : subtree)
      if (!g->keptForReuse_ && g->origin_ && recycler_->Wants(*g)) {
        MarkKept(*g);
        keptRoots_.push_back(g);
      }
  root->transform().DetachFromParent();
  for (GameObject* g : subtree) {
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_)
      if (auto* b = c->AsBehaviour()) Unregister(b);
    objectOrder_[g->slot_] = nullptr;
    if (g->isPrototype_ && recycler_) recycler_->Forget(*g);
  }
  for (GameObject* kept : keptRoots_) {
    // Dead to the game as a deleted copy is; its objects wait for the next copy of its prototype.
    kept->transform().DetachFromParent();
    keptNodes_.push_back(std::move(objects_[kept->slot_]));
    for (size_t i = 0; i < keptNodes_.size(); ++i) {
      GameObject& g = *keptNodes_[i];
      for (auto& c : g.components_) c->Retire();
      g.Retire();
      // A copy placed inside is kept or deleted on its own.
      for (size_t c = 0; c < g.transform().children().size();)
        if (GameObject& child = g.transform().children()[c]->gameObject(); child.origin_) {
          child.transform().DetachFromParent();
        } else {
          keptNodes_.push_back(std::move(objects_[child.slot_]));
          ++c;
        }
    }
    if (kept == root && partOf)
      recycler_->KeepPart(*partOf, keptNodes_);
    else
      recycler_->Keep(*kept, keptNodes_);
    keptNodes_.clear();
  }
  // Children first, so that no transform outlives the parent it points to.
  const bool bury = subtree.size() > kDeletedPerFrame;
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    if (g->keptForReuse_) continue;
    g->transform().children_.clear();
    if (bury) {
      for (auto& c : g->components_) c->Retire();
      g->Retire();
      graveyard_.push_back(std::move(objects_[g->slot_]));
    } else {
      objects_[g->slot_].reset();
    }
  }
  needsCompaction_ = true;
  subtree.clear();
  if (dying_.capacity() < subtree.capacity()) dying_ = std::move(subtree);
}

void World::MarkDestroyPending(GameObject& object) {
  object.destroyPending_ = true;
  for (Transform* child : object.transform().children()) MarkDestroyPending(child->gameObject());
}

GameObject* World::CopyAbove(const GameObject& object) {
  for (Transform* t = object.transform().parent(); t; t = t->parent())
    if (t->gameObject().origin_) return &t->gameObject();
  return nullptr;
}

void World::MarkKept(GameObject& object) {
  object.keptForReuse_ = true;
  for (Transform* child : object.transform().children())
    if (!child->gameObject().origin_) MarkKept(child->gameObject());
}

void World::Compact() {
  if (!needsCompaction_) return;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
  std::erase(objectOrder_, nullptr);
  std::erase_if(objects_, [](auto& p) { return !p; });
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  CompactPending();
  needsCompaction_ = false;
}

void World::CompactPending() {
  size_t kept = 0;
  for (Behaviour* b : pendingStart_) {
    if (!b) continue;
    if (b->started_) {
      b->pendingSlot_ = Behaviour::kNoSlot;
      continue;
    }
    b->pendingSlot_ = kept;
    pendingStart_[kept++] = b;
  }
  pendingStart_.resize(kept);
}

}  // namespace engine
