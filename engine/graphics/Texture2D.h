#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// An RGBA8 image on the CPU. Pixel (0, 0) is the bottom-left corner. Edits
// reach the screen after Apply(), which asks the renderer for a new upload.
class Texture2D {
 public:
  Texture2D(int width, int height, const Color& fill = {0, 0, 0, 0});
  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D& other);

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }
  // Out-of-range coordinates are clamped (or wrapped, with Repeat).
  Color GetPixel(int x, int y) const;
  // Out-of-range coordinates are ignored.
  void SetPixel(int x, int y, const Color& color);
  // Bilinear (or nearest, with Point) sample at uv in [0, 1].
  Color GetPixelBilinear(float u, float v) const;
  // Copies a block of the active render target (RenderTexture::active) into
  // this image at (destX, destY); logs an error when there is none.
  void ReadPixels(int x, int y, int blockWidth, int blockHeight, int destX, int destY);
  // Makes the image `width` x `height`, its pixels cleared.
  void Reinitialize(int width, int height);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }  // edit, then Apply()
  void Apply() { ++version_; }

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  // Decodes a PNG (or any format stb_image reads). Null with `error` set when it cannot.
  static std::shared_ptr<Texture2D> Load(const std::filesystem::path& path, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
  bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  size_t Offset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
