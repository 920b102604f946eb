/*
 * Binds names to the interface's C++ types, members and handlers so that they can be found by
 * string. One call fills two places: the registry passed in receives the components, their fields
 * and one enum, while click handlers go to UiActions through static calls that take no registry.
 * Each name and its member pointer are separate arguments, and the compiler does not check that
 * they agree, so a rename has to be made in both.
 */
#include "ui/InterfaceTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "ui/SettingsUI.h"
#include "ui/TutorialController.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_Swipe.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"

using namespace engine;
using namespace Quillon::UI;

void RegisterInterfaceTypes(TypeRegistry& reg) {
  reg.Component<SettingsUI>("SettingsUI")
      .Field("soundOn", &SettingsUI::soundOn)
      .Field("soundOff", &SettingsUI::soundOff)
      .Field("vibrationOn", &SettingsUI::vibrationOn)
      .Field("vibrationOff", &SettingsUI::vibrationOff)
      .Field("soundButton", &SettingsUI::soundButton)
      .Field("vibrationButton", &SettingsUI::vibrationButton)
      .Field("underlayImage", &SettingsUI::underlayImage)
      .Field("settings", &SettingsUI::settings)
      .Field("sound", &SettingsUI::sound)
      .Field("vibration", &SettingsUI::vibration);
  // These handlers take no arguments and return nothing; the strings are the names under which
  // UiActions knows them.
  UiActions::Add<SettingsUI>("OnClickOnSettings", &SettingsUI::OnClickOnSettings);
  UiActions::Add<SettingsUI>("OnSoundClick", &SettingsUI::OnSoundClick);
  UiActions::Add<SettingsUI>("OnVibrationClick", &SettingsUI::OnVibrationClick);
  UiActions::Add<SettingsUI>("ShowSettingsButton", &SettingsUI::ShowSettingsButton);
  UiActions::Add<SettingsUI>("HideSettingsButton", &SettingsUI::HideSettingsButton);

  // The controller's current tutorial number and playing item are private run-time state and are
  // not registered.
  reg.Component<TutorialController>("TutorialController").Field("tutorialItems", &TutorialController::tutorialItems);
  reg.Component<Tutorial_HoldToMove>("Tutorial_HoldToMove")
      .Field("hand", &Tutorial_HoldToMove::hand)
      .Field("moveTime", &Tutorial_HoldToMove::moveTime)
      .Field("pressTime", &Tutorial_HoldToMove::pressTime)
      .Field("interval", &Tutorial_HoldToMove::interval);
  reg.Component<Tutorial_Swipe>("Tutorial_Swipe")
      .Field("hand", &Tutorial_Swipe::hand)
      .Field("moveTime", &Tutorial_Swipe::moveTime);
  reg.Component<Tutorial_TapToPlay>("Tutorial_TapToPlay")
      .Field("hand", &Tutorial_TapToPlay::hand)
      .Field("circle", &Tutorial_TapToPlay::circle)
      .Field("moveTime", &Tutorial_TapToPlay::moveTime)
      .Field("interval", &Tutorial_TapToPlay::interval);
  // This enum is the type of the timeType field registered just below.
  reg.Enum<Tutorial_TypeText::TimeType>("TimeType", {{"TimeForEachChar", Tutorial_TypeText::TimeType::TimeForEachChar},
                                                     {"FullTime", Tutorial_TypeText::TimeType::FullTime}});
  reg.Component<Tutorial_TypeText>("Tutorial_TypeText")
      .Field("text", &Tutorial_TypeText::text)
      .Field("time", &Tutorial_TypeText::time)
      .Field("timeType", &Tutorial_TypeText::timeType);
  // Registered once on the base class: Play is virtual, so a call through this pointer reaches the
  // override of the actual item.
  UiActions::Add<TutorialItem>("Play", &TutorialItem::Play);
}
