#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Everything that can be knocked away: fans, destructible props and their pieces.
class IPunchable {
 public:
  virtual ~IPunchable() = default;
  // Already hit by the guard or by a flying piece; set by whoever delivers the hit, before OnPunch.
  virtual bool IsUsedByPlayer() const = 0;
  virtual void SetIsUsedByPlayer(bool value) = 0;
  // Already counted as a hit on the VIP.
  virtual bool IsUsedByVIP() const = 0;
  virtual void SetIsUsedByVIP(bool value) = 0;
  // Be knocked away; the hitter's position gives the direction.
  virtual void OnPunch(engine::Transform* fromWho) = 0;
  // Retire without a hit.
  virtual void Disactive() = 0;
};

// The punchable on the object or its nearest ancestor that has one; null when none.
inline IPunchable* FindPunchable(engine::GameObject& object) {
  for (engine::Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().Components())
      if (auto* p = dynamic_cast<IPunchable*>(c.get()); p && !c->IsDestroyPending()) return p;
  return nullptr;
}
