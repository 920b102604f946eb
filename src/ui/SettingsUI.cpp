/*
 * Drives the settings menu from the saved settings. Start passes the vibration setting to Haptics
 * and picks the icons; clicks on the toggles write the setting first and then redraw the icon from
 * the stored value. Opening and closing share one coroutine, OpenClose, which fades the graphics
 * through SetAlphas.
 */
#include "ui/SettingsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Haptics.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

void SettingsUI::Start() {
  // A player who turned vibration off must not feel a pulse after a restart.
  Haptics::setEnabled(SLS::Data().Settings.VibrationEnabled.Value());
  Init();
}

void SettingsUI::Init() {
  sound->sprite = SLS::Data().Settings.SoundEnabled.Value() ? soundOn : soundOff;
  vibration->sprite = SLS::Data().Settings.VibrationEnabled.Value() ? vibrationOn : vibrationOff;
}

void SettingsUI::OnClickOnSettings() {
  settingsOpened = !settingsOpened;
  // A running fade is stopped first, or two routines would write opposite alphas to the same
  // graphics.
  StopAllCoroutines();
  StartCoroutine(OpenClose(settingsOpened));
}

void SettingsUI::HideSettingsButton() {
  settings->gameObject().SetActive(false);
  StopAllCoroutines();
  StartCoroutine(OpenClose(false));
}

void SettingsUI::ShowSettingsButton() { settings->gameObject().SetActive(true); }

// Activates the vibration button before fading in and deactivates it only after fading out, so it
// is present for the whole animation. At t = 0.05 the alpha is 0.25 when opening and 0.75 when
// closing.
Routine SettingsUI::OpenClose(bool open) {
  const float duration = 0.2f;
  float t = 0;
  if (open) vibrationButton->gameObject().SetActive(true);
  while (t < duration) {
    t += Time::deltaTime();
    // Not clamped: the last animated frame may overshoot; the end sets it exactly.
    SetAlphas(open ? t / duration : 1 - t / duration);
    co_await NextFrame{};
  }
  SetAlphas(open ? 1.0f : 0.0f);
  if (!open) vibrationButton->gameObject().SetActive(false);
}

// The settings icon is not in this list, so it keeps its own alpha while the menu fades.
void SettingsUI::SetAlphas(float alpha) {
  for (Graphic* g :
       {static_cast<Graphic*>(sound.Get()), static_cast<Graphic*>(vibration.Get()),
        static_cast<Graphic*>(soundButton->GetComponent<Image>()),
        static_cast<Graphic*>(vibrationButton->GetComponent<Image>()), static_cast<Graphic*>(underlayImage.Get())})
    g->color.a = alpha;
}

void SettingsUI::OnSoundClick() {
  StoredValue<bool>& enabled = SLS::Data().Settings.SoundEnabled;
  enabled.SetValue(!enabled.Value());
  sound->sprite = enabled.Value() ? soundOn : soundOff;
}

void SettingsUI::OnVibrationClick() {
  StoredValue<bool>& enabled = SLS::Data().Settings.VibrationEnabled;
  enabled.SetValue(!enabled.Value());
  vibration->sprite = enabled.Value() ? vibrationOn : vibrationOff;
  // Haptics keeps its own switch, so it must be told as well as the saved setting.
  Haptics::setEnabled(enabled.Value());
}
