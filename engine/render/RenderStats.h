#pragma once

namespace engine {

// What the last frame cost the renderer; the benchmark reads it.
struct RenderStats {
  int renderers = 0;  // enabled renderers looked at
  int visible = 0;    // drawn by the camera after culling
  int drawCalls = 0;  // instanced draws of the scene pass
  int shadowDrawCalls = 0;
  int uiQuads = 0;
  double buildSeconds = 0;   // draw lists: culling, batching, instance data
  double submitSeconds = 0;  // our GL calls, which queue work for the driver
  // The part of submitSeconds spent inside the draw calls themselves: on a
  // software driver (llvmpipe) that is where vertices are shaded.
  double drawCallSeconds = 0;
};

}  // namespace engine
