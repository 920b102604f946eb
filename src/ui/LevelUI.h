#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quillon::UI {

// The HUD's level label, and the restart button's handler.
class LevelUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> levelText;
  std::string levelFormat = "Level {0}";

  void Restart();
  void Awake() override;

 private:
  void Init();
  void SetLevel(int levelNumber);
};

}  // namespace Quillon::UI
