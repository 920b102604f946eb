/*
 * Holds the state for reading, writing and cloning field values. A read keeps a stack of path
 * tokens, pushed and popped around nested values, and joins it into a pointer when an error is
 * recorded. The base read context answers scene references, templates and data assets with an
 * error, so a reader that supports them overrides those methods. Writing turns a live target into
 * a prefixed id; cloning finds copies in a list sorted on demand.
 */
#include "engine/assets/ValueContext.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ReadContext::ReadContext(const TypeRegistry& registry, std::string file, ContentErrors& errors)
    : registry_(registry), file_(std::move(file)), errors_(errors) {}

void ReadContext::Push(std::string_view token) {
  std::string escaped;
  escaped.reserve(token.size());
  for (char c : token) {
    // Escaping character by character keeps the '~' of a new "~1" from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  path_.push_back(std::move(escaped));
}

void ReadContext::Push(size_t index) { path_.push_back(std::to_string(index)); }

std::string ReadContext::Pointer() const {
  // An empty path gives an empty pointer, which means the whole document; the tokens "items" and
  // "2" give "/items/2".
  std::string pointer;
  for (const auto& token : path_) {
    pointer += '/';
    pointer += token;
  }
  return pointer;
}

void ReadContext::Error(std::string message) { ErrorAt(Pointer(), std::move(message)); }

void ReadContext::ErrorAt(std::string pointer, std::string message) {
  errors_.push_back({file_, std::move(pointer), std::move(message)});
}

const EnumInfo* ReadContext::FindEnum(std::type_index type) const { return registry_.FindEnum(type); }
const TypeInfo* ReadContext::FindRecord(std::type_index type) const { return registry_.FindRecord(type); }

std::optional<RefTarget> ReadContext::ResolveRef(const Json&) {
  Error("references to scene objects are not allowed in this file");
  return std::nullopt;
}

GameObject* ReadContext::LoadTemplate(const std::string&) {
  Error("templates cannot be loaded here");
  return nullptr;
}

std::shared_ptr<const void> ReadContext::LoadAsset(const std::string&, const TypeInfo&) {
  Error("data assets cannot be loaded here");
  return nullptr;
}

const EnumInfo* WriteContext::FindEnum(std::type_index type) const { return registry_.FindEnum(type); }
const TypeInfo* WriteContext::FindRecord(std::type_index type) const { return registry_.FindRecord(type); }

Json WriteContext::DescribeRef(const GameObject* object, const Component* component) {
  // A transform is written as its object, so it falls through to the "o" form below.
  if (component && !component->IsTransform()) return Json{{"ref", fmt::format("c{}", component->InstanceId())}};
  if (!object) return nullptr;
  return Json{{"ref", fmt::format("o{}", object->InstanceId())}};
}

const TypeInfo* CloneContext::FindRecord(std::type_index type) const { return registry_.FindRecord(type); }

Object* CloneContext::Find(const Object* original) const {
  auto byOriginal = [](const std::pair<const Object*, Object*>& a, const std::pair<const Object*, Object*>& b) {
    // std::less orders pointers to unrelated objects, which a plain < does not promise.
    return std::less<const Object*>()(a.first, b.first);
  };
  if (!sorted_) {
    std::sort(map_.begin(), map_.end(), byOriginal);
    sorted_ = true;
  }
  auto it =
      std::lower_bound(map_.begin(), map_.end(), std::pair<const Object*, Object*>(original, nullptr), byOriginal);
  // lower_bound stops at the first entry not less than the original, so an unmapped one can land
  // on a neighbour.
  return it != map_.end() && it->first == original ? it->second : nullptr;
}

}  // namespace engine
