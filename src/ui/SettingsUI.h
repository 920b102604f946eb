#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

// The HUD's settings menu: the settings icon fades the sound and vibration
// toggles in over an underlay and out again; each toggle flips its saved
// setting and swaps its icon.
class SettingsUI : public engine::Behaviour {
 public:
  engine::Sprite soundOn;
  engine::Sprite soundOff;
  engine::Sprite vibrationOn;
  engine::Sprite vibrationOff;
  engine::Ref<engine::Button> soundButton;
  engine::Ref<engine::Button> vibrationButton;
  engine::Ref<engine::Image> underlayImage;
  engine::Ref<engine::Image> settings;
  engine::Ref<engine::Image> sound;
  engine::Ref<engine::Image> vibration;

  void Init();
  void OnClickOnSettings();
  void OnSoundClick();
  void OnVibrationClick();
  void ShowSettingsButton();
  void HideSettingsButton();

  void Start() override;

  bool SettingsOpened() const { return settingsOpened; }

 private:
  engine::Routine OpenClose(bool open);
  void SetAlphas(float alpha);
  bool settingsOpened = false;
};
