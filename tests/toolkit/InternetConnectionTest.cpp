/*
 * Runs the connection probe against a local HTTP server and checks what its callback reports and
 * when. The probe runs as a coroutine on the fixture's host while its transfer proceeds on another
 * thread, so the tests step frames until a condition holds instead of counting them. What the
 * server recorded, its request lines and closed connections, shows the other side of the exchange.
 */
#include <string>
#include <thread>

#include "ToolkitTest.h"
#include "services/LoopbackHttpServer.h"

using namespace engine;

namespace {

// The probe's transfer runs in real time on a worker thread while frames spin;
// the cap only turns a hung transfer into a failure.
constexpr int kFrameCap = 50'000'000;

class InternetConnectionTest : public ToolkitTest {
 protected:
  template <class F>
  bool StepUntil(F done) {
    return driver().StepUntil(
        [&] {
          // Frames pass far faster than the transfer, so each step gives up its time slice to let
          // the worker and the server get on.
          std::this_thread::yield();
          return done();
        },
        kFrameCap);
  }
  LoopbackHttpServer server;
};

TEST_F(InternetConnectionTest, OnlyAnAnswerOf200WithinTheTimeOutCountsAsConnected) {
  struct Case {
    std::string url;
    int timeout;
    bool connected;
  };
  // Success means exactly 200, so even 204 counts as offline. The closed port refuses the
  // connection, and the silent address runs into its time-out, which is kept at 1 s because that
  // wait is real time.
  const Case cases[] = {
      {server.Url("/status/200"), 5, true},
      {server.Url("/status/204"), 5, false},
      {server.Url("/status/404"), 5, false},
      {server.Url("/status/500"), 5, false},
      {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", 5, false},
      {server.Url("/silent"), 1, false},
      {"not a web address", 5, false},
  };
  for (const Case& c : cases) {
    std::vector<bool> results;
    CoroutineTemplate::CheckInternetConnection(
        host, [&](bool ok) { results.push_back(ok); }, c.timeout, c.url);
    // This waits for the routine to end and not for the callback, so a routine that ends without
    // calling back is caught by the size check. The five extra frames would expose a second call.
    ASSERT_TRUE(StepUntil([&] { return host->RunningCoroutineCount() == 0; })) << c.url;
    Step(5);
    ASSERT_EQ(results.size(), 1u) << c.url << ": the callback runs exactly once";
    EXPECT_EQ(results[0], c.connected) << c.url;
  }
}

TEST_F(InternetConnectionTest, TheProbeSendsAHeadRequestAndReportsOnALaterFrame) {
  std::vector<bool> results;
  auto item = CoroutineTemplate::CheckInternetConnection(
      host, [&](bool ok) { results.push_back(ok); }, 5, server.Url("/status/200"));
  EXPECT_TRUE(results.empty()) << "never inside the starter";
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(server.RequestLines(), (std::vector<std::string>{"HEAD /status/200 HTTP/1.1"}));
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(std::string(CoroutineTemplate::DefaultEchoServer).rfind("https://", 0), 0u)
      << "the default goes over HTTPS";
}

TEST_F(InternetConnectionTest, StoppingTheProbeCancelsTheRequestAndNeverCallsBack) {
  std::vector<bool> results;
  auto item = CoroutineTemplate::CheckInternetConnection(
      host, [&](bool ok) { results.push_back(ok); }, 30, server.Url("/silent"));
  // The request must have reached the server before the stop, or there would be no open connection
  // to cancel. The 30 s time-out keeps the probe from ending by itself first.
  ASSERT_TRUE(StepUntil([&] { return server.RequestLines().size() == 1; }));
  // Stopped, the routine could still be started again; once its last handle is
  // dropped, the routine goes and releases the request in flight.
  item->Stop();
  item.reset();
  ASSERT_TRUE(StepUntil([&] { return server.SilentClosedByClient() == 1; }));
  EXPECT_TRUE(results.empty());
}

TEST_F(InternetConnectionTest, TheChainedTwinStartsOnlyAsHeadOrAfterItsPredecessor) {
  std::vector<std::string> log;
  // The false argument creates the probe without starting it; it runs once the head, which does
  // start at once, has finished.
  auto probe = CoroutineTemplate::CheckInternetConnection(
      host, false, [&](bool ok) { log.push_back(ok ? "online" : "offline"); }, 5, server.Url("/status/200"));
  auto head = CoroutineTemplate::DoAfterNextFrameCoroutine(
      host, [&] { log.push_back("first"); }, true);
  head->Then(probe);
  ASSERT_TRUE(StepUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "online"}));
}

}  // namespace
