/*
 * Sets the items active or inactive in list order, so for a repeated object the last entry
 * decides.
 */
#include "engine/graphics/ClothingSelector.h"

#include "engine/core/GameObject.h"

namespace engine {

void ClothingSelector::Refresh() {
  for (int i = 0; i < count(); ++i)
    if (GameObject* item = items[static_cast<size_t>(i)].Get()) item->SetActive(i == index);
}

}  // namespace engine
