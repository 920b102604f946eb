/*
 * Gives each unfinished transfer its own thread, keeps it in a pending list, and lets a frame hook
 * complete the request once its transfer reports finished. The list belongs to the main thread; a
 * worker shares only its transfer. Requests are held weakly, so a dropped one is still joined and
 * removed here, just not notified.
 */
#include "engine/services/WebRequestService.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <fmt/format.h>

#include <mutex>
#include <system_error>

#include "engine/services/HttpTransfer.h"
#include "engine/services/WebRequest.h"

namespace engine {

WebRequestService::WebRequestService(World& world) : world_(world) {
#ifndef __EMSCRIPTEN__
  // Before any worker exists: libcurl's global set-up is not to be raced.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#endif
  hook_ = world_.AddHook(FrameHook::WebRequests, [this] { DeliverFinished(); });
}

WebRequestService::~WebRequestService() {
  world_.RemoveHook(hook_);
  // Cancel every transfer before joining any worker, so the waits overlap instead of adding up.
  for (Pending& p : pending_) p.transfer->Cancel();
  for (Pending& p : pending_) {
    if (p.worker.joinable()) p.worker.join();
    if (auto request = p.request.lock()) request->Finish(p.transfer->outcome());
  }
}

void WebRequestService::Track(const std::shared_ptr<WebRequest>& request, std::shared_ptr<HttpTransfer> transfer) {
  Pending pending{std::move(transfer), request, {}};
  if (!pending.transfer->Finished()) {
#ifdef __EMSCRIPTEN__
    pending.transfer->Run();  // the browser's fetch runs beside the page: no worker
#else
    try {
      pending.worker = std::thread([t = pending.transfer] { t->Run(); });
    } catch (const std::system_error& e) {
      // The failure is stored as the transfer's outcome, so DeliverFinished reports it like any
      // other and finds no thread to join.
      pending.transfer->FinishWithError(fmt::format("could not start a worker thread: {}", e.what()));
    }
#endif
  }
  pending_.push_back(std::move(pending));
}

void WebRequestService::DeliverFinished() {
  for (size_t i = 0; i < pending_.size();) {
    if (!pending_[i].transfer->Finished()) {
      ++i;
      continue;
    }
    Pending done = std::move(pending_[i]);
    // The entry leaves the list before Finish runs, so a Track call made from there cannot
    // invalidate it. The index stays, as the next entry has moved into this slot.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    if (done.worker.joinable()) done.worker.join();  // already past its last step: returns at once
    if (auto request = done.request.lock()) request->Finish(done.transfer->outcome());
  }
}

}  // namespace engine
