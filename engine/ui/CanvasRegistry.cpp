#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Current() { return World::Current().Service<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  canvas->enableOrder_ = nextEnableOrder_++;
  canvases_.push_back(canvas);
}

void CanvasRegistry::Remove(Canvas* canvas) {
  std::erase(canvases_, canvas);
  // The lists of the last rebuild must not keep it either.
  std::erase(roots_, canvas);
  std::erase_if(drawList_, [canvas](const UiDrawItem& item) { return item.canvas == canvas; });
}

const std::vector<UiDrawItem>& CanvasRegistry::Rebuild() {
  roots_.clear();
  for (Canvas* canvas : canvases_)
    if (canvas->isActiveAndEnabled() && !canvas->IsDestroyPending() && canvas->isRootCanvas()) roots_.push_back(canvas);
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  drawList_.clear();
  for (Canvas* root : roots_) {
    RectTransform& rt = root->rectTransform();
    rt.Apply(nullptr);
    Visit(root->gameObject(), rt.rect(), root);
  }
  return drawList_;
}

void CanvasRegistry::Visit(GameObject& object, const Rect& own, Canvas* root) {
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* graphic = dynamic_cast<Graphic*>(components[i].get()); graphic && graphic->isActiveAndEnabled())
      drawList_.push_back({graphic, root});
  const auto& children = object.transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    if (!child.activeInHierarchy() || child.IsDestroyPending()) continue;
    RectTransform& rt = EnsureRectTransform(child);
    rt.ApplyIn(own);
    Visit(child, rt.RectIn(own), root);
  }
}

}  // namespace engine
