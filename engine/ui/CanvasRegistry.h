#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One element to draw: the graphic and the root canvas it is drawn on.
struct UiDrawItem {
  Graphic* graphic;
  Canvas* canvas;
};

// The world's enabled canvases, their layout and their draw order.
class CanvasRegistry : public WorldService {
 public:
  explicit CanvasRegistry(World& world) : world_(world) {}
  static CanvasRegistry& Current();

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);

  // Lays out every enabled root canvas (adding a RectTransform to any active
  // object below one that lacks it) and lists the active, enabled graphics
  // back to front: canvases by sortingOrder, then hierarchy order, later
  // siblings on top. The pointers hold for the frame they were built in.
  const std::vector<UiDrawItem>& Rebuild();
  // As of the last Rebuild.
  const std::vector<UiDrawItem>& drawList() const { return drawList_; }
  const std::vector<Canvas*>& rootCanvases() const { return roots_; }

 private:
  // Collects the object's graphics and lays out its children in its rectangle.
  void Visit(GameObject& object, const Rect& own, Canvas* root);
  // Re-sorts the root canvases when one was added, removed, became or stopped being
  // a drawn root, or changed its sortingOrder since the last sort.
  void RefreshRoots();
  World& world_;
  std::vector<Canvas*> canvases_;  // in the order they were enabled
  std::vector<Canvas*> roots_;
  struct RootKey {
    Canvas* canvas;
    int sortingOrder;
    bool operator==(const RootKey&) const = default;
  };
  std::vector<RootKey> rootKeys_;  // the drawn roots in enable order, as of the last sort
  bool rootsDirty_ = true;
  std::vector<UiDrawItem> drawList_;
  uint64_t nextEnableOrder_ = 1;
};

}  // namespace engine
