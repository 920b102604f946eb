/*
 * Runs a fan from its start to its removal. Start takes the settings and a matching pair of bodies
 * from the game data, shows the animated one and subscribes to the game's events; OnFixedUpdate
 * then turns the fan and pushes it towards the VIP. OnPunch ends that: it stills the root, swaps
 * in the ragdoll, pushes its torso and starts the removal timer. The root stays through the swap,
 * since the timer and the remaining subscriptions belong to it. Level end stops the fan; restart
 * and level start destroy it.
 */
#include "actors/FanController.h"

#include "actors/FanAnimationController.h"
#include "actors/RagdollData.h"
#include "actors/RandomizeClothesController.h"
#include "coins/CoinSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/UpdateBehaviour.h"

using namespace engine;

// GameC, its AllGameData and UpdateBehaviour must exist by now, as they are used without a check.
void FanController::Start() {
  GameC& game = *GameC::Instance;
  const ::AllGameData& data = *game.AllGameData;
  force = data.FanForce;
  int variants = static_cast<int>(data.FanAnimVariants.size());
  if (variants > 0) {
    // One index serves both lists, so the ragdoll matches the running body. With 3 animated bodies
    // and 2 ragdolls, a pick of 2 logs the error and leaves RagdollVariant null.
    size_t i = static_cast<size_t>(Random::Range(0, variants));
    animVariant = &data.FanAnimVariants[i];
    if (i < data.FanRagdollVariants.size())
      RagdollVariant = &data.FanRagdollVariants[i];
    else
      Log::Error("AllGameData: FanRagdollVariants has no entry " + std::to_string(i) + " to match FanAnimVariants");
  }
  impulseOnPunch = data.FanImpulseOnPunch;
  if (LevelController* level = LevelController::Instance.Get()) VIP = level->VIP;
  DelayToDestry = data.TimeToDestroy;
  rb = GetComponent<Rigidbody>();
  ShowAnimVariant();
  // The ragdoll joins the running body before that goes at the frame's end.
  transform().ReserveChildren(transform().childCount() + 1);

  UpdateBehaviour::Instance->OnFixedUpdate.Subscribe(this, &FanController::OnFixedUpdate);
  game.OnLevelEnd.Subscribe(this, &FanController::OnLevelEnd);
  game.RemoveUpdates.Subscribe(this, &FanController::OnRemoveUpdates);
  game.OnRestart.Subscribe(this, &FanController::OnRestart);
  game.OnLevelStart.Subscribe(this, &FanController::OnLevelStart);
}

void FanController::OnDestroy() {
  Unsubscribe();
  if (GameC* game = GameC::Instance.Get()) {
    game->OnRestart.Unsubscribe(this, &FanController::OnRestart);
    game->OnLevelEnd.Unsubscribe(this, &FanController::OnLevelEnd);
    game->OnLevelStart.Unsubscribe(this, &FanController::OnLevelStart);
    game->RemoveUpdates.Unsubscribe(this, &FanController::OnRemoveUpdates);
  }
  if (GameObject* body = currentVaiant.Get()) Destroy(body);
}

namespace {
// A body not chosen (no variants in the game data) is an empty reference: nothing is made.
const TemplateRef& Chosen(const TemplateRef* variant) {
  static const TemplateRef none;
  return variant ? *variant : none;
}
}  // namespace

// A fan with one child of its own gets 3 places here. Start later asks for childCount + 1 when the
// running body already counts, which comes to the same 3.
void FanController::MakeRoom() {
  // The running body, then the ragdoll beside it for the rest of the punch's frame.
  transform().ReserveChildren(transform().childCount() + 2);
  // And the subscriptions of its Start.
  if (UpdateBehaviour* dispatcher = UpdateBehaviour::Instance.Get()) dispatcher->OnFixedUpdate.ReserveOneMore();
  if (GameC* game = GameC::Instance.Get()) {
    game->OnLevelEnd.ReserveOneMore();
    game->RemoveUpdates.ReserveOneMore();
    game->OnRestart.ReserveOneMore();
    game->OnLevelStart.ReserveOneMore();
  }
}

// Stops only the physics steps. The other four subscriptions are left alone, so a punched fan
// still hears level end, level start and restart.
void FanController::Unsubscribe() {
  if (UpdateBehaviour* dispatcher = UpdateBehaviour::Instance.Get())
    dispatcher->OnFixedUpdate.Unsubscribe(this, &FanController::OnFixedUpdate);
}

void FanController::ReplaceVariant(GameObject* body) {
  if (GameObject* old = currentVaiant.Get()) Destroy(old);
  currentVaiant = body;
  if (body) body->transform().SetParent(&transform(), true);
}

void FanController::ShowAnimVariant() {
  GameObject* body = Instantiate(Chosen(animVariant));
  // Half a unit below the root: with the root at y 1 the body stands at y 0.5. The ragdoll gets no
  // such offset.
  if (body) body->transform().setPosition(transform().position() - Vector3(0, 0.5f, 0));
  ReplaceVariant(body);
  auto* animation = body ? body->GetComponent<FanAnimationController>() : nullptr;
  if (!animation) return;
  // A waiting fan keeps its start collider until OnStartRun switches it off.
  if (IsStartRun) {
    if (Collider* start = StartMoveCollider.Get()) start->setEnabled(false);
    animation->Run();
  } else if (Rigidbody* root = rb.Get()) {
    root->setIsKinematic(false);
  }
}

