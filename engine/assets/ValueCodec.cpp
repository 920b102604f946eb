/*
 * Turns JSON into field values and back, and copies records field by field; the ValueCodec
 * templates in the header forward to these functions. A reader checks the JSON's shape, reports a
 * misfit through the context and returns false or an empty result. Single values are built in
 * locals and stored at the end, while ReadRecord fills its target as it goes. The context supplies
 * what depends on the load or save at hand: registered types, templates, assets and reference
 * targets.
 */
#include "engine/assets/ValueCodec.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/TypeName.h"

namespace engine::codec {

namespace {
// Ends a message with the JSON kind that was found, as in "expected a number, got string".
std::string Got(const Json& j) { return std::string(", got ") + j.type_name(); }

bool NumberToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The range is tested on the double, because narrowing a value that lies outside a float's range
  // is undefined.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

// Why a value is no float: another kind, or a number no float holds (1e308).
std::string NotAFloat(const Json& j) {
  if (j.is_number()) return fmt::format("{} is out of the range of a float (about ±3.4e38)", j.dump());
  return "expected a number" + Got(j);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string EnumNames(const EnumInfo& info) {
  std::string names;
  for (const auto& [n, v] : info.values()) names += (names.empty() ? "" : ", ") + n;
  return names;
}
}  // namespace

bool ReadBool(const Json& j, bool& out, ReadContext& ctx) {
  if (!j.is_boolean()) {
    ctx.Error("expected true or false" + Got(j));
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool ReadInt(const Json& j, int& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    // Each integer is compared in the signedness it is stored in. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                               : (j.get<int64_t>() > INT32_MAX || j.get<int64_t>() < INT32_MIN)) {
      ctx.Error("integer out of range");
      return false;
    }
    out = static_cast<int>(j.get<int64_t>());
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A whole number written as a float is accepted: 3.0 gives 3, while 3.5 is an error. The range
    // test must come before the cast, which is undefined for a double that no int holds.
    if (d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) {
      out = static_cast<int>(d);
      return true;
    }
    ctx.Error("expected an integer, got " + j.dump());
    return false;
  }
  ctx.Error("expected an integer" + Got(j));
  return false;
}

bool ReadFloat(const Json& j, float& out, ReadContext& ctx) {
  if (NumberToFloat(j, out)) return true;
  ctx.Error(NotAFloat(j));
  return false;
}

bool ReadString(const Json& j, std::string& out, ReadContext& ctx) {
  if (!j.is_string()) {
    ctx.Error("expected a string" + Got(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// Reads [x, y, ...] or {"x": ..., "y": ...} into `out`, which needs room for `count` floats.
// `count` may be at most 4, the size of the local buffers and of the axis names. The numbers are
// gathered locally first, so a bad third one leaves `out` as it was.
bool ReadFloats(const Json& j, float* out, int count, ReadContext& ctx) {
  static const char* axes[] = {"x", "y", "z", "w"};
  auto shape = [&] {
    std::string s = "[";
    for (int i = 0; i < count; ++i) s += std::string(i ? ", " : "") + axes[i];
    return s + "]";
  };
  if (j.is_array()) {
    if (j.size() != static_cast<size_t>(count)) {
      ctx.Error("expected " + shape() + " (" + std::to_string(count) + " numbers), got " + std::to_string(j.size()));
      return false;
    }
    float values[4];
    for (int i = 0; i < count; ++i)
      if (!NumberToFloat(j[static_cast<size_t>(i)], values[i])) {
        // The scope is opened before the error, so that the report is made under the index of the
        // bad element.
        PointerScope scope(ctx, static_cast<size_t>(i));
        ctx.Error(NotAFloat(j[static_cast<size_t>(i)]));
        return false;
      }
    std::copy(values, values + count, out);
    return true;
  }
  if (j.is_object()) {
    float values[4];
    for (int i = 0; i < count; ++i) {
      auto it = j.find(axes[i]);
      if (it == j.end() || !NumberToFloat(*it, values[i])) {
        ctx.Error(it == j.end() ? std::string("expected a number for '") + axes[i] + "'"
                                : fmt::format("'{}': {}", axes[i], NotAFloat(*it)));
        return false;
      }
    }
    // Missing axes were refused above; this refuses extra ones. With a count of 3, {"x": 1, "y":
    // 2, "z": 3, "w": 4} fails on "w".
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (int i = 0; i < count; ++i) known |= it.key() == axes[i];
      if (!known) {
        ctx.Error("unknown member '" + it.key() + "' in " + shape());
        return false;
      }
    }
    std::copy(values, values + count, out);
    return true;
  }
  ctx.Error("expected " + shape() + Got(j));
  return false;
}

// The number of elements picks the meaning: three are Euler degrees, four are a quaternion. An
// object is read as a quaternion, so one without "w" is an error and not a set of angles.
bool ReadQuaternion(const Json& j, Quaternion& out, ReadContext& ctx) {
  if (j.is_array() && j.size() == 3) {
    float e[3];
    if (!ReadFloats(j, e, 3, ctx)) return false;
    out = math::Euler(e[0], e[1], e[2]);
    return true;
  }
  if (!(j.is_array() && j.size() == 4) && !j.is_object()) {
    ctx.Error("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]" + Got(j));
    return false;
  }
  float q[4];
  if (!ReadFloats(j, q, 4, ctx)) return false;
  double length = std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
  // A length near zero gives no direction to normalise. The comparison is negated so that a NaN
  // length would be refused too.
  if (!(length > 1e-6) || !std::isfinite(length)) {
    ctx.Error("a rotation quaternion cannot be zero");
    return false;
  }
  // The constructor takes w first, whereas the JSON order is x, y, z, w. The input need not have
  // unit length: [0, 0, 0, 2] becomes the identity.
  out = glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
  return true;
}

bool ReadColor(const Json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        float channels[4] = {0, 0, 0, 1};
        bool ok = true;
        // Seven characters give 3 channels and nine give 4; with three, alpha keeps its 1.
        // "#FF8000" becomes 255/255 = 1, 128/255 = about 0.502, and 0.
        size_t count = (s.size() - 1) / 2;
        for (size_t c = 0; c < count; ++c) {
          int hi = HexDigit(s[1 + 2 * c]), lo = HexDigit(s[2 + 2 * c]);
          if (hi < 0 || lo < 0)
            ok = false;
          else
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
          out = {channels[0], channels[1], channels[2], channels[3]};
          return true;
        }
      }
    }
    ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Three numbers leave the preset alpha of 1 in place. The channels are taken as given, without
    // a clamp to 0..1.
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, c, static_cast<int>(j.size()), ctx)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  ctx.Error("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"" + Got(j));
  return false;
}

// A bare number is the whole mask, but a number inside a list is a layer index: 5 sets bits 0 and
// 2, while [5] sets bit 5, a mask of 32. Layers in a list are combined with OR, so duplicates
// change nothing and an empty list gives 0.
bool ReadLayerMask(const Json& j, int& out, ReadContext& ctx) {
  auto layerBit = [&](const Json& name, int& mask) {
    if (name.is_number_integer()) {
      int64_t layer = name.get<int64_t>();
      if (layer < 0 || layer > 31) {
        ctx.Error("a layer is a number from 0 to 31");
        return false;
      }
      // The shift is done on an unsigned 1 so that layer 31 reaches the top bit without signed
      // overflow.
      mask |= static_cast<int>(1u << layer);
      return true;
    }
    if (!name.is_string()) {
      ctx.Error("expected a layer name" + Got(name));
      return false;
    }
    int layer = LayerMask::NameToLayer(name.get<std::string>());
    if (layer < 0) {
      ctx.Error("unknown layer '" + name.get<std::string>() + "'");
      return false;
    }
    mask |= static_cast<int>(1u << layer);
    return true;
  };
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > UINT32_MAX) {
      ctx.Error("layer mask out of range");
      return false;
    }
    // Signed and unsigned spellings of the same bits are both welcome: -1 and 4294967295 each
    // select all 32 layers.
    out = static_cast<int>(static_cast<uint32_t>(v));
    return true;
  }
  int mask = 0;
  if (j.is_string()) {
    if (!layerBit(j, mask)) return false;
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      PointerScope scope(ctx, i);
      if (!layerBit(j[i], mask)) return false;
    }
  } else {
    ctx.Error("expected a list of layer names or a mask number" + Got(j));
    return false;
  }
  out = mask;
  return true;
}

