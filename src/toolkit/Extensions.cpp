/*
 * Collects stateless helpers for scene objects, layout rectangles, rounding, text, random values,
 * textures and debug lines. Object pointers are mostly wrapped in Ref before use. The two texture
 * helpers copy pixels by way of a temporary render texture, which must be the active one while
 * they are read back. The thick line helper works in screen space and so needs a current camera.
 */
#include "toolkit/Extensions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugDraw.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/TextureLibrary.h"

using engine::Color;
using engine::RectTransform;
using engine::Ref;
using engine::Texture2D;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

void Extensions::SetActive(engine::Component* component) {
  Ref<engine::Component>(component)->gameObject().SetActive(true);
}
void Extensions::SetInactive(engine::Component* component) {
  Ref<engine::Component>(component)->gameObject().SetActive(false);
}
void Extensions::SetActive(engine::GameObject* gameObject) { Ref<engine::GameObject>(gameObject)->SetActive(true); }
void Extensions::SetInactive(engine::GameObject* gameObject) { Ref<engine::GameObject>(gameObject)->SetActive(false); }

RectTransform* Extensions::GetRectTransform(engine::Component* component) {
  return Ref<engine::Component>(component)->GetComponent<RectTransform>();
}

// Position and rotation are cleared after the parent is set, because they are relative to it. The
// local scale is not reset here.
void Extensions::SetToParent(Transform* transform, Transform* parent) {
  Transform& t = *Ref<Transform>(transform);
  t.SetParent(parent, false);
  t.setLocalPosition({0, 0, 0});
  t.setLocalRotation(engine::math::Identity());
}

// Counts the steps up to the root: a root gives 0 and its grandchild 2.
int Extensions::GetParentsCount(Transform* transform) {
  int count = 0;
  for (Transform* p = Ref<Transform>(transform)->parent(); p; p = p->parent()) ++count;
  return count;
}

// Passes only the direct children to Destroy; the transform's own object is kept.
void Extensions::DestroyAllChild(Transform* transform) {
  for (Transform* child : Ref<Transform>(transform)->children()) engine::Destroy(&child->gameObject());
}

// Changes only x of the lower left offset and writes y back as it was. The pointer is returned so
// that calls can be chained.
RectTransform* Extensions::SetLeft(RectTransform* rectTransform, float left) {
  RectTransform& r = *Ref<RectTransform>(rectTransform);
  r.setOffsetMin({left, r.offsetMin().y});
  return rectTransform;
}
// The upper right offset grows outwards, so an inset is stored negated: a right margin of 10
// becomes an x of -10. SetTop does the same with y.
RectTransform* Extensions::SetRight(RectTransform* rectTransform, float right) {
  RectTransform& r = *Ref<RectTransform>(rectTransform);
  r.setOffsetMax({-right, r.offsetMax().y});
  return rectTransform;
}
RectTransform* Extensions::SetTop(RectTransform* rectTransform, float top) {
  RectTransform& r = *Ref<RectTransform>(rectTransform);
  r.setOffsetMax({r.offsetMax().x, -top});
  return rectTransform;
}
RectTransform* Extensions::SetBottom(RectTransform* rectTransform, float bottom) {
  RectTransform& r = *Ref<RectTransform>(rectTransform);
  r.setOffsetMin({r.offsetMin().x, bottom});
  return rectTransform;
}

namespace {
// The floor is needed before the cast, which cuts towards zero: -1.5 becomes -2 here, but -1 by
// the cast alone.
int Floor(float v) { return static_cast<int>(std::floor(v)); }
int Ceil(float v) { return static_cast<int>(std::ceil(v)); }
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }  // the default rounding mode: halves to even
}  // namespace

