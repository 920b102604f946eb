/*
 * Turns a URL into a HEAD request that ends as a success, a connection error or a protocol error.
 * Head checks the URL and hands the request with its HttpTransfer to the current world's
 * WebRequestService; without a world it finishes the request before returning. Finish translates
 * the transfer's outcome into the result, response code and error text.
 */
#include "engine/services/WebRequest.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <curl/curl.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/services/HttpTransfer.h"
#include "engine/services/WebRequestService.h"

namespace engine {
namespace {

// Why `url` may not be requested; empty when it may.
std::string RefusalOf(const std::string& url) {
  // The parsers below take a C string and would stop at a NUL, so they would check only the part
  // before it.
  if (url.find('\0') != std::string::npos) return "Malformed URL";
#ifdef __EMSCRIPTEN__
  // The browser's own URL parser: the scheme, lower-cased; slice drops its colon.
  char scheme[64] = {};
  int parsed = EM_ASM_INT(
      {
        try {
          stringToUTF8(new URL(UTF8ToString($0)).protocol.slice(0, -1), $1, $2);
          return 1;
        } catch (e) {
          return 0;
        }
      },
      url.c_str(), scheme, sizeof scheme);
  if (!parsed) return fmt::format("Malformed URL '{}'", url);
  std::string lower(scheme);
  if (lower != "http" && lower != "https")
    return fmt::format("Unsupported protocol '{}': only http and https are allowed", lower);
  return {};
#else
  CURLU* parsed = curl_url();
  if (!parsed) return "could not read the URL";
  std::string refusal;
  char* scheme = nullptr;
  // With flags of 0 libcurl guesses no scheme, so "example.com/a" counts as malformed, and so does
  // a scheme that libcurl does not know.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    refusal = fmt::format("Malformed URL '{}'", url);
  } else {
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "http" && lower != "https")
      refusal = fmt::format("Unsupported protocol '{}': only http and https are allowed", lower);
  }
  curl_free(scheme);
  curl_url_cleanup(parsed);
  return refusal;
#endif
}

}  // namespace

const char* ToString(WebRequest::Result result) {
  switch (result) {
    case WebRequest::Result::InProgress: return "InProgress";
    case WebRequest::Result::Success: return "Success";
    case WebRequest::Result::ConnectionError: return "ConnectionError";
    case WebRequest::Result::ProtocolError: return "ProtocolError";
  }
  return "?";
}

// transfer_ is built from url_, as the parameter has been moved from by then; url_ must therefore
// stay declared before transfer_.
WebRequest::WebRequest(PrivateTag, std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeout_(timeoutSeconds), transfer_(std::make_shared<HttpTransfer>(url_, timeoutSeconds)) {}

WebRequest::~WebRequest() {
  if (!transfer_->Finished()) transfer_->Cancel();
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url, double timeoutSeconds) {
  auto request = std::make_shared<WebRequest>(PrivateTag{}, std::move(url), timeoutSeconds);
  std::string refusal = RefusalOf(request->url_);
  // A refused URL never reaches the network: its transfer is already finished, with the refusal as
  // its error, when it is handed on.
  if (!refusal.empty()) request->transfer_->FinishWithError(std::move(refusal));
  World* world = World::CurrentOrNull();
  if (!world) {
    // A refusal keeps its own message; only a transfer that has not ended yet gets this one.
    if (!request->transfer_->Finished()) request->transfer_->FinishWithError("no running world to deliver the result");
    request->Finish(request->transfer_->outcome());
    return request;
  }
  world->Service<WebRequestService>().Track(request, request->transfer_);
  return request;
}

void WebRequest::Abort() {
  if (!transfer_->Finished()) transfer_->Cancel();
}

void WebRequest::Finish(const HttpTransferOutcome& outcome) {
  if (isDone) return;
  // Stored even for a failed transfer, so a connection error can carry a code, as when a redirect
  // was answered but the limit on redirects was then passed.
  responseCode_ = outcome.status;
  if (!outcome.transferred) {
    result_ = Result::ConnectionError;
    error_ = outcome.error;
  } else if (outcome.status >= 400) {
    // The exchange itself worked, but the server answered with an error: 404 comes here with its
    // status line as the text, or "HTTP error 404" if there is none, while 204 is a success.
    result_ = Result::ProtocolError;
    error_ = outcome.statusLine.empty() ? fmt::format("HTTP error {}", outcome.status) : outcome.statusLine;
  } else {
    result_ = Result::Success;
    error_.clear();
  }
  Complete();
}

}  // namespace engine
