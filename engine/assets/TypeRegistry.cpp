/*
 * Stores a description of each registered type and enum and answers lookups by name or by C++
 * type. The vectors own the descriptions through unique_ptr, so the raw pointers in the three maps
 * stay valid while the vectors grow. Declare keeps those maps in step, and the component and
 * record lookups go through Find or FindMutable and then check the kind.
 */
#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/TypeName.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields_)
    if (f->name() == fieldName) return f.get();
  return nullptr;
}

// When several names share a number, the one registered first is given. The pointer leads into the
// list of values, so it dies when the enum is declared again.
const std::string* EnumInfo::NameOf(int64_t value) const {
  for (const auto& [n, v] : values_)
    if (v == value) return &n;
  return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view valueName) const {
  for (const auto& [n, v] : values_)
    if (n == valueName) return &v;
  return nullptr;
}

TypeRegistry& TypeRegistry::Current() {
  static TypeRegistry registry;
  return registry;
}

// Declaring a type again reuses its TypeInfo, so pointers handed out earlier see the new
// registration. Both checks throw before anything has changed.
TypeInfo& TypeRegistry::Declare(std::string name, std::type_index type, bool component) {
  if (auto it = byName_.find(name); it != byName_.end() && it->second->type() != type)
    throw std::logic_error("two types registered under the name " + name);
  if (TypeInfo* existing = FindMutable(type)) {
    if (existing->isComponent() != component)
      throw std::logic_error(name + " registered both as a component and as a record");
    // The old key must go while name_ still holds it: after a rename from "Door" to "Gate", "Door"
    // would otherwise still find this type.
    byName_.erase(existing->name());
    existing->name_ = name;
    existing->fields_.clear();
    existing->createComponent_ = nullptr;
    existing->rebuild_ = nullptr;
    existing->createRecord_ = nullptr;
    byName_[name] = existing;
    return *existing;
  }
  types_.push_back(std::make_unique<TypeInfo>(name, type, component));
  TypeInfo* info = types_.back().get();
  byName_[std::move(name)] = info;
  byType_.emplace(type, info);
  byNameAddress_.emplace(type.name(), info);
  return *info;
}

EnumInfo& TypeRegistry::DeclareEnum(std::string name, std::type_index type) {
  for (auto& e : enums_)
    if (e->type() == type) {
      e->name_ = std::move(name);
      // Enum() appends its values, so without this a second registration would list them twice.
      e->values_.clear();
      return *e;
    }
  enums_.push_back(std::make_unique<EnumInfo>(std::move(name), type));
  return *enums_.back();
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) const {
  if (auto at = byNameAddress_.find(type.name()); at != byNameAddress_.end()) return at->second;
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const { return FindMutable(type); }

const TypeInfo* TypeRegistry::FindComponent(std::string_view name) const {
  const TypeInfo* info = Find(name);
  return info && info->isComponent() ? info : nullptr;
}

const TypeInfo* TypeRegistry::FindComponentOf(const engine::Component& component) const {
  // typeid on a reference gives the object's dynamic type, so an unregistered class derived from a
  // registered component yields null, not its base.
  const TypeInfo* info = FindMutable(typeid(component));
  return info && info->isComponent() ? info : nullptr;
}

const TypeInfo* TypeRegistry::FindRecord(std::type_index type) const {
  const TypeInfo* info = FindMutable(type);
  return info && !info->isComponent() ? info : nullptr;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  for (auto& e : enums_)
    if (e->type() == type) return e.get();
  return nullptr;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
  for (auto& e : enums_)
    if (e->name() == name) return e.get();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
  std::vector<const TypeInfo*> list;
  for (auto& t : types_) list.push_back(t.get());
  return list;
}

std::vector<const EnumInfo*> TypeRegistry::Enums() const {
  std::vector<const EnumInfo*> list;
  for (auto& e : enums_) list.push_back(e.get());
  return list;
}

std::unique_ptr<engine::Component> TypeRegistry::Create(std::string_view name) const {
  const TypeInfo* info = FindComponent(name);
  return info ? info->CreateComponent() : nullptr;
}

}  // namespace engine
