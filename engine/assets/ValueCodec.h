#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/Json.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/TemplateRef.h"
#include "engine/assets/ValueContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Reading, writing and cloning one value type. Readers leave `out` untouched
// and report through the context when the JSON does not fit.
namespace codec {
bool ReadBool(const Json& j, bool& out, ReadContext& ctx);
bool ReadInt(const Json& j, int& out, ReadContext& ctx);
bool ReadFloat(const Json& j, float& out, ReadContext& ctx);
bool ReadString(const Json& j, std::string& out, ReadContext& ctx);
bool ReadFloats(const Json& j, float* out, int count, ReadContext& ctx);
bool ReadQuaternion(const Json& j, Quaternion& out, ReadContext& ctx);
bool ReadColor(const Json& j, Color& out, ReadContext& ctx);
bool ReadLayerMask(const Json& j, int& out, ReadContext& ctx);
bool ReadEnum(const Json& j, std::type_index type, int64_t& out, ReadContext& ctx);
Json WriteEnum(std::type_index type, int64_t value, WriteContext& ctx);
Json WriteLayerMask(int mask);
bool ReadTemplate(const Json& j, TemplateRef& out, ReadContext& ctx);
// Data assets are named by path; the answer is the shared, loaded record.
std::shared_ptr<const void> ReadAsset(const Json& j, std::type_index type, std::string& path, ReadContext& ctx);
bool ReadRecord(const Json& j, void* record, std::type_index type, ReadContext& ctx);
Json WriteRecord(const void* record, std::type_index type, WriteContext& ctx);
void CopyRecord(const void* from, void* to, std::type_index type, CloneContext& ctx);
// Resolves a reference and reports when the target is missing or of the wrong kind.
std::optional<RefTarget> ReadRefTarget(const Json& j, ReadContext& ctx);
void ReportMissingComponent(const GameObject& object, const std::type_info& wanted, ReadContext& ctx);
Json WriteRef(const Object* target, WriteContext& ctx);
}  // namespace codec

// A record type that holds no reference to a scene object at any depth may say so with
// `static constexpr bool kPlainValue = true;`: it then copies by assignment, which reuses the
// target's buffers element by element, and waits whole in a spare owner (FieldInfo::Swap) while
// that owner's component is rebuilt. Every member of such a record must be reflected or plain data.
template <class T>
concept PlainValueRecord = requires {
  requires T::kPlainValue;
};

// The primary template covers plain records registered with TypeRegistry::Record.
template <class T, class = void>
struct ValueCodec {
  static_assert(std::is_class_v<T>, "this field type cannot be reflected");
  static_assert(!std::is_pointer_v<T>, "keep references to scene objects in Ref<T>");
  static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                "a reflected record must be default constructible and copyable");
  static constexpr FieldKind kind = FieldKind::Record;
  static bool Read(const Json& j, T& out, ReadContext& ctx) { return codec::ReadRecord(j, &out, typeid(T), ctx); }
  static Json Write(const T& v, WriteContext& ctx) { return codec::WriteRecord(&v, typeid(T), ctx); }
  static void Copy(const T& from, T& to, CloneContext& ctx) {
    if constexpr (PlainValueRecord<T>)
      to = from;
    else
      codec::CopyRecord(&from, &to, typeid(T), ctx);
  }
};

// Values that copy as they are.
template <class T>
struct PlainCopy {
  static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct ValueCodec<bool> : PlainCopy<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static bool Read(const Json& j, bool& out, ReadContext& ctx) { return codec::ReadBool(j, out, ctx); }
  static Json Write(bool v, WriteContext&) { return v; }
};

template <>
struct ValueCodec<int> : PlainCopy<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static bool Read(const Json& j, int& out, ReadContext& ctx) { return codec::ReadInt(j, out, ctx); }
  static Json Write(int v, WriteContext&) { return v; }
};

template <>
struct ValueCodec<float> : PlainCopy<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool Read(const Json& j, float& out, ReadContext& ctx) { return codec::ReadFloat(j, out, ctx); }
  static Json Write(float v, WriteContext&) { return v; }
};

