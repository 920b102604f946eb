/*
 * Keeps a row of hearts in step with the VIP's health: a level start sets how many are visible and
 * fills them, a hit recolours them and pops the lost one.
 */
#include "ui/HealthHearts.h"

#include "actors/ActorEvents.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameC.h"

using namespace engine;

void HealthHearts::Start() {
  GameC::Instance->OnLevelStart.Subscribe(this, &HealthHearts::OnLevelStart);
  ActorEvents::OnVipHit.Subscribe(this, &HealthHearts::OnVipHit);
  // Fills the row immediately instead of waiting for the next level event; the argument is
  // ignored.
  OnLevelStart(0);
}

void HealthHearts::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) game->OnLevelStart.Unsubscribe(this, &HealthHearts::OnLevelStart);
  ActorEvents::OnVipHit.Unsubscribe(this, &HealthHearts::OnVipHit);
}

void HealthHearts::OnLevelStart(int) {
  const ::AllGameData* data = GameC::Instance ? GameC::Instance->AllGameData.Get() : nullptr;
  int points = data ? data->VIPMaxHp : static_cast<int>(hearts.size());
  for (size_t i = 0; i < hearts.size(); ++i)
    if (Text* heart = hearts[i].Get()) heart->gameObject().SetActive(static_cast<int>(i) < points);
  // No heart has index -1, so nothing pops.
  Show(points, -1);
}

// The points left are also the index of the heart just lost: with 2 left, hearts 0 and 1 stay full
// and heart 2 pops.
void HealthHearts::OnVipHit(Vector3, int hpLeft) { Show(hpLeft, hpLeft); }

void HealthHearts::Show(int points, int lostAt) {
  for (size_t i = 0; i < hearts.size(); ++i) {
    Text* heart = hearts[i].Get();
    if (!heart) continue;
    int index = static_cast<int>(i);
    heart->color = index < points ? fullColor : lostColor;
    if (index == lostAt) {
      heart->transform().setLocalScale(Vector3(1.8f));
      Tweens::Scale(heart->transform(), Vector3(1), 0.3f);
    }
  }
}
