#pragma once
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class HttpTransfer;
class WebRequest;

// Runs web request transfers on worker threads and completes the requests on
// the main thread, at the end of the frame in which their transfer finished.
// Ending the world cancels what is still in flight (it stops at once) and waits
// for the workers; requests still held then complete as aborted.
class WebRequestService : public WorldService {
 public:
  explicit WebRequestService(World& world);
  ~WebRequestService() override;
  WebRequestService(const WebRequestService&) = delete;
  WebRequestService& operator=(const WebRequestService&) = delete;

  // Main thread. Starts the transfer unless it has already finished (a refused URL).
  void Track(const std::shared_ptr<WebRequest>& request, std::shared_ptr<HttpTransfer> transfer);
  // Transfers not delivered yet (including those of dropped requests).
  size_t InFlightCount() const { return pending_.size(); }

 private:
  struct Pending {
    std::shared_ptr<HttpTransfer> transfer;
    std::weak_ptr<WebRequest> request;
    std::thread worker;
  };
  void DeliverFinished();

  World& world_;
  int hook_;
  std::vector<Pending> pending_;
};

}  // namespace engine
