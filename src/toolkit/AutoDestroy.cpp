/*
 * Schedules the object's destruction on enabling, with the delay sec holds then.
 */
#include "toolkit/AutoDestroy.h"

#include "engine/core/GameObject.h"

void AutoDestroy::OnEnable() { engine::Destroy(&gameObject(), sec); }
