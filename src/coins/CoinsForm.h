#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// The HUD's coin counter: always shows the saved coin total.
class CoinsForm : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> coinsCount;

  void Start() override;
  void Init();
  void SetConsCount(int count);
};
