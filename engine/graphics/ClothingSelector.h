#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// One garment slot of a character (its hair, say): an ordered list of item
// objects, of which Refresh shows the one at `index` and hides the rest.
// Missing entries stand for "nothing" and are skipped; an index outside the
// list (negative, or the count or more) hides every item.
class ClothingSelector : public Component {
 public:
  std::string garment;  // which slot of the character it dresses: "Hair", "Jacket", "Shirt", "Pant", "Skirt"
  int index = 0;
  std::vector<Ref<GameObject>> items;

  int count() const { return static_cast<int>(items.size()); }
  void Refresh();
};

}  // namespace engine
