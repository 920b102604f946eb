#pragma once

namespace engine {

// What a reflected field holds; the validator and debug views show it.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Enum,
  LayerMask,
  ObjectRef,
  TransformRef,
  ComponentRef,
  TemplateRef,
  AssetRef,
  Record,
  List,
};

const char* ToString(FieldKind kind);

}  // namespace engine
