/*
 * Describes the game's components and records to the engine's type registry, pairing text names
 * with pointers to the members they stand for, then lists the UI methods that can be called by
 * name. It is one straight pass with no branches: the results live in the registry passed in and
 * in UiActions, and nothing is kept here. A type's entry has to follow its class, since a field
 * added in a header stays unknown to the registry until it is named in this function.
 */
#include "game/GameTypes.h"

#include "camera/CameraController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiActions.h"
#include "game/AllGameData.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/UpdateBehaviour.h"
#include "input/InputSystem.h"
#include "levels/CustomLevelsProvider.h"
#include "levels/LevelsController.h"
#include "levels/PrefabLevelsProvider.h"
#include "levels/QAConsole.h"
#include "levels/SceneLevelsProvider.h"
#include "save/SaveLoadSystem.h"
#include "ui/CanvasGroupUI.h"
#include "ui/HealthHearts.h"
#include "ui/HitFeedback.h"
#include "ui/LevelUI.h"
#include "ui/MenuUI.h"
#include "ui/Widgets.h"

using namespace engine;
using Quillon::UI::LevelUI;
using Quillon::UI::ProgressBar;
using Quillon::UI::StarsUI;

// A string and its member pointer are tied only by standing side by side: the compiler checks that
// the member exists, not that the string matches it. Renaming a member in C++ therefore needs just
// the pointer changed; changing the string too alters the name by which the registry knows the
// field.
void RegisterGameTypes(TypeRegistry& reg) {
  // Goes in through Record, not Component. The same name is used again just below for a field of
  // GameC, so one string stands for a type and the other for a member.
  reg.Record<AllGameData>("AllGameData")
      .Field("GuardSpeed", &AllGameData::GuardSpeed)
      .Field("RightLimit", &AllGameData::RightLimit)
      .Field("LeftLimit", &AllGameData::LeftLimit)
      .Field("UpLimit", &AllGameData::UpLimit)
      .Field("DownLimit", &AllGameData::DownLimit)
      .Field("RadiusAroundVIP", &AllGameData::RadiusAroundVIP)
      .Field("VipSpeed", &AllGameData::VipSpeed)
      .Field("VIPMaxHp", &AllGameData::VIPMaxHp)
      .Field("FanForce", &AllGameData::FanForce)
      .Field("FanImpulseOnPunch", &AllGameData::FanImpulseOnPunch)
      .Field("TimeToDestroy", &AllGameData::TimeToDestroy)
      .Field("FanImpulseJump", &AllGameData::FanImpulseJump)
      .Field("FanAnimVariants", &AllGameData::FanAnimVariants)
      .Field("FanRagdollVariants", &AllGameData::FanRagdollVariants)
      .Field("FanPref", &AllGameData::FanPref)
      .Field("DestructableLayer", &AllGameData::DestructableLayer)
      .Field("CoinPref", &AllGameData::CoinPref);

  reg.Component<GameC>("GameC").Field("AllGameData", &GameC::AllGameData).Field("Stick", &GameC::Stick);
  // Nothing to set: its two events gain their subscribers from code at run time.
  reg.Component<UpdateBehaviour>("UpdateBehaviour");
  reg.Component<SaveLoadSystem>("SaveLoadSystem").Field("saveDelay", &SaveLoadSystem::saveDelay);
  // OnPunch is left out because its subscribers join from code during play; these three are the
  // references that a level itself supplies.
  reg.Component<LevelController>("LevelController")
      .Field("Finish", &LevelController::Finish)
      .Field("Guard", &LevelController::Guard)
      .Field("VIP", &LevelController::VIP);
  // Has no field for its provider: Awake finds it with GetComponent on the same object, so the
  // source of levels is chosen by which provider component sits beside this one.
  reg.Component<LevelsController>("LevelsController");
  reg.Component<SceneLevelsProvider>("SceneLevelsProvider")
      .Field("activateNewScene", &SceneLevelsProvider::activateNewScene);
  // A template's position in the list is its level number, counted from 0, so reordering the list
  // renumbers the levels.
  reg.Component<PrefabLevelsProvider>("PrefabLevelsProvider").Field("levels", &PrefabLevelsProvider::levels);
  // Needs no fields, as it reports 0 levels and answers a request at once without loading
  // anything.
  reg.Component<CustomLevelsProvider>("CustomLevelsProvider");
  // Both buttons, the panel and the input field are used without a null check, so content must
  // fill them in; messageText alone is tested before use and may stay empty.
  reg.Component<QAConsole>("QAConsole")
      .Field("showQAConsoleButton", &QAConsole::showQAConsoleButton)
      .Field("qaPanel", &QAConsole::qaPanel)
      .Field("levelInputField", &QAConsole::levelInputField)
      .Field("loadLevelButton", &QAConsole::loadLevelButton)
      .Field("messageText", &QAConsole::messageText);
  // No camera field: Start takes whatever Camera::main() returns.
  reg.Component<InputSystem>("InputSystem");
  reg.Component<CameraController>("CameraController")
      .Field("VIPFollow", &CameraController::VIPFollow)
      .Field("StartCamera", &CameraController::StartCamera)
      .Field("ActionCamera", &CameraController::ActionCamera)
      .Field("startTarget", &CameraController::startTarget)
      .Field("finTarget", &CameraController::finTarget)
      .Field("finTargetOffset", &CameraController::finTargetOffset);

  reg.Component<HitFeedback>("HitFeedback")
      .Field("hitFlash", &HitFeedback::hitFlash)
      .Field("flashAlpha", &HitFeedback::flashAlpha)
      .Field("flashTime", &HitFeedback::flashTime)
      .Field("hitShake", &HitFeedback::hitShake)
      .Field("hitShakeTime", &HitFeedback::hitShakeTime)
      .Field("punchEffect", &HitFeedback::punchEffect)
      .Field("punchShake", &HitFeedback::punchShake)
      .Field("punchShakeTime", &HitFeedback::punchShakeTime);
  reg.Component<HealthHearts>("HealthHearts")
      .Field("hearts", &HealthHearts::hearts)
      .Field("fullColor", &HealthHearts::fullColor)
      .Field("lostColor", &HealthHearts::lostColor);
  reg.Component<MenuUI>("MenuUI")
      .Field("winUI", &MenuUI::winUI)
      .Field("loseUI", &MenuUI::loseUI)
      .Field("blackImage", &MenuUI::blackImage)
      .Field("restartButton", &MenuUI::restartButton)
      .Field("protectTheVip", &MenuUI::protectTheVip)
      .Field("onStartTutorial", &MenuUI::onStartTutorial)
      .Field("MultiplyTextNUM", &MenuUI::MultiplyTextNUM)
      .Field("MultiplyText", &MenuUI::MultiplyText);
  // Stands ahead of WinUI and LoseUI, which name it as their base; fadeTime is listed once here
  // and not repeated for them.
  reg.Component<CanvasGroupUI>("CanvasGroupUI").Field("fadeTime", &CanvasGroupUI::fadeTime);
  reg.Component<WinUI>("WinUI")
      .Base<CanvasGroupUI>()
      .Field("effects", &WinUI::effects)
      .Field("button", &WinUI::button)
      .Field("coinsPerLVL", &WinUI::coinsPerLVL);
  reg.Component<LoseUI>("LoseUI").Base<CanvasGroupUI>().Field("button", &LoseUI::button);
  // Lives in the Quillon::UI namespace, like ProgressBar and StarsUI, but all three are registered
  // under their short names.
  reg.Component<LevelUI>("LevelUI").Field("levelText", &LevelUI::levelText).Field("levelFormat", &LevelUI::levelFormat);
  reg.Component<ProgressBar>("ProgressBar")
      .Field("bar", &ProgressBar::bar)
      .Field("text", &ProgressBar::text)
      .Field("format", &ProgressBar::format);
  reg.Component<StarsUI>("StarsUI")
      .Field("stars", &StarsUI::stars)
      .Field("starIcon", &StarsUI::starIcon)
      .Field("starBackgroundIcon", &StarsUI::starBackgroundIcon);
  // Nested inside StageProgress in C++, yet registered as plain Stage, without the outer class's
  // name.
  reg.Record<StageProgress::Stage>("Stage")
      .Field("image", &StageProgress::Stage::image)
      .Field("inactiveSprite", &StageProgress::Stage::inactiveSprite)
      .Field("inProgressSprite", &StageProgress::Stage::inProgressSprite)
      .Field("doneSprite", &StageProgress::Stage::doneSprite);
  reg.Component<StageProgress>("StageProgress").Field("stages", &StageProgress::stages);
  reg.Component<LoadingScreen>("LoadingScreen")
      .Field("loadingLabel", &LoadingScreen::loadingLabel)
      .Field("loadingText", &LoadingScreen::loadingText)
      .Field("dotsSpeed", &LoadingScreen::dotsSpeed);
  reg.Component<StartForm>("StartForm")
      .Field("levelPanel", &StartForm::levelPanel)
      .Field("levelText", &StartForm::levelText)
      .Field("textShowTime", &StartForm::textShowTime);
  // ProgressBar is a field name here, separate from the component type registered under the same
  // string above.
  reg.Component<StageDemoForm>("StageDemoForm").Field("ProgressBar", &StageDemoForm::ProgressBar);
  reg.Component<Spliter>("Spliter")
      .Field("textColor", &Spliter::textColor)
      .Field("backgroundColor", &Spliter::backgroundColor)
      .Field("textAlignment", &Spliter::textAlignment)
      .Field("extend", &Spliter::extend);

  // Hide is added for two classes, so the class given as template argument is what tells the two
  // entries apart.
  UiActions::Add<WinUI>("Hide", &WinUI::Hide);
  UiActions::Add<LoseUI>("Hide", &LoseUI::Hide);
  UiActions::Add<LevelUI>("Restart", &LevelUI::Restart);
}
