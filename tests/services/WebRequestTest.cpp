/*
 * Sends real HEAD requests to a loopback server and checks how each one ends: result, status code,
 * error text and the thread a waiting routine resumes on. Transfers progress on worker threads
 * while completion shows up as frames are stepped, so the tests step until a condition holds. The
 * server's request lines tell a test that a transfer has reached the other side, which it must
 * know before it drops or aborts a request or ends the world.
 */
#include "engine/services/WebRequest.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "engine/services/WebRequestService.h"
#include "support/EngineTest.h"

using namespace engine;
using Result = WebRequest::Result;

namespace {

// Transfers run in real time on worker threads while the frame loop spins:
// the cap is there only so that a broken transfer fails the test instead of hanging it.
constexpr int kFrameCap = 50'000'000;

class WebRequestTest : public EngineTest {
 protected:
  // Gives false when the frame cap runs out first, so callers wrap it in ASSERT_TRUE and stop
  // there instead of checking a half-finished request.
  template <class F>
  bool StepUntil(F done) {
    return driver().StepUntil(
        [&] {
          std::this_thread::yield();  // leave the workers the core
          return done();
        },
        kFrameCap);
  }
  bool Finish(const std::shared_ptr<WebRequest>& request) {
    return StepUntil([&] { return request->isDone; });
  }
  size_t ServerRequests() const { return server.RequestLines().size(); }

  // A member of the derived fixture, so it starts after the base constructor has made the world
  // and is gone before the base destructor ends it.
  LoopbackHttpServer server;
};

TEST_F(WebRequestTest, HeadEndsAsTheServerAnswers) {
  struct Case {
    const char* name;
    std::string url;
    double timeout;
    Result result;
    int64_t code;
    const char* errorFragment;  // in error(); empty on success
  };
  // The code is 0 where no answer came at all. The refused redirect still reports 302, because
  // that answer did arrive before the second address was turned down. The fragment "onnect"
  // matches the word with either a capital or a small first letter.
  const Case cases[] = {
      {"200", server.Url("/status/200"), 5, Result::Success, 200, ""},
      {"204", server.Url("/status/204"), 5, Result::Success, 204, ""},
      {"404", server.Url("/status/404"), 5, Result::ProtocolError, 404, "404 Not Found"},
      {"500", server.Url("/status/500"), 5, Result::ProtocolError, 500, "500"},
      {"redirect followed", server.Url("/redirect/ok"), 5, Result::Success, 200, ""},
      {"upper-case scheme", "HTTP://127.0.0.1:" + std::to_string(server.port()) + "/status/200", 5, Result::Success,
       200, ""},
      {"closed port", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", 5,
       Result::ConnectionError, 0, "onnect"},
      {"no answer within the time-out", server.Url("/silent"), 1, Result::ConnectionError, 0, "timed out"},
      {"redirect to a file refused", server.Url("/redirect/file"), 5, Result::ConnectionError, 302, "file"},
  };
  for (const Case& c : cases) {
    auto request = WebRequest::Head(c.url, c.timeout);
    // No frame has been stepped since Head, so even a fast answer may not show yet.
    EXPECT_FALSE(request->isDone) << c.name;
    EXPECT_EQ(request->result(), Result::InProgress) << c.name;
    ASSERT_TRUE(Finish(request)) << c.name;
    EXPECT_EQ(request->result(), c.result) << c.name << ": " << request->error();
    EXPECT_EQ(request->responseCode(), c.code) << c.name;
    if (c.result == Result::Success)
      EXPECT_EQ(request->error(), "") << c.name;
    else
      EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << c.name << ": " << request->error();
  }
  // Covers the second hop of the followed redirect too: it must stay a HEAD request.
  for (const std::string& line : server.RequestLines()) EXPECT_TRUE(line.starts_with("HEAD /")) << line;
  EXPECT_EQ(world().Service<WebRequestService>().InFlightCount(), 0u);
}

TEST_F(WebRequestTest, OnlyWebAddressesAreRequested) {
  const std::string port = std::to_string(server.port());
  // Several of these point at the test server's own port, so that a connection made by mistake
  // would have somewhere to arrive. The last address gets its zero character from a one-character
  // string, since inside a plain literal it would end the text.
  const std::string refused[] = {
      "file:///etc/passwd",
      "ftp://127.0.0.1:" + port + "/",
      "gopher://127.0.0.1:" + port + "/x",
      "dict://127.0.0.1:" + port + "/d",
      "127.0.0.1:" + port + "/status/200",  // no scheme
      "",
      "http://",
      "not a url at all",
      "http://127.0.0.1:" + port + "/" + std::string(1, '\0') + "x",
  };
  for (const std::string& url : refused) {
    auto request = WebRequest::Head(url, 5);
    EXPECT_FALSE(request->isDone) << "completes at a frame boundary, like any other: " << url;
    // A single frame must be enough here, as a refusal has no transfer to wait for.
    Step();
    ASSERT_TRUE(request->isDone) << url;
    EXPECT_EQ(request->result(), Result::ConnectionError) << url;
    EXPECT_EQ(request->responseCode(), 0) << url;
    EXPECT_FALSE(request->error().empty()) << url;
  }
  // Prove the server is up, so that seeing nothing else there means nothing connected.
  ASSERT_TRUE(Finish(WebRequest::Head(server.Url("/status/200"), 5)));
  EXPECT_EQ(server.RequestLines(), (std::vector<std::string>{"HEAD /status/200 HTTP/1.1"}));
}

struct Prober : Behaviour {
  // The starting values match no finished request, so the expected ones can only come from Probe.
  Result result = Result::InProgress;
  int64_t code = -1;
  std::thread::id resumedOn;
  bool done = false;

