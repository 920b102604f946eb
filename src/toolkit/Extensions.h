#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

// Small stateless helpers; each takes the value it works on first. Scene
// objects, transforms and images are passed by pointer: an empty one is a
// null-reference error. Random members draw from the shared random source,
// except Shuffle.
class Extensions {
 public:
  Extensions() = delete;

  // ---- Scene objects and transforms -------------------------------------
  static void SetActive(engine::Component* component);
  static void SetInactive(engine::Component* component);
  static void SetActive(engine::GameObject* gameObject);
  static void SetInactive(engine::GameObject* gameObject);
  // The rect transform on the same object, or null.
  static engine::RectTransform* GetRectTransform(engine::Component* component);
  // Parents it (keeping its local values), then zeroes local position and rotation.
  static void SetToParent(engine::Transform* transform, engine::Transform* parent);
  static int GetParentsCount(engine::Transform* transform);
  // Requests destruction of every direct child's object (carried out at the end of the frame).
  static void DestroyAllChild(engine::Transform* transform);
  static engine::RectTransform* SetLeft(engine::RectTransform* rectTransform, float left);
  static engine::RectTransform* SetRight(engine::RectTransform* rectTransform, float right);
  static engine::RectTransform* SetTop(engine::RectTransform* rectTransform, float top);
  static engine::RectTransform* SetBottom(engine::RectTransform* rectTransform, float bottom);

  // ---- Numbers, vectors, colours ----------------------------------------
  static engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
  }
  static engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
  static engine::Vector2 Abs(engine::Vector2 v) { return glm::abs(v); }
  static engine::Vector3 Abs(engine::Vector3 v) { return glm::abs(v); }
  static Vector2Int FloorToInt(engine::Vector2 v);
  static Vector3Int FloorToInt(engine::Vector3 v);
  static Vector2Int CeilToInt(engine::Vector2 v);
  static Vector3Int CeilToInt(engine::Vector3 v);
  // Halves go to the even neighbour.
  static Vector2Int RoundToInt(engine::Vector2 v);
  static Vector3Int RoundToInt(engine::Vector3 v);

  // ---- Text and time ------------------------------------------------------
  // Whole seconds since 0001-01-01 00:00.
  static int64_t InSeconds(std::chrono::system_clock::time_point dateTime);
  // "m:ss", "h:mm:ss" or "d:h:mm:ss" by the largest non-zero component.
  template <class Rep, class Period>
  static std::string FormatedDateTime(std::chrono::duration<Rep, Period> span, std::string_view spliter = ":") {
    return FormatSeconds(std::chrono::duration_cast<std::chrono::seconds>(span).count(), spliter);
  }
  // Upper-cases the first letter and every letter right after a space.
  static std::string UppercaseWords(std::string_view value);
  // The Slavic three-form plural: 1, 21 → title1; 2-4, 22 → title2; 0, 5-20, 25 → title5.
  // "{0}" in the format is the number and "{1}" the title.
  static std::string DeclOfNum(int number, std::string_view title1, std::string_view title2, std::string_view title5,
                               std::string_view format = "{0} {1}");
  // Without the first occurrence of removeString.
  static std::string Remove(std::string_view value, std::string_view removeString);
  // "[ 1, 2, 3 ]"; an empty element is empty text.
  template <class T>
  static std::string Print(const std::vector<T>& list) {
    std::string text = "[ ";
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += ", ";
      text += ElementText(list[i]);
    }
    return text + " ]";
  }

  // ---- Lists --------------------------------------------------------------
  // Any array: a C array, std::array or std::vector.
  template <class Array, class V>
  static void Populate(Array& array, const V& value) {
    std::fill(std::begin(array), std::end(array), value);
  }
  // An element drawn uniformly; the empty value for an empty list.
  template <class T>
  static T GetRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  // −1 for an empty list.
  template <class T>
  static int GetRandomIndex(const std::vector<T>& list) {
    if (list.empty()) return -1;
    return engine::Random::Range(0, static_cast<int>(list.size()));
  }
  template <class T>
  static int GetRandomIndexWithout(const std::vector<T>& list, int exclusion = -1) {
    if (list.empty()) return -1;
    return RandomRangeWithout(0, static_cast<int>(list.size()), exclusion);
  }
  // Fisher–Yates from the end, with a generator of its own (the shared source is not touched).
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    auto generator = NewShuffleGenerator();
    size_t n = list.size();
    while (n > 1) {
      size_t k = static_cast<size_t>(generator() % n);
      --n;
      std::swap(list[k], list[n]);
    }
  }

  // ---- Random -------------------------------------------------------------
  // Uniform in [min, max) without `exclusion`. When the range holds nothing
  // but the exclusion there is no such value: the result is then min.
  static int RandomRangeWithout(int min, int max, int exclusion);
  static engine::Color RandomColor();
  static bool RandomBool(float probability = 0.5f);
  static int RandomSign(float probability = 0.5f);

  // ---- Images and debug lines --------------------------------------------
  // A new image of the sprite's part of its texture, read back through a
  // temporary render target. Null (with a logged error) when the texture cannot be read.
  static std::shared_ptr<engine::Texture2D> CreateReadableTexture(const engine::Sprite& sprite);
  // A new newWidth × newHeight image: the source cropped to that aspect
  // around its centre, scaled with nearest-neighbour filtering. Null (with a
  // logged error) for a size that is not positive.
  static std::shared_ptr<engine::Texture2D> MyResize(const std::shared_ptr<engine::Texture2D>& sourceTexture,
                                                     int newWidth, int newHeight);
  // A world-space debug line `width` screen pixels thick (drawn as parallel
  // lines through the camera that is rendering); nothing for width 0.
  static void DrawLine(engine::Vector3 from, engine::Vector3 to, float width = 0);

 private:
  static std::string FormatSeconds(int64_t totalSeconds, std::string_view spliter);
  struct ShuffleGenerator {
    uint64_t state;
    uint64_t operator()();
  };
  static ShuffleGenerator NewShuffleGenerator();

  template <class T>
  static std::string ElementText(const T& element) {
    if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
      return element ? std::string(element) : std::string();
    } else if constexpr (requires {
                           element.has_value();
                           *element;
                         }) {
      return element ? ElementText(*element) : std::string();
    } else {
      return fmt::format("{}", element);
    }
  }
};
