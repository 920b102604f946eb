#pragma once
#include <memory>

#include "toolkit/CoroutineItem.h"

// An element of a routine chain: its routine runs, and when it has run to its
// end the follower attached with Then starts, in the same frame.
//
// The chain is owned forwards: each element holds its follower, and a running
// element's driver holds what it needs to start it, so a chain runs on even
// when nobody keeps its handles. The link back to the predecessor is weak
// (a strong one would make every chain a cycle).
class CoroutineChainItem : public CoroutineItem, public std::enable_shared_from_this<CoroutineChainItem> {
 public:
  // Starts at once when `head`.
  CoroutineChainItem(engine::Behaviour* host, engine::Routine routine, bool head);
  // Takes the host and the routine object of any handle (not its followers); does not start.
  explicit CoroutineChainItem(const CoroutineItem& coroutineItem);

  void Start() override;

  // Stops the given handle, makes a chain element of its routine and attaches it
  // as this element's follower (replacing any earlier one). Returns the new
  // element, so calls string together: a->Then(b)->Then(c). An empty handle is
  // a null-reference error and changes nothing.
  std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineItem>& nextCoroutine);

  // Empty at the head, and once the predecessor is no longer held by anyone.
  std::shared_ptr<CoroutineChainItem> ParrentCoroutine() const { return links->parrentCoroutine.lock(); }
  std::shared_ptr<CoroutineChainItem> NextCoroutine() const { return links->nextCoroutine; }

 protected:
  // The chain driver: waits for this element's routine run to end, then starts
  // the follower that is attached at that moment.
  engine::Routine Enumerator(const engine::Coroutine& routineRun) const;

 private:
  struct Links {
    std::shared_ptr<CoroutineChainItem> nextCoroutine;
    std::weak_ptr<CoroutineChainItem> parrentCoroutine;
  };
  void Inherit(const std::shared_ptr<CoroutineChainItem>& parrent);
  static engine::Routine Drive(engine::Coroutine routineRun, std::shared_ptr<Links> links);

  std::shared_ptr<Links> links = engine::MakePooled<Links>();
};