  // The address is taken by value because the coroutine can outlive the expression that started
  // it.
  Routine Probe(std::string url) {
    // This local handle keeps the request alive across the wait; dropping the last handle would
    // cancel the transfer.
    auto request = WebRequest::Head(std::move(url), 5);
    co_await request;
    result = request->result();
    code = request->responseCode();
    resumedOn = std::this_thread::get_id();
    // Set last, so whoever waits for done finds the other fields filled in.
    done = true;
  }
};

TEST_F(WebRequestTest, ARoutineAwaitsTheRequestAndResumesOnTheMainThread) {
  auto* prober = GameObject::Create("prober")->AddComponent<Prober>();
  const std::string urls[] = {server.Url("/status/200"), server.Url("/status/204")};
  for (const std::string& url : urls) {
    prober->done = false;
    prober->StartCoroutine(prober->Probe(url));
    EXPECT_FALSE(prober->done);
    ASSERT_TRUE(StepUntil([&] { return prober->done; })) << url;
    EXPECT_EQ(prober->result, Result::Success) << url;
    EXPECT_EQ(prober->resumedOn, std::this_thread::get_id()) << url;
  }
  // Only the second address answers 204, so this value proves that the second routine ran to its
  // end.
  EXPECT_EQ(prober->code, 204);
}

TEST_F(WebRequestTest, DroppingARequestInFlightCancelsItsTransfer) {
  // With 600 seconds allowed, an end seen in this test cannot come from the time-out.
  auto request = WebRequest::Head(server.Url("/silent"), 600);
  ASSERT_TRUE(StepUntil([&] { return ServerRequests() == 1; }));
  request.reset();
  auto& service = world().Service<WebRequestService>();
  // Both sides must let go: the service no longer counts the transfer and the server sees its
  // connection closed.
  ASSERT_TRUE(StepUntil([&] { return service.InFlightCount() == 0 && server.SilentClosedByClient() == 1; }));

  // A cancelled transfer must leave the service able to run the next one.
  auto next = WebRequest::Head(server.Url("/status/200"), 5);
  ASSERT_TRUE(Finish(next));
  EXPECT_EQ(next->result(), Result::Success);
}

TEST_F(WebRequestTest, AbortEndsTheRequestAsAConnectionError) {
  auto request = WebRequest::Head(server.Url("/silent"), 600);
  ASSERT_TRUE(StepUntil([&] { return ServerRequests() == 1; }));
  request->Abort();
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(WebRequestTest, EndingTheWorldAbortsWhatIsInFlight) {
  auto held = WebRequest::Head(server.Url("/silent"), 600);
  auto dropped = WebRequest::Head(server.Url("/silent"), 600);
  ASSERT_TRUE(StepUntil([&] { return ServerRequests() == 2; }));
  // One request is still held and the other was dropped a moment ago, so the world ends with both
  // kinds of unfinished transfer.
  dropped.reset();
  RestartWorld();
  // Checked without another Step: the held request must be complete by the time RestartWorld
  // returns, and its handle stays usable after its world is gone.
  ASSERT_TRUE(held->isDone);
  EXPECT_EQ(held->result(), Result::ConnectionError);
  EXPECT_EQ(held->error(), "Request aborted") << "the worker stopped at once, not at its time-out";
}

}  // namespace
