/*
 * Turns the frame's input events into handler calls on interface objects. Process runs from the
 * PointerRouting hook, lays out the canvases and hands the events, in arrival order, to Press,
 * Move and Release. The PointerState of each pointer carries the press, click and drag targets
 * between those calls. Pointer handlers may change the hierarchy, so stale_ is set once they have
 * run and the next Raycast rebuilds the draw list before searching it. Keyboard focus is kept
 * apart in selected_ and served after the pointer events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A Behaviour must be enabled as well as active; other components have no such switch here, so an
// active object is enough.
bool Listens(const Component& c) {
  if (c.IsDestroyPending()) return false;
  if (auto* b = c.AsBehaviour()) return b->isActiveAndEnabled();
  return c.gameObject().activeInHierarchy();
}

template <class Handler>
bool Handles(const GameObject& object) {
  for (const auto& c : object.Components())
    if (dynamic_cast<Handler*>(c.get()) && Listens(*c)) return true;
  return false;
}

// The object itself or its nearest ancestor with a handler of that kind.
template <class Handler>
GameObject* FindHandler(GameObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (Handles<Handler>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls every listening handler of that kind on the object; the handlers are
// gathered first, as a call may add or remove components.
template <class Handler, class Call>
bool Execute(GameObject* object, const char* what, Call call) {
  if (!object || object->IsDestroyPending()) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->Components())
    if (dynamic_cast<Handler*>(c.get()) && Listens(*c)) targets.emplace_back(c.get());
  for (const Ref<Component>& target : targets) {
    // Checked again at its turn, since a handler called before it may have destroyed or disabled
    // it.
    Component* c = target.Get();
    if (!c || !Listens(*c)) continue;
    World::SafeCall(c, what, [&] { call(*dynamic_cast<Handler*>(c)); });
  }
  // True if a handler was listening at the start, even if it was skipped in the loop. Press relies
  // on this to end its climb.
  return !targets.empty();
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::PointerRouting, [this] { Process(); });
}

// The hook's lambda captures this, so it must not outlive the object.
EventSystem::~EventSystem() { world_.RemoveHook(hook_); }

EventSystem& EventSystem::Current() { return World::Current().Service<EventSystem>(); }

bool EventSystem::IsPointerOverUI(int pointerId) {
  const Pointer* pointer = Input::GetPointer(pointerId);
  if (!pointer) return false;
  EventSystem& system = Current();
  system.stale_ = true;  // called from game code: objects may have changed since the input phase
  return system.Raycast(pointer->position) != nullptr;
}

Graphic* EventSystem::Raycast(Vector2 screen) {
  CanvasRegistry& registry = world_.Service<CanvasRegistry>();
  if (stale_) {
    registry.Rebuild();
    stale_ = false;
  }
  // The list runs back to front, so walking it in reverse meets the topmost graphic first.
  const auto& items = registry.drawList();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->canvas->isScreenSpace()) continue;
    Graphic* g = it->graphic;
    if (g->IsRaycastable() && g->rectTransform().ContainsScreenPoint(screen)) return g;
  }
  return nullptr;
}

// The result points into pointers_, so it may dangle once a new pointer id makes the vector grow.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  for (const PointerState& s : pointers_)
    if (s.data.pointerId == pointerId) return &s.data;
  return nullptr;
}

// Creates the state on first sight of an id. That can move the other states in memory, so Process
// fetches the reference anew for each event.
EventSystem::PointerState& EventSystem::State(int pointerId) {
  for (PointerState& s : pointers_)
    if (s.data.pointerId == pointerId) return s;
  PointerState& s = pointers_.emplace_back();
  s.data.pointerId = pointerId;
  return s;
}

void EventSystem::Process() {
  // Lays out every canvas for the frame: the Transforms of interface elements
  // are up to date for whatever reads them from here on.
  world_.Service<CanvasRegistry>().Rebuild();
  stale_ = false;
  for (const InputEvent& e : Input::FrameEvents()) {
    using K = InputEvent::Kind;
    // A move is only stored, and a later one overwrites it. It is flushed before a press or
    // release of the same pointer to keep their order: moves to 5 and 8 followed by a release give
    // one Move to 8, then the Release.
    if (e.kind == K::PointerMove) {
      PointerState& s = State(e.pointerId);
      s.pendingMove = e.position;
      s.hasPendingMove = true;
    } else if (e.kind == K::PointerDown) {
      PointerState& s = State(e.pointerId);
      FlushMove(s);
      if (s.pressed) Release(s, s.data.position);  // a lost release: end the old press first
      Press(s, e.position);
    } else if (e.kind == K::PointerUp) {
      PointerState& s = State(e.pointerId);
      FlushMove(s);
      if (s.pressed) Release(s, e.position);
      s.data.position = e.position;
    }
  }
  for (PointerState& s : pointers_) FlushMove(s);
  UpdateSelected();
}

// With no press under way only the position is recorded, and no handler is called.
void EventSystem::FlushMove(PointerState& state) {
  if (!state.hasPendingMove) return;
  state.hasPendingMove = false;
  if (state.pressed)
    Move(state, state.pendingMove);
  else
    state.data.position = state.pendingMove;
}

void EventSystem::Press(PointerState& state, Vector2 position) {
  PointerEventData& d = state.data;
  d.position = d.pressPosition = position;
  d.delta = {};
  d.dragging = false;
  d.eligibleForClick = true;
  state.pressed = true;
  state.lastDragPosition = position;

  Graphic* hit = Raycast(position);
  Ref<GameObject> over(hit ? &hit->gameObject() : nullptr);
  d.pointerPressRaycast = over;

  // Focus stays only with what is pressed again.
  if (FindHandler<ISelectHandler>(over.Get()) != selected_.Get()) SetSelectedGameObject(nullptr);

  // Climbs from the hit object and stops at the first one whose down handlers were called; objects
  // above it do not get the event.
  GameObject* press = nullptr;
  for (Transform* t = over ? &over->transform() : nullptr; t && !press; t = t->parent())
    if (Execute<IPointerDownHandler>(&t->gameObject(), "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(d); }))
      press = &t->gameObject();
  stale_ = true;
  // Looked up after the down handlers, so the click and drag targets reflect what those changed.
  GameObject* click = FindHandler<IPointerClickHandler>(over.Get());
  // Without a down handler the click target counts as pressed, so it still gets OnPointerUp and
  // can lose the press to a drag.
  d.pointerPress = press ? press : click;
  d.pointerClick = click;
  d.pointerDrag = FindHandler<IDragHandler>(over.Get());
}

void EventSystem::Move(PointerState& state, Vector2 position) {
  PointerEventData& d = state.data;
  d.delta = position - d.position;
  d.position = position;
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    Vector2 travel = position - d.pressPosition;
    // Compares squares to avoid a root. With a threshold of 10, a travel of (6, 7) gives 85 < 100
    // and waits, while (6, 8) gives exactly 100 and starts the drag.
    if (glm::dot(travel, travel) < pixelDragThreshold * pixelDragThreshold) return;
    // No drag event has been sent yet, so lastDragPosition is still the press position.
    d.delta = position - state.lastDragPosition;
    Execute<IBeginDragHandler>(d.pointerDrag.Get(), "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    stale_ = true;
  }
  // A drag taken by another object than the press cancels the press.
  if (d.pointerPress && d.pointerPress != d.pointerDrag) {
    Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    // Cleared so that Release does not send a second OnPointerUp.
    d.pointerPress.Reset();
  }
  // Measured from the last drag event, not the last move. After a press at 0, a move to 6 below
  // the threshold and one to 15, the first OnDrag gets 15 rather than 9.
  d.delta = position - state.lastDragPosition;
  state.lastDragPosition = position;
  Execute<IDragHandler>(d.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
  stale_ = true;
}

void EventSystem::Release(PointerState& state, Vector2 position) {
  PointerEventData& d = state.data;
  // A release away from the last known position counts as a final move, which can still start a
  // drag or cancel the click.
  if (position != d.position) Move(state, position);
  d.delta = {};
  state.pressed = false;

  Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The up handlers may have moved or hidden elements, so the click test below needs a fresh list.
  stale_ = true;
  Graphic* hit = Raycast(position);
  GameObject* clickNow = FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr);
  if (d.eligibleForClick && d.pointerClick && d.pointerClick.Get() == clickNow)
    Execute<IPointerClickHandler>(clickNow, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging && d.pointerDrag)
    Execute<IEndDragHandler>(d.pointerDrag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  stale_ = true;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.pointerClick.Reset();
  d.pointerDrag.Reset();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selected_.Get() == object) return;
  Ref<GameObject> old = selected_;
  // Set before any handler runs, so code called from OnDeselect already sees the new selection and
  // can replace it.
  selected_ = Ref<GameObject>(object);
  Execute<IDeselectHandler>(old.Get(), "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
  if (selected_.Get() == object)  // unless the deselect moved focus itself
    Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::UpdateSelected() {
  GameObject* selected = selected_.Get();
  if (!selected) return;
  // Handlers on an inactive object do not listen, so this clears the focus without an OnDeselect.
  // InputField ends its edit from OnDisable as well.
  if (!selected->activeInHierarchy()) {
    SetSelectedGameObject(nullptr);
    return;
  }
  Execute<IUpdateSelectedHandler>(selected, "OnUpdateSelected",
                                  [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

}  // namespace engine
