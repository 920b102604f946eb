#include "levels/QAConsole.h"

#include <charconv>

#include "camera/CameraController.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "save/SaveLoadSystem.h"
#include "ui/MenuUI.h"

using namespace engine;

namespace {

// A decimal int as typed (surrounding blanks and a leading sign allowed); 0 when it is not one.
int ParseLevelNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  if (*first == '+') ++first;
  int value = 0;
  auto [stop, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && stop == last ? value : 0;
}

}  // namespace

void QAConsole::Awake() {
  loadLevelButton->onClick.Subscribe(this, &QAConsole::LoadLevel);
  showQAConsoleButton->onClick.Subscribe(this, &QAConsole::OpenConsole);
}

void QAConsole::OpenConsole() {
  isOpen = !isOpen;
  qaPanel->SetActive(isOpen);
  if (messageText) messageText->SetText("");
}

void QAConsole::LoadLevel() {
  // The typed number is the saved level number (0-based, as the save record
  // keeps it), so the level loaded here is the one a later restart reloads.
  int n = ParseLevelNumber(levelInputField->text());
  if (n < 0) {
    if (messageText) messageText->SetText("Level number must be 0 or more");
    Log::Warning("QA console: refused a negative level number", this);
    return;
  }
  qaPanel->SetActive(false);
  isOpen = false;
  StartCoroutine(UnloadLogic(n));
}

Routine QAConsole::UnloadLogic(int levelNumber) {
  // The old level goes completely before the new one arrives: a new level root
  // that found the old one still alive would remove itself.
  std::shared_ptr<SceneOperation> unload;
  if (SceneManager::sceneCount() > 1)
    if (Scene* level = SceneManager::GetSceneAt(1)) unload = SceneManager::UnloadSceneAsync(*level);
  SLS::Data().Game.Level.SetValue(levelNumber);
  if (unload) co_await unload;
  // The new level waits for the first touch, as after any level load: say so, from the start framing.
  if (MenuUI* menu = MenuUI::Instance.Get()) menu->ShowStartTutorial();
  if (CameraController* camera = CameraController::Instance.Get()) camera->SetStartCamera();
  LoadLogic(levelNumber);
}

void QAConsole::LoadLogic(int levelNumber) {
  SLS::Data().Game.Level.SetValue(levelNumber);
  int levels = SceneManager::sceneCountInBuildSettings() - 1;
  if (levels <= 0) return;
  SceneManager::LoadSceneAsync(levelNumber % levels + 1, LoadSceneMode::Additive);
}