Vector2Int Extensions::FloorToInt(Vector2 v) { return {Floor(v.x), Floor(v.y)}; }
Vector3Int Extensions::FloorToInt(Vector3 v) { return {Floor(v.x), Floor(v.y), Floor(v.z)}; }
Vector2Int Extensions::CeilToInt(Vector2 v) { return {Ceil(v.x), Ceil(v.y)}; }
Vector3Int Extensions::CeilToInt(Vector3 v) { return {Ceil(v.x), Ceil(v.y), Ceil(v.z)}; }
// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
Vector2Int Extensions::RoundToInt(Vector2 v) { return {RoundEven(v.x), RoundEven(v.y)}; }
Vector3Int Extensions::RoundToInt(Vector3 v) { return {RoundEven(v.x), RoundEven(v.y), RoundEven(v.z)}; }

int64_t Extensions::InSeconds(std::chrono::system_clock::time_point dateTime) {
  // 100-nanosecond ticks since 0001-01-01 00:00, the Unix epoch being 62135596800 s after it.
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  // Shifts the count from the Unix epoch to year 1, so the result is not a Unix timestamp.
  constexpr int64_t kEpochTicks = 621'355'968'000'000'000;
  int64_t ticks = std::chrono::duration_cast<Ticks>(dateTime.time_since_epoch()).count() + kEpochTicks;
  // Integer division drops the part of a second.
  return ticks / 10'000'000;
}

std::string Extensions::FormatSeconds(int64_t totalSeconds, std::string_view spliter) {
  // Components of a negative span are negative, and "00" pads the digits after the sign.
  auto padded = [](int64_t v) { return fmt::format("{}{:02}", v < 0 ? "-" : "", v < 0 ? -v : v); };
  // The remainders split the span: 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds, or
  // "1:2:03:04" with a colon. Minutes are padded only behind hours, so 3725 gives "1:02:05" and 65
  // gives "1:05".
  int64_t days = totalSeconds / 86400;
  int64_t hours = totalSeconds / 3600 % 24;
  int64_t minutes = totalSeconds / 60 % 60;
  int64_t seconds = totalSeconds % 60;
  if (days > 0)
    return fmt::format("{}{}{}{}{}{}{}", days, spliter, hours, spliter, padded(minutes), spliter, padded(seconds));
  if (hours > 0) return fmt::format("{}{}{}{}{}", hours, spliter, padded(minutes), spliter, padded(seconds));
  return fmt::format("{}{}{}", minutes, spliter, padded(seconds));
}

std::string Extensions::UppercaseWords(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  char32_t previous = 0;
  for (size_t at = 0; at < value.size();) {
    char32_t cp;
    size_t length = engine::Utf8::Decode(value, at, cp);
    // Only a space starts a new word, not a hyphen or a tab: "hello big-world" becomes "Hello
    // Big-world". Letters inside a word keep their case.
    bool wordStart = at == 0 || previous == U' ';
    // A valid character from 0x80 upwards takes at least two bytes in UTF-8, so a length of 1
    // marks a broken sequence.
    if (length == 1 && cp >= 0x80) {  // a stray byte: copied as it is
      out += value[at];
    } else {
      engine::Utf8::Append(out, wordStart ? engine::Utf8::ToUpper(cp) : cp);
    }
    previous = cp;
    at += length;
  }
  return out;
}