template <>
struct ValueCodec<std::string> : PlainCopy<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool Read(const Json& j, std::string& out, ReadContext& ctx) { return codec::ReadString(j, out, ctx); }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <int N, FieldKind K, class V>
struct VectorCodec : PlainCopy<V> {
  static constexpr FieldKind kind = K;
  static bool Read(const Json& j, V& out, ReadContext& ctx) {
    float values[N];
    if (!codec::ReadFloats(j, values, N, ctx)) return false;
    for (int i = 0; i < N; ++i) out[i] = values[i];
    return true;
  }
  static Json Write(const V& v, WriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct ValueCodec<Vector2> : VectorCodec<2, FieldKind::Vector2, Vector2> {};
template <>
struct ValueCodec<Vector3> : VectorCodec<3, FieldKind::Vector3, Vector3> {};
template <>
struct ValueCodec<Vector4> : VectorCodec<4, FieldKind::Vector4, Vector4> {};

// Authored as Euler degrees [x, y, z] or as [x, y, z, w]; written as [x, y, z, w].
template <>
struct ValueCodec<Quaternion> : PlainCopy<Quaternion> {
  static constexpr FieldKind kind = FieldKind::Quaternion;
  static bool Read(const Json& j, Quaternion& out, ReadContext& ctx) { return codec::ReadQuaternion(j, out, ctx); }
  static Json Write(const Quaternion& q, WriteContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};

// Authored as [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct ValueCodec<Color> : PlainCopy<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static bool Read(const Json& j, Color& out, ReadContext& ctx) { return codec::ReadColor(j, out, ctx); }
  static Json Write(const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Enums are authored by the names given to TypeRegistry::Enum.
template <class E>
struct ValueCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static bool Read(const Json& j, E& out, ReadContext& ctx) {
    int64_t value;
    if (!codec::ReadEnum(j, typeid(E), value, ctx)) return false;
    out = static_cast<E>(value);
    return true;
  }
  static Json Write(E v, WriteContext& ctx) { return codec::WriteEnum(typeid(E), static_cast<int64_t>(v), ctx); }
};

template <>
struct ValueCodec<LayerMask> : PlainCopy<LayerMask> {
  static constexpr FieldKind kind = FieldKind::LayerMask;
  static bool Read(const Json& j, LayerMask& out, ReadContext& ctx) { return codec::ReadLayerMask(j, out.value, ctx); }
  static Json Write(const LayerMask& m, WriteContext&) { return codec::WriteLayerMask(m.value); }
};

template <>
struct ValueCodec<TemplateRef> : PlainCopy<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::TemplateRef;
  static bool Read(const Json& j, TemplateRef& out, ReadContext& ctx) { return codec::ReadTemplate(j, out, ctx); }
  static Json Write(const TemplateRef& t, WriteContext&) { return t.path.empty() ? Json(nullptr) : Json(t.path); }
};

template <class T>
struct ValueCodec<AssetRef<T>> : PlainCopy<AssetRef<T>> {
  static constexpr FieldKind kind = FieldKind::AssetRef;
  static bool Read(const Json& j, AssetRef<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return true;
    }
    std::string path;
    std::shared_ptr<const void> loaded = codec::ReadAsset(j, typeid(T), path, ctx);
    if (!loaded) return false;
    out = AssetRef<T>(std::move(path), std::static_pointer_cast<const T>(loaded));
    return true;
  }
  static Json Write(const AssetRef<T>& a, WriteContext&) { return a.path.empty() ? Json(nullptr) : Json(a.path); }
};

// References: {"ref": "<id>"} names an object or a component by its id in the
// file; "path" walks down children by name, "component" picks a component type.
template <class T>
struct ValueCodec<Ref<T>> {
  static constexpr FieldKind kind = std::is_same_v<T, GameObject>  ? FieldKind::ObjectRef
                                    : std::is_same_v<T, Transform> ? FieldKind::TransformRef
                                                                   : FieldKind::ComponentRef;
  static const Object* AsObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
      return p;
    else
      return dynamic_cast<const Object*>(p);
  }
  static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return true;
    }
    std::optional<RefTarget> target = codec::ReadRefTarget(j, ctx);
    if (!target) return false;
    T* found = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      found = target->object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      found = &target->object->transform();
    } else {
      found = target->component ? dynamic_cast<T*>(target->component) : target->object->GetComponent<T>();
      if (!found) {
        codec::ReportMissingComponent(*target->object, typeid(T), ctx);
        return false;
      }
    }
    out = Ref<T>(found);
    return true;
  }
  static Json Write(const Ref<T>& r, WriteContext& ctx) { return codec::WriteRef(AsObject(r.Get()), ctx); }
  static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) {
    T* p = from.Get();
    if (!p) {
      to = {};
      return;
    }
    if (Object* mapped = ctx.Find(AsObject(p)))
      if (T* inside = dynamic_cast<T*>(mapped)) {
        to = Ref<T>(inside);
        return;
      }
    to = from;
  }
};

template <class T>
struct ValueCodec<std::vector<T>> {
  using Element = ValueCodec<T>;
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = Element::kind;
  static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + std::string(j.type_name()));
      return false;
    }
    std::vector<T> values;
    values.reserve(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      PointerScope scope(ctx, i);
      T value{};
      ok = Element::Read(j[i], value, ctx) && ok;
      values.push_back(std::move(value));
    }
    if (ok) out = std::move(values);
    return ok;
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(Element::Write(e, ctx));
    return a;
  }
  // Each element is copied into a new one, in the list's own buffer when it is large enough.
  static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
    if (&from == &to) return;
    to.clear();
    to.resize(from.size());
    if constexpr (std::is_same_v<T, bool>)
      to = from;
    else
      for (size_t i = 0; i < from.size(); ++i) Element::Copy(from[i], to[i], ctx);
  }
};

template <class T>
constexpr FieldKind ElementKindOf() {
  if constexpr (requires { ValueCodec<T>::elementKind; })
    return ValueCodec<T>::elementKind;
  else
    return ValueCodec<T>::kind;
}

}  // namespace engine
