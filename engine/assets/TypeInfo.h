#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/FieldInfo.h"

namespace engine {

class Component;

// A reflected component or plain record type: its name, fields and factory.
class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type, bool isComponent)
      : name_(std::move(name)), type_(type), isComponent_(isComponent) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  bool isComponent() const { return isComponent_; }
  // Abstract types carry fields for derived types but cannot be made.
  bool isAbstract() const { return isComponent_ ? createComponent_ == nullptr : createRecord_ == nullptr; }
  const std::vector<std::shared_ptr<const FieldInfo>>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view fieldName) const;

  std::unique_ptr<Component> CreateComponent() const { return createComponent_ ? createComponent_() : nullptr; }
  // Rebuilds a component of exactly this type in its own memory as a newly made one, its
  // reflected values parked in `spare` (another of the type) so that their buffers survive:
  // each field's FieldInfo::Swap with the spare hands them back before the field is set.
  // `keepId`: the rebuilt one keeps its id (one kept dead, rebuilt ahead of its revival).
  void Rebuild(Component* live, Component* spare, bool keepId = false) const { rebuild_(live, spare, *this, keepId); }
  std::shared_ptr<void> CreateRecord() const { return createRecord_ ? createRecord_() : nullptr; }
  // The registered type inside a component of exactly this type.
  void* FromComponent(Component* c) const { return fromComponent_(c); }
  const void* FromComponent(const Component* c) const { return fromComponent_(const_cast<Component*>(c)); }

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  std::string name_;
  std::type_index type_;
  bool isComponent_;
  std::vector<std::shared_ptr<const FieldInfo>> fields_;
  std::unique_ptr<Component> (*createComponent_)() = nullptr;
  void (*rebuild_)(Component*, Component*, const TypeInfo&, bool) = nullptr;
  std::shared_ptr<void> (*createRecord_)() = nullptr;
  void* (*fromComponent_)(Component*) = nullptr;
};

// A reflected enum: its values by name, in registration order.
class EnumInfo {
 public:
  EnumInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const std::vector<std::pair<std::string, int64_t>>& values() const { return values_; }
  const std::string* NameOf(int64_t value) const;
  const int64_t* ValueOf(std::string_view valueName) const;

 private:
  friend class TypeRegistry;
  std::string name_;
  std::type_index type_;
  std::vector<std::pair<std::string, int64_t>> values_;
};

}  // namespace engine
