/*
 * Stretches one object over each rope element every frame, reading particle positions from the
 * simulation.
 */
#include "engine/physics/RopeLinkView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rope.h"

namespace engine {

void RopeLinkView::LateUpdate() {
  Rope* r = rope.Get();
  if (!r || !r->IsSimulated()) return;
  const std::vector<RopeElement>& elements = r->elements();
  size_t shown = std::min(links.size(), elements.size());
  for (size_t i = 0; i < links.size(); ++i) {
    GameObject* link = links[i].Get();
    if (!link) continue;
    // Spare links are hidden too; the index test must come first, as elements[i] may not exist.
    bool visible = i < shown && !elements[i].torn;
    if (link->activeSelf() != visible) link->SetActive(visible);
    if (!visible) continue;
    Vector3 a = r->particlePosition(elements[i].particle1), b = r->particlePosition(elements[i].particle2);
    Vector3 along = b - a;
    float length = glm::length(along);
    Transform& t = link->transform();
    t.setPosition((a + b) * 0.5f);
    // Coinciding particles give no direction, so the link keeps its last rotation.
    if (length > 1e-6f) t.setRotation(glm::rotation(math::Up, along / length));
    // A 0.5 long element with meshLength 2 gets a y scale of 0.25.
    t.setLocalScale({thickness, length / meshLength, thickness});
  }
}

}  // namespace engine
