#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Quillon::UI {

// A filled bar with a caption.
class ProgressBar : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::Text> text;
  std::string format = "{0} %";

  void Reset();
  void SetProgress(float progress);
  void SetProgress(int current, int count);

 protected:
  void InitInternal();
};

// A row of stars, the first `count` lit.
class StarsUI : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Image>> stars;
  engine::Sprite starIcon;
  engine::Sprite starBackgroundIcon;

  void SetCount(int count);
};

}  // namespace Quillon::UI

// A row of stage markers: inactive, in progress, done.
class StageProgress : public engine::Behaviour {
 public:
  struct Stage {
    engine::Ref<engine::Image> image;
    engine::Sprite inactiveSprite;
    engine::Sprite inProgressSprite;
    engine::Sprite doneSprite;
    void Inactive() { image->sprite = inactiveSprite; }
    void InProgress() { image->sprite = inProgressSprite; }
    void Done() { image->sprite = doneSprite; }
  };
  std::vector<Stage> stages;

  void Reset();
  // `stage` counts from 1; the last stage has no following one to put in progress.
  void EndStage(int stage);

 protected:
  void InitInternal();
};

// "Loading" followed by 0 to 3 dots, cycling with scaled time.
class LoadingScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> loadingLabel;
  std::string loadingText = "Loading";
  float dotsSpeed = 1;

  void Update() override;
};

// Shows the saved level number on a panel for a while.
class StartForm : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> levelPanel;
  engine::Ref<engine::Text> levelText;
  float textShowTime = 0;

 protected:
  void InitInternal();
  void ShowInternal();
};

class StageDemoForm : public engine::Behaviour {
 public:
  engine::Ref<Quillon::UI::ProgressBar> ProgressBar;

 protected:
  void ShowInternal();
};

// A hierarchy separator: its children become top-level objects.
class Spliter : public engine::Behaviour {
 public:
  engine::Color textColor{1, 1, 1, 1};
  engine::Color backgroundColor{0, 0, 0, 1};
  engine::TextAnchor textAlignment = engine::TextAnchor::MiddleCenter;
  bool extend = false;

  engine::Color TextColor() const { return textColor; }
  engine::Color BackgroundColor() const { return backgroundColor; }
  engine::TextAnchor TextAlignment() const { return textAlignment; }
  bool Extend() const { return extend; }

  void Update() override;
};
