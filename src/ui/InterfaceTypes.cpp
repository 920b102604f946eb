#include "ui/InterfaceTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "ui/SettingsUI.h"

using namespace engine;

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
  UiActions::Add<SettingsUI>("OnClickOnSettings", &SettingsUI::OnClickOnSettings);
  UiActions::Add<SettingsUI>("OnSoundClick", &SettingsUI::OnSoundClick);
  UiActions::Add<SettingsUI>("OnVibrationClick", &SettingsUI::OnVibrationClick);
  UiActions::Add<SettingsUI>("ShowSettingsButton", &SettingsUI::ShowSettingsButton);
  UiActions::Add<SettingsUI>("HideSettingsButton", &SettingsUI::HideSettingsButton);
}
