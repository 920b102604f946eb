/*
 * The base Play just activates the object; animated hints override it.
 */
#include "ui/TutorialItem.h"

#include "engine/core/GameObject.h"

namespace Quillon::UI {

void TutorialItem::Play() { gameObject().SetActive(true); }

}  // namespace Quillon::UI
