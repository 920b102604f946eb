/*
 * Mirrors CPU textures as GL textures, keyed by texture id. Get uploads the pixels when the
 * version differs from the stored one and records the frame of use, which Evict later reads to
 * delete idle entries. The white texture is made on first request and sits outside the map, so
 * eviction never touches it.
 */
#include "engine/render/GpuTextureCache.h"

#include "engine/render/Gl.h"

#include "engine/graphics/Texture2D.h"

namespace engine {

GpuTextureCache::~GpuTextureCache() {
  for (auto& [id, e] : textures_) glDeleteTextures(1, &e.id);
  if (white_) glDeleteTextures(1, &white_);
}

unsigned GpuTextureCache::Get(const Texture2D& texture, uint64_t frame) {
  Entry& e = textures_[texture.id()];
  e.lastUsed = frame;
  if (e.id && e.version == texture.version()) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An unchanged size lets the existing storage be overwritten; a new entry has size 0 x 0 and so
  // takes the allocating branch.
  if (e.width == texture.width() && e.height == texture.height())
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.pixels().data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
  GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // No mipmaps are uploaded, and GL's default minifying filter needs them, so a filter without
  // mipmaps must be set or the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  e.version = texture.version();
  e.width = texture.width();
  e.height = texture.height();
  return e.id;
}

unsigned GpuTextureCache::White() {
  if (!white_) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

void GpuTextureCache::Evict(uint64_t frame, uint64_t unusedFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Adding to lastUsed, rather than subtracting from frame, avoids unsigned wraparound when
    // fewer than unusedFrames frames have passed.
    if (frame > it->second.lastUsed + unusedFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
