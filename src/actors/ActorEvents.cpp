/*
 * Holds the single shared instance of the actors' event lists.
 */
#include "actors/ActorEvents.h"

engine::CallbackList<engine::Vector3, int> ActorEvents::OnVipHit;
engine::CallbackList<engine::Vector3> ActorEvents::OnGuardPunch;
engine::CallbackList<engine::Vector3> ActorEvents::OnPropBurst;
