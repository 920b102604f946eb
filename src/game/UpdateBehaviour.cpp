/*
 * Keeps one dispatcher alive across scene loads and relays its Update and FixedUpdate calls to the
 * subscribed actors.
 */
#include "game/UpdateBehaviour.h"

#include "engine/core/GameObject.h"

using namespace engine;

Ref<UpdateBehaviour> UpdateBehaviour::Instance;

void UpdateBehaviour::Awake() {
  if (!Instance)
    Instance = this;
  else
    Destroy(&gameObject());
  DontDestroyOnLoad(&gameObject());
}

void UpdateBehaviour::Update() { OnUpdate.Raise(); }
void UpdateBehaviour::FixedUpdate() { OnFixedUpdate.Raise(); }
