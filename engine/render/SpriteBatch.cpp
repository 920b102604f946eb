/*
 * Collects quads on the CPU and turns a run that shares one texture and one clip rectangle into a
 * single indexed draw. Rect builds its corners and hands them to Quad, which appends four
 * vertices. A change of texture or clip first flushes what is pending, so quads are drawn in the
 * order they were added. Calls belong between Begin, which resets the batch and the GL state, and
 * End, which draws the remainder.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Pixels map to clip space: on a 200-pixel width, x = 50 becomes 50 / 200 * 2 - 1 = -0.5.
const char* kVertex = R"(
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vDistanceField;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDistanceField = aDistanceField;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A distance-field texel gives only coverage; its colour is ignored. The edge widens with the
// change of d per pixel: a change of 0.2 gives w = 0.15, a ramp from 0.35 to 0.65. The 0.004 floor
// keeps the smoothstep edges apart where d is flat, since equal edges are undefined.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDistanceField;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (vDistanceField > 0.5) {
    float d = texel.a;
    float w = max(fwidth(d) * 0.75, 0.004);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
  } else {
    fragColor = vColor * texel;
  }
}
)";

}  // namespace

SpriteBatch::SpriteBatch(bool gles)
    : StreamedPass({true,
                    sizeof(Vertex),
                    {GlVertexStream::Floats("aPosition", 2, offsetof(Vertex, position)),
                     GlVertexStream::Floats("aUv", 2, offsetof(Vertex, uv)),
                     GlVertexStream::Bytes("aColor", 4, offsetof(Vertex, color)),
                     GlVertexStream::Floats("aDistanceField", 1, offsetof(Vertex, distanceField))}},
                   {"sprites", kVertex, kFragment}, gles) {
  // Setting a uniform needs the program in use; unit 0 matches the GL_TEXTURE0 that Flush
  // activates.
  program_.Use();
  glUniform1i(program_.Uniform("uTexture"), 0);
}

void SpriteBatch::Begin(int width, int height) {
  // At least 1, since the vertex shader divides by this size.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  quads_ = 0;
  vertices_.clear();
  texture_ = 0;
  clip_ = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Premultiplied-style output alpha keeps the framebuffer's alpha meaningful for screenshots.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
}

void SpriteBatch::Quad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color, unsigned texture,
                       bool distanceField) {
  if (color.a <= 0) return;
  // Pending quads must go out while texture_ still names their texture.
  if (texture != texture_ && !vertices_.empty()) Flush();
  texture_ = texture;
  ColorBytes c = ColorBytes::Of(color);
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({{corners[i].x, corners[i].y}, {uvs[i].x, uvs[i].y}, c, distanceField ? 1.0f : 0.0f});
  ++quads_;
}

void SpriteBatch::Rect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                       const Color& color, unsigned texture, bool distanceField) {
  const Vector2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  Quad(corners, uvs, color, texture, distanceField);
}

void SpriteBatch::SetClip(const Vector2& min, const Vector2& max) {
  int box[4] = {static_cast<int>(std::floor(min.x)), static_cast<int>(std::floor(min.y)),
                static_cast<int>(std::ceil(max.x - min.x)), static_cast<int>(std::ceil(max.y - min.y))};
  bool on = box[2] > 0 && box[3] > 0;
  if (on == clip_ && (!on || std::equal(box, box + 4, clipBox_))) return;
  // Scissoring applies at draw time, so quads queued under the old clip are drawn before it
  // changes.
  Flush();
  clip_ = on;
  std::copy(box, box + 4, clipBox_);
  if (on) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  stream_.Bind();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  Draw(vertices_, Primitive::Quads);
  EndDraw();
  vertices_.clear();
}

void SpriteBatch::End() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  clip_ = false;
}

}  // namespace engine
