/*
 * Sends one HEAD request and records how it ended, through the browser's fetch on the web and
 * through libcurl elsewhere. With libcurl, Run blocks its thread while Perform drives the
 * transfer, and Cancel, from another thread, sets cancel_ and wakes the wait. There outcome_ is
 * complete before finished_ is stored with release order, so a thread that sees Finished() return
 * true can read all of it. In the browser Perform only starts the fetch, and a callback fills in
 * the outcome.
 */
#include "engine/services/HttpTransfer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <cstring>
#else
#include <curl/curl.h>
#endif

#include <climits>
#include <cmath>

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
// libcurl fails the transfer when the returned count differs from the bytes it passed, so the full
// size goes back even for lines OnHeaderLine ignores.
size_t HeaderCallback(char* data, size_t size, size_t count, void* user) {
  static_cast<HttpTransfer*>(user)->OnHeaderLine(data, size * count);
  return size * count;
}
#endif

// Rounds up so that a tiny positive timeout does not become 0, which means no limit: 0.0004 s is
// 0.4 ms and gives 1, while 2.5 s gives 2500. The cap keeps the value within long, as converting a
// larger double is undefined.
long TimeoutMilliseconds(double seconds) {
  if (!(seconds > 0)) return 0;  // none (also for NaN)
  double ms = std::ceil(seconds * 1000.0);
  return ms > static_cast<double>(LONG_MAX / 2) ? LONG_MAX / 2 : static_cast<long>(ms);
}

}  // namespace

#ifdef __EMSCRIPTEN__

// In the browser the transfer is the page's own fetch: Run starts it on the main thread and
// returns; the browser's callback, between two frames, records the outcome and finishes it.
void HttpTransfer::Run() { Perform(); }

void HttpTransfer::FinishWithError(std::string error) {
  outcome_.transferred = false;
  outcome_.error = std::move(error);
  finished_.store(true, std::memory_order_release);
}

void HttpTransfer::Cancel() {
  if (Finished()) return;
  cancel_.store(true, std::memory_order_release);
  if (multi_) emscripten_fetch_close(static_cast<emscripten_fetch_t*>(multi_));
  multi_ = nullptr;
  outcome_.aborted = true;
  FinishWithError("Request aborted");
}

void HttpTransfer::OnHeaderLine(const char* data, size_t size) { outcome_.statusLine.assign(data, size); }

void HttpTransfer::Perform() {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "HEAD");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(TimeoutMilliseconds(timeoutSeconds_));
  attr.userData = this;
  // The browser calls one of these once; a 4xx or 5xx answer is an error to it but a transfer to us.
  attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
    auto* self = static_cast<HttpTransfer*>(fetch->userData);
    self->multi_ = nullptr;
    HttpTransferOutcome& o = self->outcome_;
    o.status = fetch->status;
    o.transferred = fetch->status != 0;
    if (o.transferred) {
      // The status line is rebuilt from the fetch's number and text. The text can be empty, as
      // with HTTP/2, and the trim then turns "HTTP 404 " into "HTTP 404".
      std::string line = fmt::format("HTTP {} {}", fetch->status, fetch->statusText);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      self->OnHeaderLine(line.data(), line.size());
    } else {
      o.error = "could not reach the server";
    }
    // Closing releases the fetch, so everything needed from it has to be copied out before this.
    emscripten_fetch_close(fetch);
    self->finished_.store(true, std::memory_order_release);
  };
  multi_ = emscripten_fetch(&attr, url_.c_str());
  if (!multi_) FinishWithError("could not start the HTTP transfer");
}

#else

void HttpTransfer::Run() {
  Perform();
  finished_.store(true, std::memory_order_release);
}

void HttpTransfer::FinishWithError(std::string error) {
  outcome_.transferred = false;
  outcome_.error = std::move(error);
  finished_.store(true, std::memory_order_release);
}

void HttpTransfer::Cancel() {
  cancel_.store(true, std::memory_order_release);
  std::lock_guard lock(multiMutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Called for each header line of each response, redirects included. A new status line replaces the
// one before, so a 301 that leads to a 404 leaves the 404 line.
void HttpTransfer::OnHeaderLine(const char* data, size_t size) {
  std::string_view line(data, size);
  if (!line.starts_with("HTTP/")) return;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  outcome_.statusLine.assign(line);
}

void HttpTransfer::Perform() {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    outcome_.error = "could not start the HTTP transfer";
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  // Keeps libcurl from using signals for its timeouts, which is unsuitable off the main thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Only the web: no file://, no other scheme, not even through a redirect.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
  // Requests to the local machine go direct even when the environment names a proxy.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(timeoutSeconds_));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HeaderCallback);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Crowdguard");
  curl_multi_add_handle(multi, easy);
  {
    // Cancel sets its flag before it takes this lock. If it comes before multi_ is set, the loop's
    // first check sees the flag; if after, it can wake the poll.
    std::lock_guard lock(multiMutex_);
    multi_ = multi;
  }

  // The multi loop, rather than one blocking call, lets Cancel wake it at once.
  CURLcode result = CURLE_OK;
  CURLMcode multiError = CURLM_OK;
  bool done = false;
  while (!done) {
    if (cancel_.load(std::memory_order_acquire)) {
      outcome_.aborted = true;
      break;
    }
    int running = 0;
    multiError = curl_multi_perform(multi, &running);
    // Sleeps until there is network activity, a wake-up from Cancel or one second has passed, then
    // goes round to check cancel_ again.
    if (multiError == CURLM_OK && running > 0) multiError = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    if (multiError != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) {
        result = message->data.result;
        done = true;
      }
    if (running == 0) done = true;
  }

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  outcome_.status = status;
  if (outcome_.aborted) {
    outcome_.error = "Request aborted";
  } else if (multiError != CURLM_OK) {
    outcome_.error = curl_multi_strerror(multiError);
  } else if (result != CURLE_OK) {
    // The buffer holds the more specific message when libcurl wrote one; the generic text for the
    // code is the fallback.
    outcome_.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
  } else {
    outcome_.transferred = true;
  }
  {
    // Cleared under the lock before the handle is destroyed, so that Cancel cannot wake a freed
    // handle.
    std::lock_guard lock(multiMutex_);
    multi_ = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
}

#endif

}  // namespace engine
