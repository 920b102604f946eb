#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/DestructController.h"
#include "actors/FanController.h"
#include "engine/core/Engine.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "levels/LevelsController.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

using namespace engine;

namespace {

// What the player has learnt about the guard: its pace with the stick fully
// over, how quickly it should close a gap, and how far it reaches out for a fan.
constexpr float kGuardPace = 9;
constexpr float kCloseRate = 8;   // 1/s: a gap of 1 m asks for 8 m/s
constexpr float kRunning = 0.6f;  // m/s: slower fans are taken for standing
constexpr float kSeeThreats = 16;
constexpr float kStandBy = 2.2f;        // from the VIP, towards a fan about to wake
constexpr float kPropDanger = 8;        // m from the VIP
constexpr float kBlockAt = 1.9f;        // m from the VIP, between it and a fan
constexpr float kPropClearance = 1.6f;  // m between the guard and such a prop
constexpr float kPanelWait = 1.0f;      // s of looking at the panel before its button

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

AutoPlayer* AutoPlayer::Create(World& world) {
  (void)world;
  GameObject* go = GameObject::Create("Auto player");
  DontDestroyOnLoad(go);
  return go->AddComponent<AutoPlayer>();
}

void AutoPlayer::Start() {
  GameC::Instance->OnLevelEnd.Subscribe(this, &AutoPlayer::LevelEnd);
  GameC::Instance->RemoveUpdates.Subscribe(this, &AutoPlayer::Finished);
  GameC::Instance->OnGameStart.Subscribe(this, &AutoPlayer::GameStart);
  LevelsController::Instance->OnLevelLoaded.Subscribe(this, &AutoPlayer::Loaded);
}

void AutoPlayer::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) {
    game->OnLevelEnd.Unsubscribe(this, &AutoPlayer::LevelEnd);
    game->RemoveUpdates.Unsubscribe(this, &AutoPlayer::Finished);
    game->OnGameStart.Unsubscribe(this, &AutoPlayer::GameStart);
  }
  if (LevelsController* levels = LevelsController::Instance.Get())
    levels->OnLevelLoaded.Unsubscribe(this, &AutoPlayer::Loaded);
}

void AutoPlayer::GameStart() { started_ = true; }

void AutoPlayer::Loaded() {
  phase_ = Phase::Playing;
  started_ = false;
  heldFor_ = 0;
  haveVip_ = false;
  fans_.clear();
  chased_ = nullptr;
}

void AutoPlayer::Finished() {
  phase_ = Phase::Ended;
  Release();
}

void AutoPlayer::LevelEnd(bool) {
  phase_ = Phase::Ended;
  Release();
  buttonFrames_ = 0;
  panelTime_ = 0;
}

void AutoPlayer::Update() {
  if (phase_ == Phase::Playing) Steer();
  if (phase_ == Phase::Ended) PressPanelButton();
}

void AutoPlayer::Steer() {
  LevelController* level = LevelController::Instance.Get();
  if (!level || !level->VIP || !level->Guard) return Release();
  Vector3 vip = level->VIP->position();
  Vector3 guard = level->Guard->position();
  float dt = Time::deltaTime();
  // A touch that landed on a panel still fading out did not start the level: lift and touch again.
  heldFor_ = pressed_ ? heldFor_ + dt : 0;
  if (!started_ && heldFor_ > 0.25f) return Release();
  if (haveVip_ && dt > 0) vipVelocity_ = (vip - lastVip_) / dt;
  lastVip_ = vip;
  haveVip_ = true;

  // Fans still on their feet and not yet knocked away; each one's motion since the last frame.
  std::vector<Seen> now;
  for (GameObject* o : World::Current().objects()) {
    if (!o || !o->activeInHierarchy() || !o->CompareTag("Fan") || !o->GetComponent<FanController>()) continue;
    Seen s{o, o->transform().position(), {}, false};
    for (const Seen& before : fans_)
      if (before.object == o) {
        if (dt > 0) s.velocity = (s.position - before.position) / dt;
        s.running = before.running;
      }
    if (glm::length(Flat(s.velocity)) > kRunning) s.running = true;
    now.push_back(s);
  }
  fans_ = std::move(now);
  // Props near the VIP are left standing: their pieces fly every way and hurt it.
  props_.clear();
  for (GameObject* o : World::Current().objects())
    if (o && o->activeInHierarchy() && o->CompareTag("Fan") && o->GetComponent<DestructController>())
      if (auto* mesh = o->GetComponent<MeshRenderer>(); mesh && mesh->enabled())
        if (glm::length(Flat(o->transform().position() - vip)) < kPropDanger)
          props_.push_back(o->transform().position());
  Vector3 target = AroundProps(Target(vip, guard), guard);
  Hold(StickFor(target, guard));
}

