#pragma once
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldInfo.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// Adds fields to a registered type. Field kinds follow from the member types.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

  // A data member: Field("mass", &Rigidbody::mass). Members of bases are fine.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    static_assert(!std::is_function_v<M>, "give a getter and a setter for a property");
    Add(std::make_shared<MemberField<T, M, C>>(std::move(name), member));
    return *this;
  }
  // A property: Field("enabled", &Behaviour::enabled, &Behaviour::setEnabled).
  template <class R, class C, class Setter>
  TypeBuilder& Field(std::string name, R (C::*getter)() const, Setter setter) {
    static_assert(std::is_base_of_v<C, T>, "the getter belongs to another type");
    static_assert(std::is_member_function_pointer_v<Setter>, "the setter must be a member function");
    using M = std::remove_cvref_t<R>;
    Add(std::make_shared<PropertyField<T, M, R (C::*)() const, Setter>>(std::move(name), getter, setter));
    return *this;
  }
  // A type that only lends its fields to derived types.
  TypeBuilder& Abstract() {
    info_.createComponent_ = nullptr;
    info_.rebuild_ = nullptr;
    info_.createRecord_ = nullptr;
    return *this;
  }
  // Takes over every field registered so far for the base type B.
  template <class B>
  TypeBuilder& Base();

  TypeRegistry& registry() { return registry_; }
  const TypeInfo& info() const { return info_; }

 private:
  void Add(std::shared_ptr<const FieldInfo> field) {
    for (auto& f : info_.fields_)
      if (f->name() == field->name()) {
        f = std::move(field);  // a derived type redefines the field
        return;
      }
    info_.fields_.push_back(std::move(field));
  }
  TypeRegistry& registry_;
  TypeInfo& info_;
};

// A component whose own (unreflected) buffers fill again every time it is used declares
// `void TakeBuffers(T& other)`: it swaps those buffers with `other`'s and empties its own. A
// component rebuilt for reuse (TypeInfo::Rebuild) then keeps their room, and nothing of their
// contents.
template <class T>
concept KeepsBuffers = requires(T& a, T& b) {
  a.TakeBuffers(b);
};

// Every reflected component, record and enum type, by name and by C++ type.
// Modules fill it explicitly (engine::Register<Mod>Types); loading, cloning,
// the validator and debug dumps all read it. Registering a type again
// replaces its earlier registration.
class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The registry the engine's loaders use unless given another.
  static TypeRegistry& Current();

  template <class T>
  TypeBuilder<T> Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "a component type derives from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "the transform is part of every object's own format");
    TypeInfo& info = Declare(std::move(name), typeid(T), true);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.createComponent_ = []() -> std::unique_ptr<engine::Component> { return std::make_unique<T>(); };
      info.rebuild_ = [](engine::Component* live, engine::Component* spare, const TypeInfo& type, bool keepId) {
        T* rebuilt = static_cast<T*>(live);
        T* parked = static_cast<T*>(spare);
        for (const auto& field : type.fields()) field->Swap(rebuilt, parked);
        if constexpr (KeepsBuffers<T>) parked->TakeBuffers(*rebuilt);
        std::shared_ptr<Lifeline> life = rebuilt->GetLifeline();
        const uint64_t id = rebuilt->InstanceId();
        rebuilt->~T();
        Object::PassLifelineOn(std::move(life));
        if (keepId) Object::PassIdOn(id);
        ::new (static_cast<void*>(rebuilt)) T();
        if constexpr (KeepsBuffers<T>) rebuilt->TakeBuffers(*parked);
      };
    }
    info.fromComponent_ = [](engine::Component* c) -> void* { return static_cast<T*>(c); };
    TypeBuilder<T> builder(*this, info);
    if constexpr (std::is_base_of_v<Behaviour, T>)
      builder.Field("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
    return builder;
  }

  template <class T>
  TypeBuilder<T> Record(std::string name) {
    static_assert(!std::is_base_of_v<Object, T>, "scene objects are components, not records");
    TypeInfo& info = Declare(std::move(name), typeid(T), false);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.createRecord_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    return TypeBuilder<T>(*this, info);
  }

  template <class E>
  TypeRegistry& Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo& info = DeclareEnum(std::move(name), typeid(E));
    for (auto& [valueName, value] : values) info.values_.emplace_back(valueName, static_cast<int64_t>(value));
    return *this;
  }

  // Components and records share one namespace of names.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* FindComponent(std::string_view name) const;
  // The registration of a component's exact type; null for unregistered types.
  const TypeInfo* FindComponentOf(const engine::Component& component) const;
  const TypeInfo* FindRecord(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  const EnumInfo* FindEnum(std::string_view name) const;
  // In registration order.
  std::vector<const TypeInfo*> Types() const;
  std::vector<const EnumInfo*> Enums() const;
  // Makes a component by type name; null when unknown or abstract.
  std::unique_ptr<engine::Component> Create(std::string_view name) const;

 private:
  template <class T>
  friend class TypeBuilder;
  TypeInfo& Declare(std::string name, std::type_index type, bool component);
  EnumInfo& DeclareEnum(std::string name, std::type_index type);
  TypeInfo* FindMutable(std::type_index type) const;

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  // The same, by the address of the type's name: one executable holds one name per type, so a
  // lookup (a component's type, while copying or counting) hashes a pointer, not the name's
  // text; a type from elsewhere falls back to byType_.
  std::unordered_map<const char*, TypeInfo*> byNameAddress_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B> needs a base class of the type");
  const TypeInfo* base = registry_.Find(typeid(B));
  if (!base) throw std::logic_error("register the base type before " + info_.name());
  BaseField::Cast cast = [](void* derived) -> void* { return static_cast<B*>(static_cast<T*>(derived)); };
  for (const auto& field : base->fields()) Add(std::make_shared<BaseField>(field, cast));
  return *this;
}

}  // namespace engine
