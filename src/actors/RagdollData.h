#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Marks the root of a ragdoll body: its head, and the torso whose rigid body
// takes the punch.
class RagdollData : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Head;
  engine::Ref<engine::GameObject> Torso;
};