// Lists the names of the set layers from the lowest bit up; a mask of 0 gives an empty list. When
// the number is written instead, layer 31 makes it negative, which ReadLayerMask takes back.
Json WriteLayerMask(int mask) {
  Json names = Json::array();
  for (int layer = 0; layer < 32; ++layer) {
    if (!(static_cast<uint32_t>(mask) >> layer & 1)) continue;
    std::string name = LayerMask::LayerToName(layer);
    if (name.empty()) return mask;  // an unnamed layer: only the number says it all
    names.push_back(name);
  }
  return names;
}

// Takes registered names only, matched exactly and with regard to case. A misfit lists the names
// that would do.
bool ReadEnum(const Json& j, std::type_index type, int64_t& out, ReadContext& ctx) {
  const EnumInfo* info = ctx.FindEnum(type);
  if (!info) {
    ctx.Error("enum type " + DemangledName(type.name()) + " is not registered");
    return false;
  }
  if (!j.is_string()) {
    ctx.Error("expected one of " + EnumNames(*info) + Got(j));
    return false;
  }
  const int64_t* value = info->ValueOf(j.get<std::string>());
  if (!value) {
    ctx.Error("'" + j.get<std::string>() + "' is not a " + info->name() + " (one of " + EnumNames(*info) + ")");
    return false;
  }
  out = *value;
  return true;
}