Vector3 AutoPlayer::Target(const Vector3& vip, const Vector3& guard) {
  // The running fan that would reach the VIP first; the one already chased a little preferred.
  const Seen* threat = nullptr;
  float soonest = std::numeric_limits<float>::max();
  for (const Seen& f : fans_) {
    if (!f.running) continue;
    Vector3 toVip = Flat(vip - f.position);
    float distance = glm::length(toVip);
    if (distance > kSeeThreats || distance < 1e-3f) continue;
    float closing = glm::dot(Flat(f.velocity), toVip / distance);
    float eta = distance / std::max(closing, 1.0f);
    if (f.object == chased_) eta *= 0.8f;
    if (eta < soonest) {
      soonest = eta;
      threat = &f;
    }
  }
  if (threat) {
    chased_ = threat->object;
    float lead = std::min(glm::length(Flat(threat->position - guard)) / kGuardPace, 0.35f);
    Vector3 chase = threat->position + Flat(threat->velocity) * lead;
    // A fan among props is met nearer the VIP, where the props stay whole.
    for (const Vector3& prop : props_)
      if (glm::length(Flat(chase - prop)) < kPropClearance + 0.4f) {
        Vector3 towards = Flat(threat->position - vip);
        if (glm::length(towards) > 1e-3f) return vip + glm::normalize(towards) * kBlockAt;
      }
    return chase;
  }
  chased_ = nullptr;
  // No one running: stand between the VIP and the nearest fan it is about to wake.
  const Seen* next = nullptr;
  float nearest = 7;
  for (const Seen& f : fans_) {
    float ahead = f.position.z - vip.z;
    if (ahead < -0.5f || ahead > nearest) continue;
    nearest = ahead;
    next = &f;
  }
  if (next) {
    Vector3 towards = Flat(next->position - vip);
    if (glm::length(towards) > 1e-3f) return vip + glm::normalize(towards) * kStandBy;
  }
  return vip + Vector3(0, 0, kStandBy);
}

Vector3 AutoPlayer::AroundProps(Vector3 target, const Vector3& guard) const {
  for (const Vector3& prop : props_) {
    // A target at a prop moves off it; a guard about to run into one sidesteps.
    Vector3 away = Flat(target - prop);
    float d = glm::length(away);
    if (d < kPropClearance) target = prop + (d > 1e-3f ? away / d : Vector3(0, 0, -1)) * kPropClearance;
    Vector3 fromProp = Flat(guard - prop);
    float g = glm::length(fromProp);
    if (g < kPropClearance && g > 1e-3f) target += fromProp / g * (kPropClearance - g) * 2.0f;
  }
  return target;
}

Vector2 AutoPlayer::StickFor(const Vector3& target, const Vector3& guard) const {
  Vector3 gap = Flat(target - guard);
  float vipPace = std::max(vipVelocity_.z, 0.0f);
  float vx = gap.x * kCloseRate;
  float vz = vipPace + gap.z * kCloseRate;
  // Pushing forward adds the VIP's pace to the guard's own; pulling back does not.
  Vector2 stick{vx / kGuardPace, vz > 0 ? vz / (kGuardPace + vipPace) : vz / kGuardPace};
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  // Inside the stick's dead band the guard keeps the VIP's pace by itself.
  if (std::fabs(stick.x) <= 0.1f && std::fabs(stick.y) <= 0.1f) return {0, 0};
  return stick;
}

float AutoPlayer::StickRadius() const {
  Joystick* stick = GameC::Instance ? GameC::Instance->Stick.Get() : nullptr;
  if (stick && stick->background)
    if (float r = stick->background->screenRect().width * 0.5f; r > 1) return r;
  return 100;
}

void AutoPlayer::Hold(Vector2 deflection) {
  Vector2 finger;
  if (!pressed_) {
    pressAt_ = {Screen::width() * anchor.x, Screen::height() * anchor.y};
    World::Current().QueueInput({InputEvent::Kind::PointerDown, 0, pressAt_, Key::Unknown, {}});
    pressed_ = true;
    lastFinger_ = pressAt_;
    return;
  }
  finger = pressAt_ + deflection * StickRadius();
  if (finger == lastFinger_) return;
  World::Current().QueueInput({InputEvent::Kind::PointerMove, 0, finger, Key::Unknown, {}});
  lastFinger_ = finger;
}

void AutoPlayer::Release() {
  if (!pressed_) return;
  World::Current().QueueInput({InputEvent::Kind::PointerUp, 0, lastFinger_, Key::Unknown, {}});
  pressed_ = false;
}

void AutoPlayer::PressPanelButton() {
  MenuUI* menu = MenuUI::Instance.Get();
  if (!menu) return;
  Button* button = nullptr;
  Button* buttons[] = {menu->winUI ? menu->winUI->button.Get() : nullptr,
                       menu->loseUI ? menu->loseUI->button.Get() : nullptr};
  for (Button* b : buttons)
    if (b && b->interactable && b->gameObject().activeInHierarchy()) button = b;
  if (!button) return;
  panelTime_ += Time::deltaTime();
  if (panelTime_ < kPanelWait) return;
  auto* rect = button->GetComponent<RectTransform>();
  Vector2 at = rect ? rect->screenRect().center() : Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f);
  if (buttonFrames_ == 0) {
    World::Current().QueueInput({InputEvent::Kind::PointerDown, 0, at, Key::Unknown, {}});
    buttonFrames_ = 1;
  } else {
    World::Current().QueueInput({InputEvent::Kind::PointerUp, 0, at, Key::Unknown, {}});
    buttonFrames_ = 0;
    panelTime_ = 0;
  }
}
