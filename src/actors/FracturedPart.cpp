/*
 * Gives a piece its push when punched and passes punches on to what it hits. The same delayed
 * shrink ends the piece after OnPunch and after Disactive.
 */
#include "actors/FracturedPart.h"

#include "actors/FanController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void FracturedPart::OnPunch(Transform* fromWho) {
  rb = GetComponent<Rigidbody>();
  if (rb && fromWho) {
    Vector3 away = transform().position() - fromWho->position();
    away.y = 0;
    // A hitter straight above or below gives no direction: the piece just drops.
    if (glm::length(away) > 1e-6f) rb->AddForce(glm::normalize(away) * PunchImpulse, ForceMode::Impulse);
  }
  StartCoroutine(ShrinkAndRemove());
}

void FracturedPart::Disactive() { StartCoroutine(ShrinkAndRemove()); }

Routine FracturedPart::ShrinkAndRemove() {
  // The piece is gone about 1.75 s after the punch: 1.5 s waiting, then 0.25 s shrinking.
  co_await WaitSeconds{1.5};
  GameObject* piece = &gameObject();
  Tweens::Scale(transform(), Vector3(0), 0.25f).SetEase(Ease::Linear).OnComplete([piece] { Destroy(piece); });
}

void FracturedPart::OnTriggerEnter(Collider& other) {
  rb = GetComponent<Rigidbody>();
  GameObject& target = other.gameObject();
  if (!target.CompareTag("Fan")) return;
  // A fan still waiting to run is left alone.
  if (auto* fan = target.GetComponent<FanController>(); fan && !fan->IsStartRun) return;
  IPunchable* punchable = FindPunchable(target);
  if (!punchable || punchable->IsUsedByPlayer()) return;
  // A speed of exactly 2 is still too slow.
  if (!rb || glm::length(rb->velocity()) <= PunchSpeed) return;
  // Set first, so another piece striking the same target turns back at the check above.
  punchable->SetIsUsedByPlayer(true);
  punchable->OnPunch(&transform());
}
