/*
 * Implements small display widgets that turn a number or the clock into sprites, fill amounts and
 * captions. They keep no progress of their own: callers pass in the new value and the widget
 * redraws from it.
 */
#include "ui/Widgets.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "save/SaveLoadSystem.h"
#include "toolkit/CoroutineTemplate.h"

using namespace engine;

namespace Quillon::UI {

void ProgressBar::Reset() { SetProgress(0.0f); }
void ProgressBar::InitInternal() { SetProgress(0.0f); }

// Takes a fraction: 0.25 fills a quarter of the bar and hands 25 to the caption format.
void ProgressBar::SetProgress(float progress) {
  bar->fillAmount = progress;
  text->SetText(FormatText(format, {progress * 100.0f}));
}

void ProgressBar::SetProgress(int current, int count) {
  bar->fillAmount = static_cast<float>(current) / static_cast<float>(count);
  text->SetText(FormatText(format, {current, count}));
}

// A count of 0 or less lights no star, and one beyond the row lights them all.
void StarsUI::SetCount(int count) {
  for (size_t i = 0; i < stars.size(); ++i)
    stars[i]->sprite = static_cast<int>(i) < count ? starIcon : starBackgroundIcon;
}

}  // namespace Quillon::UI

// Needs at least one stage, since at(0) throws on an empty list.
void StageProgress::Reset() {
  for (Stage& stage : stages) stage.Inactive();
  stages.at(0).InProgress();
}

void StageProgress::InitInternal() { Reset(); }

// With three stages, EndStage(1) marks index 0 done and index 1 in progress.
void StageProgress::EndStage(int stage) {
  stages.at(static_cast<size_t>(stage - 1)).Done();
  // The last stage has nothing after it to put in progress.
  if (static_cast<size_t>(stage) < stages.size()) stages[static_cast<size_t>(stage)].InProgress();
}

void LoadingScreen::Update() {
  // A scaled time of 5.2 floors to 5 and leaves 1 dot.
  int n = static_cast<int>(std::fmod(std::floor(Time::time() * dotsSpeed), 4.0));
  // fmod keeps the sign of its input, so a negative dotsSpeed can give -1, which becomes 3.
  if (n < 0) n += 4;
  loadingLabel->SetText(loadingText + std::string(static_cast<size_t>(n), '.'));
}

void StartForm::InitInternal() { levelPanel->gameObject().SetActive(true); }

void StartForm::ShowInternal() {
  levelText->SetText(std::to_string(SLS::Data().Game.Level.Value()));
  // The delayed callback holds its own Ref and tests it, in case the panel is gone by then.
  Ref<Transform> panel = levelPanel;
  CoroutineTemplate::WaitAndDoCoroutine(this, textShowTime, [panel] {
    if (panel) panel->gameObject().SetActive(false);
  });
}

void StageDemoForm::ShowInternal() { ProgressBar->Reset(); }

// Detaching shortens the child list, so the loop takes index 0 until none is left.
void Spliter::Update() {
  while (transform().childCount() > 0) transform().GetChild(0)->SetParent(nullptr);
}
