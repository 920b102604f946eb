/*
 * Gives each FieldKind a short readable text; the scene reference kinds are spelled like their C++
 * types, such as "Ref<Transform>" for TransformRef.
 */
#include "engine/assets/FieldKind.h"

namespace engine {

const char* ToString(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Vector4: return "Vector4";
    case FieldKind::Quaternion: return "Quaternion";
    case FieldKind::Color: return "Color";
    case FieldKind::Enum: return "enum";
    case FieldKind::LayerMask: return "LayerMask";
    case FieldKind::ObjectRef: return "Ref<GameObject>";
    case FieldKind::TransformRef: return "Ref<Transform>";
    case FieldKind::ComponentRef: return "Ref<Component>";
    case FieldKind::TemplateRef: return "TemplateRef";
    case FieldKind::AssetRef: return "AssetRef";
    case FieldKind::Record: return "record";
    case FieldKind::List: return "list";
  }
  // Reached only by a value that is no enumerator, such as one made by a cast; the switch has no
  // default, so compilers can warn about a missing case.
  return "?";
}

}  // namespace engine
