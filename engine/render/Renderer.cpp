/*
 * Runs the whole frame from the world's render hook. RenderFrame first draws cameras with a target
 * texture, then those on the screen by depth, and finally the canvases and log window in one
 * sprite batch. Both camera paths share RenderCamera, which clears and runs the scene, particle
 * and line passes. The frame counter stamps cached meshes and textures, so it must advance before
 * anything is drawn.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LogWindowRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Window.h"
#include "engine/services/LogWindow.h"

namespace engine {

Renderer::Renderer(World& world, Window& window)
    : world_(world),
      window_(window),
      meshes_(std::make_unique<GpuMeshCache>()),
      textures_(std::make_unique<GpuTextureCache>()),
      scene_(std::make_unique<SceneRenderer>(window.gles(), *meshes_, *textures_)),
      particles_(std::make_unique<ParticleRenderer>(window.gles())),
      lines_(std::make_unique<LineRenderer>(window.gles())),
      sprites_(std::make_unique<SpriteBatch>(window.gles())),
      canvases_(std::make_unique<CanvasRenderer>()),
      logWindow_(std::make_unique<LogWindowRenderer>()) {
  world.Service<LogWindow>();  // so that F1 works from the first frame
  hook_ = world.AddHook(FrameHook::Render, [this] { RenderFrame(); });
}

Renderer::~Renderer() {
  // The hook captures this, so it has to go before the object does.
  world_.RemoveHook(hook_);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
}

// Draws into whatever framebuffer and viewport the caller has set. The camera is current only for
// the duration of these passes.
void Renderer::RenderCamera(Camera& camera, int width, int height) {
  Camera::SetCurrent(&camera);
  if (camera.clearFlags != CameraClearFlags::Nothing) {
    // Clearing only depth keeps the colours already there, so a later camera can draw on top of an
    // earlier one's picture.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    // glClear obeys the depth mask, so writing must be on or old depth would remain.
    glDepthMask(GL_TRUE);
    glClear(bits);
  }
  GraphicsScene& scene = world_.Service<GraphicsScene>();
  scene_->Render(camera, scene, world_.Service<RenderSettings>(), width, height, frame_, stats_);
  // Particles and tested lines need the depth left by the scene pass to be hidden correctly.
  particles_->Render(camera, scene);
  lines_->Render(camera, scene);
  Camera::SetCurrent(nullptr);
}

// Draws into a framebuffer kept per colour buffer id, then copies the picture into the target's
// own pixels. The default framebuffer is bound again at the end.
void Renderer::RenderToTarget(Camera& camera, RenderTexture& target) {
  TargetBuffers& t = targets_[target.colorBuffer().id()];
  // A new entry has size 0 x 0 and so gets its storage here; a resized target reuses its GL names
  // with new storage.
  if (t.width != target.width() || t.height != target.height()) {
    if (!t.fbo) {
      glGenFramebuffers(1, &t.fbo);
      glGenRenderbuffers(1, &t.color);
      glGenRenderbuffers(1, &t.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, target.width(), target.height());
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = target.width();
    t.height = target.height();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.width, t.height);
  RenderCamera(camera, t.width, t.height);
  // Kept on the CPU as well, so that game code can read it and interfaces can show it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // This waits for the GPU to finish the picture. The pixel buffer must hold width * height * 4
  // bytes, which is 262144 for 256 x 256, and rows arrive from the bottom up.
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, target.colorBuffer().pixels().data());
  // Marks the pixels as changed, so the texture cache uploads them when the texture is next drawn.
  target.colorBuffer().Apply();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::RenderFrame() {
  ++frame_;
  stats_ = {};
  int width = window_.drawableWidth(), height = window_.drawableHeight();

  std::vector<Camera*>& cameras = cameras_;
  cameras.clear();
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Lower depths draw first and end up underneath; cameras of equal depth keep their order from
  // allCameras.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Targets are finished before the screen is drawn, so screen cameras and the interface can show
  // this frame's picture.
  for (Camera* c : cameras)
    if (c->targetTexture) RenderToTarget(*c, *c->targetTexture);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  bool cleared = false;
  for (Camera* c : cameras) {
    if (c->targetTexture) continue;
    // If the first screen camera does not clear colour itself, the screen is blacked out for it;
    // otherwise the previous contents could show through. Later cameras skip this and keep what is
    // beneath them.
    if (!cleared && c->clearFlags != CameraClearFlags::SolidColor) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    cleared = true;
    RenderCamera(*c, width, height);
  }
  // Comes after the last camera, as every camera draws from the same list of lines.
  world_.Service<GraphicsScene>().MarkDebugLinesShown();
  if (!cleared) {
    // No camera: a dark screen, as a player would expect, with the interface still drawn.
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  sprites_->Begin(width, height);
  canvases_->Render(world_, *sprites_, *textures_, frame_);
  if (LogWindow* log = world_.FindService<LogWindow>())
    logWindow_->Render(*log, *sprites_, *textures_, width, height, frame_);
  sprites_->End();
  stats_.uiQuads = sprites_->quadCount();

  // Checking every 300 frames with the default limit of 600 frees an entry 601 to 900 frames after
  // its last use.
  if (frame_ % 300 == 0) {
    meshes_->Evict(frame_);
    textures_->Evict(frame_);
  }
}

// Blocks until the GPU has completed all commands issued so far, so timings can include its work.
void Renderer::WaitForGpu() const { glFinish(); }

Texture2D Renderer::Capture() const { return Screenshot::Capture(window_.drawableWidth(), window_.drawableHeight()); }

}  // namespace engine
