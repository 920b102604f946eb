/*
 * Holds an image as bytes and converts to float colours per pixel: sampling and ReadPixels go
 * through GetPixel and SetPixel, while Decode and SavePng move whole buffers through stb. Each
 * image has its own id and a version that Apply raises, so a new image can be told from changed
 * pixels. SetPixel and ReadPixels leave the version alone; callers finish their edits with Apply.
 * Rows run bottom to top, so stb flips them both on reading and on writing.
 */
#include "engine/graphics/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/graphics/RenderTexture.h"

namespace engine {
namespace {
// Atomic, so images made on different threads get different ids; counting starts at 1, which
// leaves 0 unused.
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
// Clamping first keeps out-of-range values from wrapping in the byte. Rounding lets a byte survive
// GetPixel then SetPixel unchanged, where truncation could lose a step.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
int Wrap(int v, int size, TextureWrapMode mode) {
  // % keeps the sign of v, so size is added back: -1 with size 4 gives (-1 + 4) % 4 = 3.
  if (mode == TextureWrapMode::Repeat) return ((v % size) + size) % size;
  return std::clamp(v, 0, size - 1);
}
}  // namespace

Texture2D::Texture2D(int width, int height, const Color& fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, pixels_.begin() + static_cast<long>(i));
}

// A copy is a separate image: it takes a new id and starts at version 1, whatever the source's
// version.
Texture2D::Texture2D(const Texture2D& other)
    : name(other.name),
      filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      id_(NextTextureId()) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
  if (this == &other) return *this;
  name = other.name;
  filterMode = other.filterMode;
  wrapMode = other.wrapMode;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  // The id stays the same here, so the raised version is what shows that the pixels, and perhaps
  // the size, changed.
  Apply();
  return *this;
}

void Texture2D::Reinitialize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  Apply();
}

Color Texture2D::GetPixel(int x, int y) const {
  size_t o = Offset(Wrap(x, width_, wrapMode), Wrap(y, height_, wrapMode));
  return {pixels_[o] / 255.0f, pixels_[o + 1] / 255.0f, pixels_[o + 2] / 255.0f, pixels_[o + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t o = Offset(x, y);
  pixels_[o] = ToByte(c.r);
  pixels_[o + 1] = ToByte(c.g);
  pixels_[o + 2] = ToByte(c.b);
  pixels_[o + 3] = ToByte(c.a);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Pixel centres lie at half steps: with width 4, u = 0.125 gives fx = 0, exactly pixel 0, and u
  // = 0.5 gives 1.5, an even mix of pixels 1 and 2.
  float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
  if (filterMode == FilterMode::Point)
    return GetPixel(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
  // floor, not a plain cast: u = 0 gives fx = -0.5, so x0 = -1 and tx = 0.5, where a cast would
  // give 0 and a negative weight. GetPixel then clamps or wraps the -1.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
  auto mix = [](const Color& p, const Color& q, float t) {
    return Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  };
  return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

void Texture2D::ReadPixels(int x, int y, int blockWidth, int blockHeight, int destX, int destY) {
  RenderTexture* source = RenderTexture::active;
  if (!source) {
    Log::Error("ReadPixels: no render target is active");
    return;
  }
  const Texture2D& from = source->colorBuffer();
  for (int row = 0; row < blockHeight; ++row)
    for (int col = 0; col < blockWidth; ++col) {
      int sx = x + col, sy = y + row;
      // Skipped because GetPixel would clamp or wrap these and copy pixels from elsewhere;
      // SetPixel drops those that fall outside the destination.
      if (sx < 0 || sy < 0 || sx >= from.width() || sy >= from.height()) continue;
      SetPixel(destX + col, destY + row, from.GetPixel(sx, sy));
    }
}

std::shared_ptr<Texture2D> Texture2D::Decode(const uint8_t* data, size_t size, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load_thread(1);  // our row 0 is the bottom one
  // Asking for 4 channels makes stb expand grey or RGB images to RGBA, which the copy of w * h * 4
  // bytes below relies on.
  uint8_t* decoded =
      data && size > 0 ? stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4) : nullptr;
  if (!decoded) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "no image data";
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(w, h);
  std::copy(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, texture->pixels_.begin());
  stbi_image_free(decoded);
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto texture = Decode(bytes.data(), bytes.size(), &why);
  if (!texture) {
    if (error) *error = path.string() + ": " + why;
    return nullptr;
  }
  texture->name = path.stem().string();
  return texture;
}

bool Texture2D::SavePng(const std::filesystem::path& path, std::string* error) const {
  // Encoded in memory, then written and closed with every error checked: stb's own file
  // writer ignores a failing close, so a full disk would pass for a written picture.
  std::string png;
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  stbi_flip_vertically_on_write(1);
  int encoded = stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4);
  stbi_flip_vertically_on_write(0);
  FILE* file = encoded ? std::fopen(path.string().c_str(), "wb") : nullptr;
  bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Taken before fclose, which may overwrite errno.
  int why = errno;
  // fclose runs for any opened file, but its error counts only when the write went well, so the
  // first cause is the one reported.
  if (file && std::fclose(file) != 0 && ok) {
    ok = false;
    why = errno;
  }
  if (!ok && error) *error = "cannot write " + path.string() + (encoded ? std::string(": ") + std::strerror(why) : "");
  return ok;
}

}  // namespace engine
