/*
 * Shared base for the interface tests: a recorder that logs pointer events, and a fixture that
 * builds canvases and images in code. Recorders given the fixture's journal write into one list,
 * so a test can check the order of events across several elements as well as within one. The Make
 * helpers return the component, from which a test reaches the game object, the rectangle and the
 * transform.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

// Writes every pointer event it takes into a shared journal, e.g. "A.Down".
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  // The journal is borrowed, not owned, so it has to outlive the last event this recorder
  // receives.
  PointerRecorder(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void OnPointerDown(engine::PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(engine::PointerEventData& e) override {
    Note("Drag", e);
    drags.push_back(e.delta);
  }
  void OnEndDrag(engine::PointerEventData& e) override { Note("EndDrag", e); }

  std::vector<engine::Vector2> drags;  // deltas of the drag events
  // Stays -1 until the first event arrives, then holds the pointer of the latest one.
  int lastPointerId = -1;

 private:
  void Note(const char* what, const engine::PointerEventData& e) {
    lastPointerId = e.pointerId;
    journal_->push_back(id_ + "." + what);
  }
  std::vector<std::string>* journal_;
  std::string id_;
};

// A world with the screen of a 1080x1920 phone unless a test resizes it.
class UiTest : public EngineTest {
 protected:
  // Adds just the canvas and its sorting order; the scale mode and render mode keep their defaults
  // for the test to change.
  engine::Canvas* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
    auto* go = engine::GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }
  // An element with an image, laid out by anchors, pivot, size and position.
  engine::Image* MakeImage(engine::GameObject& parent, const char* name, engine::Vector2 size,
                           engine::Vector2 position = {0, 0}, engine::Vector2 anchor = {0.5f, 0.5f},
                           engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    // Both anchors get the same point, so the span between them is zero and size is the element's
    // real size in units. For a stretched element, change the anchors afterwards.
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return go->AddComponent<engine::Image>();
  }
  engine::Image* FullScreen(engine::GameObject& parent, const char* name) {
    // The zero size and centre anchors are placeholders that StretchToParent() replaces.
    engine::Image* image = MakeImage(parent, name, {0, 0});
    image->rectTransform().StretchToParent();
    return image;
  }
  // Steps one frame after the tap, so a test can check the outcome as soon as this returns.
  void Tap(engine::Vector2 at) {
    driver().Tap(at);
    Step();
  }
  std::vector<std::string> journal;
};
