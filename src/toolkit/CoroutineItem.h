#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The handle of one routine run on one host: what every toolkit starter returns
// (as a shared pointer; dropping it does not stop the routine).
class CoroutineItem {
 public:
  CoroutineItem(engine::Behaviour* host, engine::Routine routine, bool start = true);
  // Takes the host and the very same routine object of another handle, not its
  // platform handle; does not start.
  CoroutineItem(const CoroutineItem& coroutineItem);
  CoroutineItem& operator=(const CoroutineItem&) = delete;
  virtual ~CoroutineItem() = default;

  // Starts the routine on the host (a dead host is a null-reference error).
  virtual void Start();
  // Stops the run started last, if any; a stopped routine started again goes on
  // from the wait it was stopped in.
  void Stop();
  // Empty until the first Start.
  const engine::Coroutine& Coroutine() const { return coroutine; }

 protected:
  engine::Ref<engine::Behaviour> host;
  engine::Coroutine coroutine;
  engine::Routine routine;
};
