#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// A testing panel that jumps straight to a typed level number, beside the
// normal level cycle.
class QAConsole : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> showQAConsoleButton;
  engine::Ref<engine::GameObject> qaPanel;
  engine::Ref<engine::InputField> levelInputField;
  engine::Ref<engine::Button> loadLevelButton;
  // Where a refused input is explained; may be empty.
  engine::Ref<engine::Text> messageText;

  void Awake() override;

 private:
  void OpenConsole();
  void LoadLevel();
  engine::Routine UnloadLogic(int levelNumber);
  void LoadLogic(int levelNumber);
  bool isOpen = false;
};
