#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"

namespace engine {

class Component;
class EnumInfo;
class GameObject;
class Object;
class TypeInfo;
class TypeRegistry;

// What a reference in a content file points at: an object, or one of its components.
struct RefTarget {
  GameObject* object = nullptr;
  Component* component = nullptr;
};

// State of one read of a content file: where in the JSON we are, the problems
// found so far, and the loader's answers to references, templates and data
// assets. Field readers report through it and never throw.
class ReadContext {
 public:
  ReadContext(const TypeRegistry& registry, std::string file, ContentErrors& errors);
  virtual ~ReadContext() = default;

  const TypeRegistry& registry() const { return registry_; }
  const std::string& file() const { return file_; }

  void Push(std::string_view token);
  void Push(size_t index);
  void Pop() { path_.pop_back(); }
  // For coming back to a place in the file later (fields are read after every object exists).
  const std::vector<std::string>& SavePath() const { return path_; }
  void RestorePath(std::vector<std::string> path) { path_ = std::move(path); }
  // RFC 6901 pointer of the value being read.
  std::string Pointer() const;
  void Error(std::string message);
  void ErrorAt(std::string pointer, std::string message);
  size_t ErrorCount() const { return errors_.size(); }
  ContentErrors& errors() { return errors_; }

  const EnumInfo* FindEnum(std::type_index type) const;
  const TypeInfo* FindRecord(std::type_index type) const;

  // Reports its own error and answers nothing when the reference is bad or
  // references are not allowed in this file.
  virtual std::optional<RefTarget> ResolveRef(const Json& value);
  // The prototype of a template file, loading it on first use; null (with an error) on failure.
  virtual GameObject* LoadTemplate(const std::string& path);
  // A data asset of the given record type, loaded once; null (with an error) on failure.
  virtual std::shared_ptr<const void> LoadAsset(const std::string& path, const TypeInfo& type);

 private:
  const TypeRegistry& registry_;
  std::string file_;
  ContentErrors& errors_;
  std::vector<std::string> path_;
};

// Keeps the JSON pointer in step with a nested read.
class PointerScope {
 public:
  PointerScope(ReadContext& context, std::string_view token) : context_(context) { context_.Push(token); }
  PointerScope(ReadContext& context, size_t index) : context_(context) { context_.Push(index); }
  ~PointerScope() { context_.Pop(); }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

 private:
  ReadContext& context_;
};

// Writing values back to JSON (debug dumps, round trips).
class WriteContext {
 public:
  explicit WriteContext(const TypeRegistry& registry) : registry_(registry) {}
  virtual ~WriteContext() = default;
  const TypeRegistry& registry() const { return registry_; }
  const EnumInfo* FindEnum(std::type_index type) const;
  const TypeInfo* FindRecord(std::type_index type) const;
  // The reference form written for a live target (null for none).
  virtual Json DescribeRef(const GameObject* object, const Component* component);

 private:
  const TypeRegistry& registry_;
};

// Copying fields from an original hierarchy to its clone: references to
// anything inside the original are mapped to the matching clone.
class CloneContext {
 public:
  explicit CloneContext(const TypeRegistry& registry) : registry_(registry) {}
  const TypeRegistry& registry() const { return registry_; }
  const TypeInfo* FindRecord(std::type_index type) const;

  // Each original is mapped once, before the first Find.
  void Map(const Object* original, Object* clone) {
    map_.emplace_back(original, clone);
    sorted_ = false;
  }
  // The clone of `original`, or null when it lies outside the cloned hierarchy.
  Object* Find(const Object* original) const;
  void Reserve(size_t n) { map_.reserve(n); }
  // Forgets every mapping and keeps the room.
  void Clear() {
    map_.clear();
    sorted_ = true;
  }

 private:
  const TypeRegistry& registry_;
  // Sorted by original at the first Find: a copy maps a few hundred objects, and a sorted list
  // kept by a reused copy costs nothing to look up again.
  mutable std::vector<std::pair<const Object*, Object*>> map_;
  mutable bool sorted_ = true;
};

}  // namespace engine
