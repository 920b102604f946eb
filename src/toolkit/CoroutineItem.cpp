/*
 * Runs one routine on a host and keeps the handle of the latest run, which Stop needs.
 */
#include "toolkit/CoroutineItem.h"

CoroutineItem::CoroutineItem(engine::Behaviour* host, engine::Routine routine, bool start)
    : host(host), routine(std::move(routine)) {
  // A constructor cannot reach a derived override, so the call names its own Start.
  if (start) CoroutineItem::Start();
}

CoroutineItem::CoroutineItem(const CoroutineItem& coroutineItem)
    : host(coroutineItem.host), routine(coroutineItem.routine) {}

void CoroutineItem::Start() { coroutine = host->StartCoroutine(routine); }

void CoroutineItem::Stop() {
  if (!coroutine) return;
  // A host that is gone has already ended its routines.
  if (engine::Behaviour* h = host.Get()) h->StopCoroutine(coroutine);
}
