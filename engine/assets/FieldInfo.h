#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/assets/ValueCodec.h"

namespace engine {

// One reflected field of a component or record. `owner` points at the
// registered type (TypeInfo::FromComponent gives it for a component).
class FieldInfo {
 public:
  FieldInfo(std::string name, FieldKind kind, FieldKind elementKind, std::type_index valueType)
      : name_(std::move(name)), kind_(kind), elementKind_(elementKind), valueType_(valueType) {}
  virtual ~FieldInfo() = default;

  const std::string& name() const { return name_; }
  FieldKind kind() const { return kind_; }
  // For lists, the kind of their elements; otherwise the same as kind().
  FieldKind elementKind() const { return elementKind_; }
  std::type_index valueType() const { return valueType_; }

  virtual bool Read(void* owner, const Json& value, ReadContext& ctx) const = 0;
  virtual Json Write(const void* owner, WriteContext& ctx) const = 0;
  virtual void Copy(const void* from, void* to, CloneContext& ctx) const = 0;
  // Exchanges the values of two owners where Copy overwrites the whole value, so that a value's
  // buffers can wait in a spare owner while its own is rebuilt. Records (whose fields Copy
  // fills one by one, unless they are plain values) and properties are left as they are.
  virtual void Swap(void* a, void* b) const = 0;
  // The template reference a member of that kind holds; null for every other field and for
  // properties (the instance pool counts what a level's objects can copy).
  virtual const TemplateRef* TemplateOf(const void* /*owner*/) const { return nullptr; }

 private:
  std::string name_;
  FieldKind kind_;
  FieldKind elementKind_;
  std::type_index valueType_;
};

// A public data member.
template <class Owner, class M, class C>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, M C::*member)
      : FieldInfo(std::move(name), ValueCodec<M>::kind, ElementKindOf<M>(), typeid(M)), member_(member) {}
  bool Read(void* owner, const Json& value, ReadContext& ctx) const override {
    return ValueCodec<M>::Read(value, static_cast<Owner*>(owner)->*member_, ctx);
  }
  Json Write(const void* owner, WriteContext& ctx) const override {
    return ValueCodec<M>::Write(static_cast<const Owner*>(owner)->*member_, ctx);
  }
  void Copy(const void* from, void* to, CloneContext& ctx) const override {
    ValueCodec<M>::Copy(static_cast<const Owner*>(from)->*member_, static_cast<Owner*>(to)->*member_, ctx);
  }
  void Swap(void* a, void* b) const override {
    if constexpr (ValueCodec<M>::kind != FieldKind::Record || PlainValueRecord<M>)
      std::swap(static_cast<Owner*>(a)->*member_, static_cast<Owner*>(b)->*member_);
  }
  const TemplateRef* TemplateOf(const void* owner) const override {
    if constexpr (std::is_same_v<M, TemplateRef>)
      return &(static_cast<const Owner*>(owner)->*member_);
    else
      return nullptr;
  }

 private:
  M C::*member_;
};

// A property read and written through a getter and a setter.
template <class Owner, class M, class Getter, class Setter>
class PropertyField final : public FieldInfo {
 public:
  PropertyField(std::string name, Getter getter, Setter setter)
      : FieldInfo(std::move(name), ValueCodec<M>::kind, ElementKindOf<M>(), typeid(M)),
        getter_(getter),
        setter_(setter) {}
  bool Read(void* owner, const Json& value, ReadContext& ctx) const override {
    Owner* o = static_cast<Owner*>(owner);
    M current = (o->*getter_)();
    if (!ValueCodec<M>::Read(value, current, ctx)) return false;
    (o->*setter_)(current);
    return true;
  }
  Json Write(const void* owner, WriteContext& ctx) const override {
    return ValueCodec<M>::Write((static_cast<const Owner*>(owner)->*getter_)(), ctx);
  }
  void Copy(const void* from, void* to, CloneContext& ctx) const override {
    M value = (static_cast<const Owner*>(from)->*getter_)();
    M copied = value;
    ValueCodec<M>::Copy(value, copied, ctx);
    (static_cast<Owner*>(to)->*setter_)(copied);
  }
  void Swap(void* /*a*/, void* /*b*/) const override {}

 private:
  Getter getter_;
  Setter setter_;
};

// A base class's field seen through a derived type.
class BaseField final : public FieldInfo {
 public:
  using Cast = void* (*)(void*);
  BaseField(std::shared_ptr<const FieldInfo> inner, Cast toBase)
      : FieldInfo(inner->name(), inner->kind(), inner->elementKind(), inner->valueType()),
        inner_(std::move(inner)),
        toBase_(toBase) {}
  bool Read(void* owner, const Json& value, ReadContext& ctx) const override {
    return inner_->Read(toBase_(owner), value, ctx);
  }
  Json Write(const void* owner, WriteContext& ctx) const override {
    return inner_->Write(toBase_(const_cast<void*>(owner)), ctx);
  }
  void Copy(const void* from, void* to, CloneContext& ctx) const override {
    inner_->Copy(toBase_(const_cast<void*>(from)), toBase_(to), ctx);
  }
  void Swap(void* a, void* b) const override { inner_->Swap(toBase_(a), toBase_(b)); }
  const TemplateRef* TemplateOf(const void* owner) const override {
    return inner_->TemplateOf(toBase_(const_cast<void*>(owner)));
  }

 private:
  std::shared_ptr<const FieldInfo> inner_;
  Cast toBase_;
};

}  // namespace engine
