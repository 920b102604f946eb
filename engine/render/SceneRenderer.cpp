/*
 * Draws one camera's meshes as instanced batches grouped by mesh, texture and transparency. Render
 * first runs BuildDrawLists on the CPU, which culls the scene's renderers and groups the rest,
 * then passes the lists to DrawBatches: casters into a depth map, then opaque batches, then
 * blended ones. The lists, matrices and shadowsOn_ are members that the build step writes and the
 * drawing step reads, so the build must come first. Both GLSL programs share one set of inputs,
 * whose order matches the fields of Instance.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/TextureLibrary.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/GpuTextureCache.h"

namespace engine {
namespace {

using WallClock = std::chrono::steady_clock;
double Seconds(WallClock::time_point since) { return std::chrono::duration<double>(WallClock::now() - since).count(); }

// The inputs both programs read: the mesh's vertices and the per-instance values, at the
// locations GpuMeshCache and the instance buffer bind them to.
std::string MeshInputs() {
  std::string inputs;
  auto declare = [&inputs](unsigned location, const char* type, const char* name) {
    inputs += "layout(location = " + std::to_string(location) + ") in " + type + " " + name + ";\n";
  };
  declare(kAttrPosition, "vec3", "aPosition");
  declare(kAttrNormal, "vec3", "aNormal");
  declare(kAttrUv, "vec2", "aUv");
  declare(kAttrColor, "vec4", "aColor");
  // A mat4 input fills four locations, so the matrix goes in as four vec4 columns. The six names
  // take consecutive locations in the order of Instance's fields, which SetInstancePointers relies
  // on.
  unsigned instance = kAttrInstance;
  for (const char* name : {"iModel0", "iModel1", "iModel2", "iModel3", "iColor", "iEmission"})
    declare(instance++, "vec4", name);
  return inputs;
}

// The constructor puts MeshInputs in front of this text, which is where aPosition, iModel0 and the
// rest are declared. In the normal formula an axis scaled by 2 is divided by 4 and then multiplied
// by 2, which leaves the 1/2 an inverse-transpose would give.
const char* kLitVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadow;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of a rotation-and-scale matrix without inverting it.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vec3 n = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
  vNormal = n;
  vWorld = world.xyz;
  vUv = aUv;
  // A vertex alpha below 1 marks a part that keeps its own colour (skin, glass, tyres).
  vColor = aColor.a < 0.99 ? vec4(aColor.rgb, iColor.a) : aColor * iColor;
  vEmission = iEmission;
  vShadow = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Lit averages nine depth comparisons and treats points outside the map as lit. With 3 of 9 taps
// lit and a strength of 0.6, the diffuse light is scaled by 1 - 0.6 * (1 - 1/3) = 0.6. Wrapped
// diffuse gives 1 facing the light, 0.25 side-on and 0 facing away. Fog from 10 to 30 is half
// strength at distance 20.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;

float Lit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
  return sum / 9.0;
}

void main() {
  vec4 albedo = vColor * texture(uTexture, vUv);
  float flags = vEmission.w;
  bool unlit = mod(flags, 2.0) >= 1.0;
  bool receives = flags < 2.0;
  vec3 color;
  if (unlit) {
    color = albedo.rgb + vEmission.rgb;
  } else {
    vec3 n = normalize(vNormal);
    // Wrapped diffuse: the shade runs softly round to the far side.
    float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
    float diffuse = wrap * wrap;
    float lit = (receives && uShadowStrength > 0.0) ? Lit() : 1.0;
    float light = diffuse * (1.0 - uShadowStrength * (1.0 - lit));
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    color = albedo.rgb * (ambient + uLightColor * light) + vEmission.rgb;
  }
  float fog = clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
  fragColor = vec4(mix(color, uFogColor, fog), albedo.a);
}
)";

const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// The shadow framebuffer has no colour attachment, so this output goes nowhere and only the depth
// is kept.
const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Planes of a view-projection matrix, normals pointing inside.
struct Frustum {
  // Stored in pairs, the lower and upper bound of clip x, y and z, from the rule -w <= x, y, z <=
  // w.
  Vector4 planes[6]{};
  explicit Frustum(const Matrix4& m) {
    Vector4 row[4];
    // glm indexes a matrix as [column][row], so a row has to be gathered across the four columns.
    for (int i = 0; i < 4; ++i) row[i] = Vector4(m[0][i], m[1][i], m[2][i], m[3][i]);
    for (int i = 0; i < 3; ++i) {
      const int pair = 2 * i;
      planes[pair] = row[3] + row[i];
      planes[pair + 1] = row[3] - row[i];
    }
    // Unit normals make the plane equation a true distance, so Sees can compare it with a radius
    // in world units.
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane. A sphere just outside a corner may
  // still pass, which costs a draw but does not lose a visible object.
  bool Sees(const Vector3& center, float radius) const {
    for (const Vector4& p : planes)
      if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
    return true;
  }
};

void Fill(float* out, const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// Needs a current GL context. The sampler units are set once because uniform values stay with the
// program, and lit_ must be in use while they are set. Render keeps to the same units: 0 for
// colour, 1 for the shadow map.
SceneRenderer::SceneRenderer(bool gles, GpuMeshCache& meshes, GpuTextureCache& textures)
    : gles_(gles), meshes_(meshes), textures_(textures) {
  std::string inputs = MeshInputs();
  lit_.Build("lit", inputs + kLitVertex, kLitFragment, gles);
  depth_.Build("shadow depth", inputs + kDepthVertex, kDepthFragment, gles);
  glGenBuffers(1, &instanceBuffer_);
  lit_.Use();
  glUniform1i(lit_.Uniform("uTexture"), 0);
  glUniform1i(lit_.Uniform("uShadowMap"), 1);
}

// Needs the GL context still current. The shadow objects are created on first use, so their names
// are 0 if no shadow pass ever ran.
SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &instanceBuffer_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Creates the depth map at the first shadow pass and reuses it afterwards. It leaves the new
// framebuffer bound, so Render reads the caller's binding before calling this.
void SceneRenderer::EnsureShadowMap() {
  if (shadowFbo_) return;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The 3x3 filter can reach one texel past the border; clamping keeps those taps from wrapping to
  // the opposite side of the map.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a sampler2DShadow lookup returns how far the test passes instead of a
  // depth. LEQUAL passes where nothing nearer to the light was recorded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  // With no colour attachment, draw and read buffers that name one can leave the framebuffer
  // incomplete on desktop GL.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

void SceneRenderer::BuildShadowBox(const Camera& camera, const Vector3& lightDir) {
  // The shadowed area is a square around where the camera looks at the ground.
  const Transform& t = camera.transform();
  Vector3 eye = t.position(), forward = t.forward();
  float distance = 18;
  // Distance along the view ray to the plane y = 0: an eye at height 10 with forward.y = -0.5
  // gives 20, and so a radius of 22. A level or upward view never meets the plane ahead, so it
  // keeps 18.
  if (forward.y < -0.05f) distance = std::clamp(-eye.y / forward.y, 4.0f, 40.0f);
  Vector3 focus = eye + forward * distance;
  shadowRadius_ = std::clamp(distance * 1.1f, 12.0f, 36.0f);

  Vector3 f = glm::normalize(lightDir);
  // With a nearly vertical light, the cross product with the y axis would shrink towards zero and
  // could not be normalised, so z takes its place.
  Vector3 up = std::abs(f.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  Vector3 r = glm::normalize(glm::cross(up, f));
  Vector3 u = glm::cross(f, r);
  // Snap the centre to whole shadow texels so that the edges do not crawl as the camera moves.
  float texel = 2 * shadowRadius_ / static_cast<float>(shadowSize_);
  Vector3 local(glm::dot(focus, r), glm::dot(focus, u), glm::dot(focus, f));
  // With a radius of 16 a texel is 32 / 2048 = 0.015625 units, so 0.05 is 3.2 texels and snaps to
  // 3, or 0.046875. Depth along the light is left unsnapped, as it does not move the texel grid.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  // The rows are the light's right, up and forward axes, written column by column. The last column
  // moves the snapped focus to the origin.
  Matrix4 view(1);
  view[0] = Vector4(r.x, u.x, f.x, 0);
  view[1] = Vector4(r.y, u.y, f.y, 0);
  view[2] = Vector4(r.z, u.z, f.z, 0);
  view[3] = Vector4(-local.x, -local.y, -local.z, 1);
  // The box reaches 80 units to both sides of the focus along the light, so tall or distant
  // casters between light and ground still land in the map.
  float depth = 80;
  lightViewProj_ = glm::orthoLH_NO(-shadowRadius_, shadowRadius_, -shadowRadius_, shadowRadius_, -depth, depth) * view;
}

// Makes no GL calls. Batches outlive the frame and only their instance lists are emptied, so
// storage is reused and an empty list marks a batch not yet touched in this build.
void SceneRenderer::BuildDrawLists(const Camera& camera, GraphicsScene& scene, int width, int height) {
  (void)width;
  (void)height;
  for (Batch& b : batches_) b.instances.clear();
  for (Batch& b : shadowBatches_) b.instances.clear();
  opaque_.clear();
  blended_.clear();
  casters_.clear();
  opaqueIndex_.clear();
  blendedIndex_.clear();
  castersIndex_.clear();
  // Keys of meshes and textures no longer drawn pile up, and each batch holds on to its texture.
  // Map and vector are dropped together because the map stores indices into the vector.
  if (batchIndex_.size() > 4096) {
    batchIndex_.clear();
    batches_.clear();
  }
  if (shadowIndex_.size() > 4096) {
    shadowIndex_.clear();
    shadowBatches_.clear();
  }

  cameraPosition_ = camera.transform().position();
  viewProj_ = camera.projectionMatrix() * camera.worldToCameraMatrix();
  Frustum view(viewProj_);
  Light* light = scene.lights().empty() ? nullptr : scene.lights().front();
  shadowsOn_ = light && light->shadows && light->shadowStrength > 0;
  if (shadowsOn_) BuildShadowBox(camera, light->direction());
  // With shadows off this is built from an older matrix, but castsShadow is then false and
  // lightBox is not asked.
  Frustum lightBox(lightViewProj_);

  renderersSeen_ = visible_ = 0;
  for (MeshRenderer* r : scene.renderers()) {
    ++renderersSeen_;
    const GameObject& go = r->gameObject();
    // Masking with 31 keeps the shift within the 32 bits of a mask. Layer 3 is drawn when bit 3,
    // value 8, is set.
    bool seenByCamera = (camera.cullingMask >> (go.layer & 31)) & 1;
    MeshFilter* filter = r->filter();
    const Mesh* mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh || mesh->indices.empty()) continue;
    const Material& m = r->material;
    // Independent of the culling mask: an object on a layer this camera hides can still cast a
    // shadow into its view.
    bool castsShadow = shadowsOn_ && r->castShadows && m.color.a >= 1 && !m.unlit;
    if (!seenByCamera && !castsShadow) continue;

    const Matrix4& model = go.transform().localToWorldMatrix();
    Vector3 center = Vector3(model * Vector4(mesh->boundsCenter(), 1));
    // The largest axis scale keeps the sphere around the mesh: scale (1, 3, 2) turns a radius of 2
    // into 6.
    float scale =
        std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    float radius = mesh->boundingRadius() * scale;

    if (seenByCamera && view.Sees(center, radius)) {
      ++visible_;
      std::shared_ptr<Texture2D> texture = m.mainTexture;
      // A texture set directly on the material wins; the name is looked up only without one.
      if (!texture && !m.texture.empty()) texture = TextureLibrary::Get(m.texture);
      bool transparent = m.color.a < 1;
      BatchKey key{mesh->id(), texture ? texture->id() : 0, transparent};
      // The index offered is the one the next emplace_back will fill, so the two lines must stay
      // together.
      auto [it, added] = batchIndex_.try_emplace(key, batches_.size());
      if (added) batches_.emplace_back();
      Batch& b = batches_[it->second];
      // The first instance of this build resets the batch and lists it once for drawing.
      if (b.instances.empty()) {
        b.mesh = mesh;
        b.texture = texture;
        b.transparent = transparent;
        b.nearest = 1e30f;
        (transparent ? blendedIndex_ : opaqueIndex_).push_back(it->second);
      }
      b.nearest = std::min(b.nearest, glm::length(center - cameraPosition_));
      Instance& inst = b.instances.emplace_back();
      std::memcpy(inst.model, glm::value_ptr(model), sizeof inst.model);
      Fill(inst.color, m.color);
      Fill(inst.emission, m.emission);
      // Must follow Fill, which has just put the emission's alpha in this slot. An unlit object
      // that receives no shadow gets 3.
      inst.emission[3] = (m.unlit ? 1.0f : 0.0f) + (r->receiveShadows ? 0.0f : 2.0f);
    }
    if (castsShadow && lightBox.Sees(center, radius)) {
      // Depth needs neither texture nor colour, so casters that share a mesh share one batch
      // whatever their material.
      BatchKey key{mesh->id(), 0, false};
      auto [it, added] = shadowIndex_.try_emplace(key, shadowBatches_.size());
      if (added) shadowBatches_.emplace_back();
      Batch& b = shadowBatches_[it->second];
      if (b.instances.empty()) {
        b.mesh = mesh;
        castersIndex_.push_back(it->second);
      }
      Instance& inst = b.instances.emplace_back();
      std::memcpy(inst.model, glm::value_ptr(model), sizeof inst.model);
    }
  }
  // Batches may have moved while the lists grew: take their addresses only now.
  for (size_t i : opaqueIndex_) opaque_.push_back(&batches_[i]);
  for (size_t i : blendedIndex_) blended_.push_back(&batches_[i]);
  for (size_t i : castersIndex_) casters_.push_back(&shadowBatches_[i]);
  // Farthest first, so nearer surfaces blend over those behind. The order is between batches, by
  // their nearest instance; inside a batch the scene's order stays.
  std::sort(blended_.begin(), blended_.end(), [](const Batch* a, const Batch* b) { return a->nearest > b->nearest; });
}

// Writes into the bound vertex array, so bind the mesh's first. An Instance is 96 bytes: for
// firstInstance 10 the base is 960, and the emission attribute, i = 5, starts at 1040.
void SceneRenderer::SetInstancePointers(size_t firstInstance) {
  auto stride = static_cast<GLsizei>(sizeof(Instance));
  size_t base = firstInstance * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (unsigned i = 0; i < 6; ++i)
    glVertexAttribPointer(kAttrInstance + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + size_t{i} * 16));
}

void SceneRenderer::DrawBatches(const std::vector<Batch*>& batches, bool shadowPass, uint64_t frame,
                                RenderStats& stats) {
  // One upload for the whole pass; each batch then points its instance attributes at its slice.
  upload_.clear();
  // Concatenated in the same order as the draw loop, so a running sum finds each slice: after a
  // batch of 3 instances the next one starts at 3.
  for (const Batch* b : batches) upload_.insert(upload_.end(), b->instances.begin(), b->instances.end());
  if (upload_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = upload_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Respecifying the store with no data lets the driver hand out fresh memory instead of waiting
    // for earlier draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

  size_t first = 0;
  // A value no real texture name is expected to have, so the first batch always binds.
  unsigned boundTexture = ~0u;
  for (const Batch* b : batches) {
    const GpuMesh& gpu = meshes_.Get(*b->mesh, frame);
    glBindVertexArray(gpu.vao);
    SetInstancePointers(first);
    if (!shadowPass) {
      unsigned tex = b->texture ? textures_.Get(*b->texture, frame) : textures_.White();
      if (tex != boundTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture = tex;
      }
    }
    // Times the CPU's stay inside the call; the GPU may run the draw later.
    auto draw = WallClock::now();
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b->instances.size()));
    stats.drawCallSeconds += Seconds(draw);
    (shadowPass ? stats.shadowDrawCalls : stats.drawCalls)++;
    first += b->instances.size();
  }
  glBindVertexArray(0);
}

// Draws over what the target already holds, as only the shadow map is cleared. The viewport is set
// only after a shadow pass; without one the caller's stays in force. Stats are added to, so
// several cameras can share one frame's totals.
void SceneRenderer::Render(const Camera& camera, GraphicsScene& scene, const RenderSettings& settings, int width,
                           int height, uint64_t frame, RenderStats& stats) {
  auto start = WallClock::now();
  BuildDrawLists(camera, scene, width, height);
  stats.buildSeconds += Seconds(start);
  stats.renderers += renderersSeen_;
  stats.visible += visible_;

  auto submit = WallClock::now();
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // outward triangles turn clockwise on screen in our left-handed view space

  Light* light = scene.lights().empty() ? nullptr : scene.lights().front();
  if (shadowsOn_) {
    EnsureShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the depth mask, so writing must be on before the map is cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glCullFace(GL_FRONT);  // back faces into the map: lit faces do not shadow themselves
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, against surfaces
    // shadowing themselves.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    DrawBatches(casters_, true, frame, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Nothing else here chooses the culled side, so a later camera without shadows depends on this
    // reset.
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
  }

  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniformMatrix4fv(lit_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  // Texel size in world units, as in BuildShadowBox: a radius of 16 gives an offset of about
  // 0.023. uShadowTexel is the same step in texture coordinates, 1 / 2048.
  float texel = 2 * shadowRadius_ / static_cast<float>(shadowSize_);
  glUniform1f(lit_.Uniform("uNormalOffset"), texel * 1.5f);
  glUniform1f(lit_.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize_));
  // Without a light the direction is only a valid filler: colour and intensity are 0, which leaves
  // ambient and emission.
  Vector3 dir = light ? glm::normalize(light->direction()) : glm::normalize(Vector3(0.3f, -1, 0.4f));
  Color lc = light ? light->color : Color{0, 0, 0, 1};
  float li = light ? light->intensity : 0;
  glUniform3f(lit_.Uniform("uLightDir"), dir.x, dir.y, dir.z);
  glUniform3f(lit_.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
  float ai = settings.ambientIntensity;
  glUniform3f(lit_.Uniform("uSky"), settings.ambientSky.r * ai, settings.ambientSky.g * ai, settings.ambientSky.b * ai);
  glUniform3f(lit_.Uniform("uGround"), settings.ambientGround.r * ai, settings.ambientGround.g * ai,
              settings.ambientGround.b * ai);
  // shadowsOn_ implies a light, since BuildDrawLists took the same first entry. Zero strength
  // makes the shader skip the map.
  glUniform1f(lit_.Uniform("uShadowStrength"), shadowsOn_ ? light->shadowStrength : 0.0f);
  glUniform3f(lit_.Uniform("uCameraPos"), cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
  glUniform3f(lit_.Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  glUniform3f(lit_.Uniform("uFog"), settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(opaque_, false, frame, stats);
  // Drawn after the opaque batches so there is a finished background to blend with. Depth is
  // tested but not written, so blended surfaces do not cut each other out.
  if (!blended_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(blended_, false, frame, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE1);
  // Unbinds the map so that the next shadow pass does not render into a texture still bound for
  // sampling.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  stats.submitSeconds += Seconds(submit);
}

}  // namespace engine