Json WriteEnum(std::type_index type, int64_t value, WriteContext& ctx) {
  const EnumInfo* info = ctx.FindEnum(type);
  // An unregistered enum, or a value without a name, is written as its plain number.
  const std::string* name = info ? info->NameOf(value) : nullptr;
  return name ? Json(*name) : Json(value);
}

// Null clears the reference and counts as success. When LoadTemplate gives no prototype, the read
// fails without a further message from here.
bool ReadTemplate(const Json& j, TemplateRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) {
    ctx.Error("expected the path of a template file" + Got(j));
    return false;
  }
  std::string path = j.get<std::string>();
  GameObject* prototype = ctx.LoadTemplate(path);
  if (!prototype) return false;
  out = TemplateRef(std::move(path), prototype);
  return true;
}

// A null result means failure, so callers deal with a JSON null themselves, as the AssetRef codec
// does. `path` is set before loading starts and may therefore be filled even when the result is
// null.
std::shared_ptr<const void> ReadAsset(const Json& j, std::type_index type, std::string& path, ReadContext& ctx) {
  if (!j.is_string()) {
    ctx.Error("expected the path of a data asset file" + Got(j));
    return nullptr;
  }
  const TypeInfo* info = ctx.FindRecord(type);
  if (!info) {
    ctx.Error("data asset type " + DemangledName(type.name()) + " is not registered");
    return nullptr;
  }
  path = j.get<std::string>();
  return ctx.LoadAsset(path, *info);
}

// Walks the keys of the JSON, not the registered fields, so a field the JSON leaves out keeps the
// value the record already has. After a failure the record may be partly filled.
bool ReadRecord(const Json& j, void* record, std::type_index type, ReadContext& ctx) {
  const TypeInfo* info = ctx.FindRecord(type);
  if (!info) {
    ctx.Error("record type " + DemangledName(type.name()) + " is not registered");
    return false;
  }
  if (!j.is_object()) {
    ctx.Error("expected the fields of " + info->name() + Got(j));
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    PointerScope scope(ctx, it.key());
    const FieldInfo* field = info->FindField(it.key());
    if (!field) {
      ctx.Error("unknown field '" + it.key() + "' of " + info->name());
      ok = false;
      continue;
    }
    // Read stands to the left of && so that it runs even after an earlier field failed; one pass
    // then reports the errors of all fields.
    ok = field->Read(record, it.value(), ctx) && ok;
  }
  return ok;
}

Json WriteRecord(const void* record, std::type_index type, WriteContext& ctx) {
  const TypeInfo* info = ctx.FindRecord(type);
  if (!info) return nullptr;
  Json fields = Json::object();
  for (const auto& f : info->fields()) fields[f->name()] = f->Write(record, ctx);
  return fields;
}

// Copies registered fields only, and nothing at all for an unregistered type. The context goes
// along so that references to cloned objects can be pointed at their copies.
void CopyRecord(const void* from, void* to, std::type_index type, CloneContext& ctx) {
  if (const TypeInfo* info = ctx.FindRecord(type))
    for (const auto& f : info->fields()) f->Copy(from, to, ctx);
}

// Checks the form only: "ref" must be present, "path" and "component" are optional, and each must
// be a string. Null is no reference here; the Ref codec handles it before calling.
std::optional<RefTarget> ReadRefTarget(const Json& j, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("ref")) {
    ctx.Error("expected a reference {\"ref\": \"<id>\"} or null" + Got(j));
    return std::nullopt;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key != "ref" && key != "path" && key != "component") {
      ctx.Error("unknown member '" + key + "' in a reference");
      return std::nullopt;
    }
    if (!it.value().is_string()) {
      PointerScope scope(ctx, key);
      ctx.Error("expected a string" + Got(it.value()));
      return std::nullopt;
    }
  }
  return ctx.ResolveRef(j);
}

void ReportMissingComponent(const GameObject& object, const std::type_info& wanted, ReadContext& ctx) {
  ctx.Error("object '" + object.name + "' has no component of type " + DemangledName(wanted.name()));
}

// A component is described together with the object that owns it, a GameObject by itself. A null
// target, or an Object of neither kind, is written as null.
Json WriteRef(const Object* target, WriteContext& ctx) {
  if (!target) return nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(target)) return ctx.DescribeRef(go, nullptr);
  if (auto* c = dynamic_cast<const Component*>(target)) return ctx.DescribeRef(&c->gameObject(), c);
  return nullptr;
}

}  // namespace engine::codec
