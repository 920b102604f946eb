#include "toolkit/CoroutineChainItem.h"

CoroutineChainItem::CoroutineChainItem(engine::Behaviour* host, engine::Routine routine, bool head)
    : CoroutineItem(host, std::move(routine), false) {
  if (head) CoroutineChainItem::Start();
}

CoroutineChainItem::CoroutineChainItem(const CoroutineItem& coroutineItem) : CoroutineItem(coroutineItem) {}

void CoroutineChainItem::Start() {
  // The routine is started before its driver, so that the driver comes after it
  // in the frame's routine order and sees it end in the frame in which it ends.
  engine::Behaviour& h = *host;
  engine::Coroutine routineRun = h.StartCoroutine(routine);
  coroutine = h.StartCoroutine(Enumerator(routineRun));
}

engine::Routine CoroutineChainItem::Enumerator(const engine::Coroutine& routineRun) const {
  return Drive(routineRun, links);
}

engine::Routine CoroutineChainItem::Drive(engine::Coroutine routineRun, std::shared_ptr<Links> links) {
  co_await routineRun;
  if (std::shared_ptr<CoroutineChainItem> follower = links->nextCoroutine) follower->Start();
}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(const std::shared_ptr<CoroutineItem>& nextCoroutine) {
  if (!nextCoroutine) engine::ThrowNullReference("CoroutineItem");
  nextCoroutine->Stop();
  auto element = engine::MakePooled<CoroutineChainItem>(*nextCoroutine);
  links->nextCoroutine = element;
  element->Inherit(weak_from_this().lock());
  return element;
}

void CoroutineChainItem::Inherit(const std::shared_ptr<CoroutineChainItem>& parrent) {
  links->parrentCoroutine = parrent;
}