std::string Extensions::DeclOfNum(int number, std::string_view title1, std::string_view title2, std::string_view title5,
                                  std::string_view format) {
  // The rule is written for counts of 0 or more; a negative count takes the form of its size.
  int64_t n = number < 0 ? -static_cast<int64_t>(number) : number;
  // Indexed by the last digit, with 5 to 9 sharing the final entry: 1 takes title1, 2 to 4 take
  // title2, and 0 and the rest take title5.
  static constexpr int kForms[] = {2, 0, 1, 1, 1, 2};
  int64_t lastTwo = n % 100;
  // The last two digits are tested first because 11 to 14 do not follow their last digit: 12 and
  // 112 take title5, while 22 takes title2.
  int form = lastTwo >= 5 && lastTwo <= 19 ? 2 : kForms[std::min<int64_t>(n % 10, 5)];
  std::string_view title = form == 0 ? title1 : form == 1 ? title2 : title5;
  // The text keeps the sign, although the form was chosen from the size.
  std::string number_text = std::to_string(number);
  std::string out;
  for (size_t i = 0; i < format.size();) {
    // The format is walked once and inserted text is not scanned again, so a title that contains
    // "{0}" is left as it is. Other braces are copied as plain characters.
    if (format.compare(i, 3, "{0}") == 0) {
      out += number_text;
      i += 3;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += title;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

// Removes the first match only: "a-b-c" without "-" gives "ab-c". No match, or an empty
// removeString, returns the text unchanged.
std::string Extensions::Remove(std::string_view value, std::string_view removeString) {
  std::string out(value);
  if (size_t at = out.find(removeString); at != std::string::npos) out.erase(at, removeString.size());
  return out;
}

// The output depends only on state, which moves by a fixed step per call, so equal seeds give
// equal shuffles.
uint64_t Extensions::ShuffleGenerator::operator()() {
  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A new generator each time, with the engine's default seed.
Extensions::ShuffleGenerator Extensions::NewShuffleGenerator() { return {engine::WorldOptions{}.seed}; }

int Extensions::RandomRangeWithout(int min, int max, int exclusion) {
  // An exclusion outside the range, where max itself is already outside, needs no special care.
  if (exclusion < min || exclusion >= max) return engine::Random::Range(min, max);
  // Here the range holds one value, the excluded one, so there is nothing else to choose and it is
  // returned.
  if (max - min <= 1) return min;
  // Draws from a range one shorter and moves results from the exclusion upwards by one, which
  // keeps the chances equal without drawing again. For 0 to 5 without 2, the draws 0, 1, 2, 3
  // become 0, 1, 3, 4.
  int r = engine::Random::Range(min, max - 1);
  return r >= exclusion ? r + 1 : r;
}

// Separate statements fix the order of the three draws. Alpha is 1, so the colour is opaque.
Color Extensions::RandomColor() {
  float r = engine::Random::Value();
  float g = engine::Random::Value();
  float b = engine::Random::Value();
  return {r, g, b, 1};
}

// The comparison is strict, so a probability of 0 gives false even for a draw of 0.
bool Extensions::RandomBool(float probability) { return engine::Random::Value() < std::clamp(probability, 0.0f, 1.0f); }

int Extensions::RandomSign(float probability) { return RandomBool(probability) ? 1 : -1; }

// Copies the sprite's part of its texture into a new one. Returns null after logging when the
// texture is not found, so callers must check the result.
std::shared_ptr<Texture2D> Extensions::CreateReadableTexture(const engine::Sprite& sprite) {
  std::shared_ptr<Texture2D> source = engine::TextureLibrary::Get(sprite.texture);
  if (!source) {
    engine::Log::Error("CreateReadableTexture: sprite '" + sprite.name + "' has no readable texture");
    return nullptr;
  }
  auto target = engine::RenderTexture::GetTemporary(source->width(), source->height(), 0);
  engine::Graphics::Blit(*source, *target);
  // ReadPixels takes its pixels from the active render texture, so the target has to be active
  // during the copy. The previous one is remembered and put back.
  engine::RenderTexture* previous = engine::RenderTexture::active;
  engine::RenderTexture::active = target.get();

  // The rectangle is x, y, width and height in texture pixels; a sprite that covers its whole
  // texture uses the full size instead.
  engine::Vector4 rect = sprite.wholeTexture()
                             ? engine::Vector4(0, 0, static_cast<float>(source->width()), source->height())
                             : sprite.rect;
  auto image = std::make_shared<Texture2D>(static_cast<int>(rect.z), static_cast<int>(rect.w));
  image->ReadPixels(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.z),
                    static_cast<int>(rect.w), 0, 0);
  image->Apply();

  // Done before the release, so that the active pointer does not stay on a texture already given
  // back.
  engine::RenderTexture::active = previous;
  engine::RenderTexture::ReleaseTemporary(target);
  return image;
}

// Cuts the largest centred block with the target's aspect out of the source, then scales it to the
// new size, so the picture is cropped rather than stretched. A null source throws, while an
// unusable size logs and returns null.
std::shared_ptr<Texture2D> Extensions::MyResize(const std::shared_ptr<Texture2D>& sourceTexture, int newWidth,
                                                int newHeight) {
  if (!sourceTexture) engine::ThrowNullReference("Texture2D");
  if (newWidth <= 0 || newHeight <= 0) {
    engine::Log::Error(fmt::format("MyResize: {} x {} is not a size", newWidth, newHeight));
    return nullptr;
  }
  const Texture2D& source = *sourceTexture;
  int w = source.width(), h = source.height();
  float aspect = static_cast<float>(newWidth) / static_cast<float>(newHeight);
  int blockWidth, blockHeight, x, y;
  // True when the source is wider than the target's shape, so the sides are cut. From 200 x 100 to
  // 50 x 50 the block is 100 x 100 at x = 50; from 100 x 200 the other branch takes 100 x 100 at y
  // = 50.
  if (aspect * static_cast<float>(h) < static_cast<float>(w)) {
    blockWidth = static_cast<int>(aspect * static_cast<float>(h));
    blockHeight = h;
    x = (w - blockWidth) / 2;
    y = 0;
  } else {
    blockWidth = w;
    blockHeight = static_cast<int>(static_cast<float>(w) / aspect);
    x = 0;
    y = (h - blockHeight) / 2;
  }
  // A very thin target aspect could round the block down to nothing.
  blockWidth = std::max(blockWidth, 1);
  blockHeight = std::max(blockHeight, 1);

  Texture2D block(blockWidth, blockHeight);
  for (int row = 0; row < blockHeight; ++row)
    for (int col = 0; col < blockWidth; ++col) block.SetPixel(col, row, source.GetPixel(x + col, y + row));
  block.Apply();
  // Point filtering here and on the target picks existing pixels, so scaling blends no new
  // colours.
  block.filterMode = engine::FilterMode::Point;

  auto target = engine::RenderTexture::GetTemporary(newWidth, newHeight, 0);
  target->setFilterMode(engine::FilterMode::Point);
  engine::RenderTexture::active = target.get();
  engine::Graphics::Blit(block, *target);

  auto image = std::make_shared<Texture2D>(newWidth, newHeight);
  image->ReadPixels(0, 0, newWidth, newHeight, 0, 0);
  image->Apply();

  // Leaves no render texture active, whatever was active before the call. A caller that draws into
  // its own target must set it again.
  engine::RenderTexture::active = nullptr;
  engine::RenderTexture::ReleaseTemporary(target);
  return image;
}

void Extensions::DrawLine(Vector3 from, Vector3 to, float width) {
  // The width is rounded up to a number of parallel lines: 2.5 gives 3. Widths above 0 and up to 1
  // take the single line path, which needs no camera.
  int n = static_cast<int>(std::ceil(width));
  if (n == 0) return;
  if (n == 1) {
    engine::DebugDraw::Line(from, to);
    return;
  }
  engine::Camera* camera = engine::Camera::current();
  if (!camera) {
    engine::Log::Error("Camera.current is null");
    return;
  }
  // The offsets are applied to screen points, so the thickness is in pixels and does not shrink
  // with distance.
  Vector3 s1 = camera->WorldToScreenPoint(from);
  Vector3 s2 = camera->WorldToScreenPoint(to);
  Vector3 along = s2 - s1;
  // Ends that coincide on screen have no direction, and normalising a zero vector would give NaN.
  // With a zero direction the offsets are zero too.
  Vector3 d = glm::dot(along, along) > 0 ? glm::normalize(along) : Vector3(0);
  // The cross product with the z axis gives the sideways direction on screen: (1, 0, 0) becomes
  // (0, -1, 0).
  Vector3 p = glm::cross(d, Vector3(0, 0, 1));
  if (n < 1) return;
  for (int i = 0; i < n; ++i) {
    // At least two lines are drawn here, so the divisor is not zero. Three lines get the factors
    // -0.5, 0 and 0.5, which centres them on the original; with a width of 3 the outer ones lie
    // 1.485 pixels away.
    float f = static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f;
    Vector3 o = p * 0.99f * width * f;
    engine::DebugDraw::Line(camera->ScreenToWorldPoint(s1 + o), camera->ScreenToWorldPoint(s2 + o));
  }
}
