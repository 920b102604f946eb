/*
 * Lists a renderer in the scene while enabled and caches its MeshFilter.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/graphics/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const {
  MeshFilter* f = filter_.Get();
  // A filter about to be destroyed is treated as gone. When none is found, the next call searches
  // again.
  if (!f || f->IsDestroyPending()) {
    f = GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f;
}

void MeshRenderer::OnEnable() { GraphicsScene::Current().Add(this); }
void MeshRenderer::OnDisable() {
  filter_.Reset();
  GraphicsScene::Current().Remove(this);
}

}  // namespace engine
