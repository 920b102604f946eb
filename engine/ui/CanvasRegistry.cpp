/*
 * Turns the enabled canvases into a sorted list of drawn roots and a flat list of graphics to
 * draw. Rebuild refreshes the roots, then Visit walks down from each one, placing a child in its
 * parent's rectangle before descending into it. The canvases are held as raw pointers, so a canvas
 * has to go through Remove before it dies.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Current() { return World::Current().Service<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas* canvas) {
  // A second Add of the same canvas changes nothing, so it keeps its enableOrder_. After Remove,
  // an Add gives it a new number and puts it last among canvases of equal sortingOrder.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  canvas->enableOrder_ = nextEnableOrder_++;
  canvases_.push_back(canvas);
  rootsDirty_ = true;
}

void CanvasRegistry::Remove(Canvas* canvas) {
  std::erase(canvases_, canvas);
  // The lists of the last rebuild must not keep it either.
  std::erase(roots_, canvas);
  rootsDirty_ = true;
  std::erase_if(drawList_, [canvas](const UiDrawItem& item) { return item.canvas == canvas; });
}

namespace {

bool DrawnRoot(const Canvas& canvas) {
  return canvas.isActiveAndEnabled() && !canvas.IsDestroyPending() && canvas.isRootCanvas();
}

}  // namespace

void CanvasRegistry::RefreshRoots() {
  // Catches changes that set no flag, such as a new sortingOrder. With keys {A, 0}, {B, 1} and B
  // now at 2, the loop stops at k = 1 and the lists are built again.
  if (!rootsDirty_) {
    size_t k = 0;
    bool same = true;
    for (Canvas* canvas : canvases_) {
      if (!DrawnRoot(*canvas)) continue;
      same = k < rootKeys_.size() && rootKeys_[k] == RootKey{canvas, canvas->sortingOrder};
      if (!same) break;
      ++k;
    }
    // The count must match too: if only A of the keys A, B is still drawn, same stays true but k
    // is 1 of 2.
    if (same && k == rootKeys_.size()) return;
  }
  rootsDirty_ = false;
  rootKeys_.clear();  // keeps the capacity: no allocation once the lists have grown
  roots_.clear();
  for (Canvas* canvas : canvases_)
    if (DrawnRoot(*canvas)) {
      rootKeys_.push_back({canvas, canvas->sortingOrder});
      roots_.push_back(canvas);
    }
  // By sortingOrder; equal orders keep the order the canvases were enabled in.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableOrder_ < b->enableOrder_;
  });
}

const std::vector<UiDrawItem>& CanvasRegistry::Rebuild() {
  RefreshRoots();
  drawList_.clear();
  for (Canvas* root : roots_) {
    RectTransform& rt = root->rectTransform();
    rt.Apply(nullptr);
    Visit(root->gameObject(), rt.rect(), root);
  }
  return drawList_;
}

void CanvasRegistry::Visit(GameObject& object, const Rect& own, Canvas* root) {
  // The object's own graphics go in before its children's, which puts a parent behind what it
  // contains.
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* graphic = dynamic_cast<Graphic*>(components[i].get()); graphic && graphic->isActiveAndEnabled())
      drawList_.push_back({graphic, root});
  const auto& children = object.transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    // Skipping the child skips its whole subtree, for layout as well as drawing.
    if (!child.activeInHierarchy() || child.IsDestroyPending()) continue;
    RectTransform& rt = EnsureRectTransform(child);
    rt.ApplyIn(own);
    Visit(child, rt.RectIn(own), root);
  }
}

}  // namespace engine