void FanController::ShowRagdollVariant() {
  GameObject* body = Instantiate(Chosen(RagdollVariant));
  if (body) body->transform().setPosition(transform().position());
  // The ragdoll keeps the clothes the fan ran in.
  GameObject* shown = currentVaiant.Get();
  // Must be read before ReplaceVariant points currentVaiant at the ragdoll.
  auto* worn = shown ? shown->GetComponent<RandomizeClothesController>() : nullptr;
  if (auto* clothes = body ? body->GetComponent<RandomizeClothesController>() : nullptr; clothes && worn)
    clothes->SetRandom(worn->Current());
  ReplaceVariant(body);
}

void FanController::OnStartRun() {
  if (Rigidbody* body = rb.Get()) body->setIsKinematic(false);
  IsStartRun = true;
  if (Collider* start = StartMoveCollider.Get()) start->setEnabled(false);
  if (GameObject* body = currentVaiant.Get())
    if (auto* animation = body->GetComponent<FanAnimationController>()) animation->Run();
}

void FanController::OnFixedUpdate() {
  Transform* target = VIP.Get();
  if (!target) return;
  Vector3 here = transform().position();
  Vector3 there = target->position();
  Vector3 toVip = there - here;
  // Normalizing a zero vector would give NaN, so a fan right on the VIP gets no direction.
  Vector3 dir = glm::length(toVip) > 1e-6f ? glm::normalize(toVip) : Vector3(0);
  Vector3 flat(toVip.x, 0, toVip.z);
  if (glm::length(flat) > 1e-6f) {
    Quaternion facing = math::LookRotation(flat);
    if (Rigidbody* body = rb.Get(); body && !body->isKinematic())
      body->setRotation(facing);
    else
      transform().setRotation(facing);
  }
  if (!IsStartRun) return;
  // With the VIP at z 3, a fan at z 5 gets force, and one at z 3 or z 1 gets force + 1.5.
  float f = here.z > there.z ? force : force + CatchUpForce;
  // dir was normalized with its height, so a height gap weakens the push: an offset of (3, 4, 0)
  // gives 0.6 of f along x.
  if (Rigidbody* body = rb.Get()) body->AddForce(Vector3(dir.x * f, 0, dir.z * f), ForceMode::Force);
}

void FanController::OnPunch(Transform* fromWho) {
  Unsubscribe();
  if (auto* spawner = GetComponent<CoinSpawner>()) {
    spawner->OnSpawnCoins(false);
    if (LevelController* level = LevelController::Instance.Get()) level->OnPunch.Raise();
  }
  // Flying pieces look for the tag Fan, so they pass this one by from now on.
  gameObject().tag = "Untagged";
  if (Rigidbody* body = rb.Get()) {
    body->setIsKinematic(true);
    body->setFreezeRotation(true);
  }
  // The retired root would otherwise shove its own ragdoll out of the capsule it starts in.
  for (const auto& component : gameObject().Components())
    if (auto* shape = dynamic_cast<Collider*>(component.get());
        shape && !shape->IsDestroyPending() && !shape->isTrigger())
      shape->setEnabled(false);
  StartCoroutine(RemoveAfterDelay());
  ShowRagdollVariant();

  Rigidbody* torso = nullptr;
  if (GameObject* body = currentVaiant.Get())
    if (auto* ragdoll = body->GetComponent<RagdollData>(); ragdoll && ragdoll->Torso)
      torso = ragdoll->Torso->GetComponent<Rigidbody>();
  // Height counts here: a hitter at the origin and a fan at (0, 3, 4) give the direction (0, 0.6,
  // 0.8). Without a hitter the torso gets no push.
  if (torso && fromWho) {
    Vector3 away = transform().position() - fromWho->position();
    if (glm::length(away) > 1e-6f) torso->AddForce(glm::normalize(away) * impulseOnPunch, ForceMode::Impulse);
  } else if (!torso) {
    Log::Error(gameObject().name + ": the ragdoll " + Chosen(RagdollVariant).path +
               " has no RagdollData torso with a rigid body");
  }

  if (GameC::Instance && GameC::Instance->OnMutiply) return;
  CheckMultiply();
}

// For a fan at z 20 the sphere's centre travels to z 30. Four hits do nothing, five start the
// multiplier.
void FanController::CheckMultiply() {
  GameC* game = GameC::Instance.Get();
  if (!game || !game->AllGameData) return;
  // Into the physics world's list, whose room is made ahead, so that a punch's sweep takes no memory.
  const std::vector<RaycastHit>& hits =
      Physics::SphereCastAllShared(transform().position(), MultiplyRadius, math::Forward, MultiplyDistance,
                                   static_cast<uint32_t>(game->AllGameData->DestructableLayer.value));
  // The sweep reports each collider it meets once.
  if (static_cast<int>(hits.size()) >= MultiplyHits) game->StartMultiply();
}

Routine FanController::RemoveAfterDelay() {
  co_await WaitSeconds{DelayToDestry};
  Destroy(&gameObject());
}

// isWin is the player's result, so the fans are given the opposite.
void FanController::OnLevelEnd(bool isWin) {
  if (Rigidbody* body = rb.Get()) body->setIsKinematic(true);
  if (GameObject* body = currentVaiant.Get())
    if (auto* animation = body->GetComponent<FanAnimationController>()) animation->OnLevelEnd(!isWin);
  Unsubscribe();
}

// Stops the fan as if the level were won; an OnLevelEnd that comes later repeats the same steps.
void FanController::OnRemoveUpdates() { OnLevelEnd(true); }

void FanController::OnLevelStart(int) { Destroy(&gameObject()); }

void FanController::OnRestart() {
  Destroy(&gameObject());
  // Destruction waits for the frame's end, so this keeps a second restart in the same frame from
  // coming here again.
  if (GameC* game = GameC::Instance.Get()) game->OnRestart.Unsubscribe(this, &FanController::OnRestart);
}

void FanController::Disactive() { setEnabled(false); }
