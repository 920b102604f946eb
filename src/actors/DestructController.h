#pragma once
#include "actors/PunchableFlags.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

// A prop that bursts into its pre-broken copy when punched. The intact prop
// only hides: its colliders and flags stay for the rest of the level.
class DestructController : public engine::Behaviour, public PunchableFlags {
 public:
  engine::TemplateRef FracturedPref;
  engine::Ref<engine::MeshRenderer> mesh;

  void OnPunch(engine::Transform* fromWho) override;
  void Disactive() override;

  void Start() override;
};
