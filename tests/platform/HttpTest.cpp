/*
 * Checks the HTTP client over real sockets on the loopback interface, with no outside network
 * needed. A small server runs on its own thread, while the test thread sends a request and steps
 * frames until the reply is delivered or the request is no longer in flight. The tests cover plain
 * exchanges and the ways one can end early: refusal, timeout, lost owner, cancelling, a body limit
 * or a failing receiver. Data that route handlers capture by reference is declared before the
 * server, so it outlives the server's threads.
 */
#include "platform/io/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "TestHost.h"
#include "platform/core/Log.h"

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// A real HTTP server on 127.0.0.1 and a free port, for the length of one test.
class LoopbackServer {
public:
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    // Routes are added before the thread starts, so the table is not changed while requests are
    // being served.
    routes(server_);
    server_.set_keep_alive_max_count(1);  // no idle connection keeps stop() waiting
    // Binding here, not on the thread, makes the port known as soon as the constructor returns.
    // The constructor then waits until the server runs, so a first request cannot come too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // stop makes the listening call return, and only then can join finish. Without the join,
    // destroying a thread that is still joinable would terminate the process.
    server_.stop();
    thread_.join();
  }
  // The path must bring its own leading slash.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A port of 127.0.0.1 that was free a moment ago.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which asks the system to pick a free one; getsockname
  // then reads back which one it chose. Closing the socket frees the port again, so connecting to
  // it is refused.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class HttpTest : public testsupport::HostTest {
protected:
  // Steps frames until the response arrives (at most about ten seconds).
  std::optional<HttpResponse> Exchange(HttpRequest request, engine::OwnerHandle owner = engine::AppOwner()) {
    std::optional<HttpResponse> result;
    Http::Send(std::move(request), owner, [&](const HttpResponse& r) { result = r; });
    // Ends on the first of three events: a reply, nothing left in flight, or 2000 rounds of 5 ms.
    // The in-flight check lets a request that was dropped without a callback return an empty
    // result at once. The sleep gives the transfer real time, which headless frames do not use up.
    for (int i = 0; i < 2000 && !result && Http::InFlight() > 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result;
  }
};

TEST_F(HttpTest, GetPostAndHeadAgainstALoopbackServer) {
  LoopbackServer server([](httplib::Server& s) {
    s.Get("/version", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Build", "42");
      res.set_content("v1.2", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Token") + "|" + req.body, "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  });

  auto get = Exchange(HttpRequest::Get(server.Url("/version")));
  ASSERT_TRUE(get);
  EXPECT_TRUE(get->ok());
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, "v1.2");
  // Asked for in lower case although the server sent "X-Build": header names are looked up without
  // regard to case.
  EXPECT_EQ(get->Header("x-build"), "42");
  EXPECT_EQ(get->contentLength, 4);

  auto post = Exchange(HttpRequest::Post(server.Url("/echo"), "a=1&b=2", {{"X-Token", "t"}}));
  ASSERT_TRUE(post);
  EXPECT_EQ(post->body, "t|a=1&b=2");

  auto head = Exchange(HttpRequest::Head(server.Url("/version")));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
  // A HEAD reply announces the length that GET would have, 4 for "v1.2", but carries no body.
  EXPECT_EQ(head->Header("Content-Length"), "4");

  auto missing = Exchange(HttpRequest::Get(server.Url("/missing")));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->ok());
  // A 404 is a completed exchange: ok() is false because of the status, while error stays empty as
  // the transfer itself worked.
  EXPECT_TRUE(missing->error.empty());
  EXPECT_EQ(missing->status, 404);
}

// A header with an empty value goes out as "Name:" (libcurl drops "Name: " written so). The
// bytes are read off a plain socket, since the HTTP server library drops empty headers.
TEST_F(HttpTest, AHeaderWithAnEmptyValueIsSentEmpty) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Listening before the thread starts lets the client connect even if accept has not been called
  // yet; the connection waits in the queue.
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string received;
  std::thread server([&] {
    // Five seconds at most for both accept and recv. If no client came, the thread would still end
    // and the join below could not hang.
    timeval wait{5, 0};
    ::setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const int c = ::accept(listener, nullptr, nullptr);
    if (c < 0) return;
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[4096];
    // TCP may deliver the headers in several pieces, so the search covers all bytes so far. The
    // blank line marks the end of the headers, which are all this test looks at.
    while (received.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, std::size_t(n));
    }
    // As an array its size includes the closing zero byte, which the send leaves out with the - 1.
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(c, reply, sizeof reply - 1, 0);
    ::close(c);
  });
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  auto response = Exchange(HttpRequest::Post(url, "x", {{"X-Salt", ""}, {"X-Token", "t"}}));
  // Must come before received is read, since the server thread writes to it without a lock.
  server.join();
  ::close(listener);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
  // The line breaks on both sides pin the whole line, so neither a missing header nor a space
  // after the colon would pass.
  EXPECT_NE(received.find("\r\nX-Salt:\r\n"), std::string::npos) << received;
  EXPECT_NE(received.find("\r\nX-Token: t\r\n"), std::string::npos) << received;
}

TEST_F(HttpTest, NoServerAndTimeoutsComeBackAsErrors) {
  int closedPort = FreePort();  // nobody listens there
  auto refused = Exchange(HttpRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/"));
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->ok());
  EXPECT_FALSE(refused->error.empty());
  // Status 0 with an error text means that no HTTP reply came at all, unlike the 404 case.
  EXPECT_EQ(refused->status, 0);

  LoopbackServer slow([](httplib::Server& s) {
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("late", "text/plain");
    });
  });
  auto slowRequest = HttpRequest::Get(slow.Url("/slow"));
  // 0.3 s is well below the 0.8 s the handler sleeps, so the client gives up first.
  slowRequest.timeoutSeconds = 0.3;
  auto late = Exchange(slowRequest);
  ASSERT_TRUE(late);
  EXPECT_FALSE(late->ok());
  // Leaves out the first letter so that both "Timeout" and "timeout" match.
  EXPECT_NE(late->error.find("imeout"), std::string::npos) << late->error;
}

TEST_F(HttpTest, ARequestWhoseOwnerIsGoneNeverCallsBack) {
  LoopbackServer server([](httplib::Server& s) {
    s.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  });
  auto owner = std::make_unique<engine::Owner>();
  bool called = false;
  Http::Send(HttpRequest::Get(server.Url("/x")), owner->Handle(), [&](const HttpResponse&) { called = true; });
  // The owner goes before any frame has run, so a reply can only arrive after it is gone.
  owner.reset();
  for (int i = 0; i < 400 && Http::InFlight() > 0; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Losing the owner silences the callback, but the request must still be cleared away and not
  // stay in flight for good.
  EXPECT_EQ(Http::InFlight(), 0u);
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, StreamsTheBodyWithProgress) {
  const std::string payload(300000, 'z');
  LoopbackServer server([&](httplib::Server& s) {
    s.Get("/bundle", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(payload, "application/octet-stream");
    });
  });
  std::string streamed;
  std::int64_t lastReceived = 0, total = 0;
  auto req = HttpRequest::Get(server.Url("/bundle"));
  // Returning true asks for more data. With a receiver set, the chunks go to it and the response's
  // own body stays empty, so large downloads need not be held twice.
  req.onData = [&](std::string_view chunk) {
    streamed.append(chunk);
    return true;
  };
  req.onProgress = [&](std::int64_t received, std::int64_t expected) {
    // Progress may repeat a value but must not go back, and the last report has to cover all
    // 300000 bytes.
    EXPECT_GE(received, lastReceived);
    lastReceived = received;
    total = expected;
  };
  auto r = Exchange(req);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok());
  EXPECT_TRUE(r->body.empty());
  EXPECT_EQ(streamed, payload);
  EXPECT_EQ(lastReceived, static_cast<std::int64_t>(payload.size()));
  EXPECT_EQ(total, static_cast<std::int64_t>(payload.size()));

  auto refuse = HttpRequest::Get(server.Url("/bundle"));
  // Refusing the very first chunk ends the transfer, which still completes with a response that
  // carries the reason.
  refuse.onData = [](std::string_view) { return false; };
  auto aborted = Exchange(refuse);
  ASSERT_TRUE(aborted);
  EXPECT_FALSE(aborted->ok());
  EXPECT_EQ(aborted->error, "aborted by the receiver");
}

TEST_F(HttpTest, CancelledRequestsAreDropped) {
  LoopbackServer server([](httplib::Server& s) {
    s.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  });
  bool called = false;
  auto h = Http::Send(HttpRequest::Get(server.Url("/x")), engine::AppOwner(), [&](const HttpResponse&) { called = true; });
  EXPECT_TRUE(h.IsPending());
  h.Cancel();
  // Cancelling counts at once, without waiting for a frame; the frames below give a late reply the
  // chance to show up wrongly.
  EXPECT_FALSE(h.IsPending());
  Frames(20);
  EXPECT_FALSE(called);
}

// A collector that streamed an endless reply grew the body to 2.5 GB (with frames of 600 ms
// on the way) until std::bad_alloc came out of libcurl's write callback. A reply now stops
// at its request's body limit, kept or streamed, and completes with "too large"; a reply of
// exactly the limit still arrives whole.
TEST_F(HttpTest, RepliesPastTheBodyLimitStopThereAndSayTooLarge) {
  constexpr std::size_t kLimit = 64 * 1024;
  const std::string exact(kLimit, 'e');
  // Atomic because the server's threads add to it while the test thread reads it.
  std::atomic<std::size_t> endlessSent{0};
  LoopbackServer server([&](httplib::Server& s) {
    s.Get("/exact", [&](const httplib::Request&, httplib::Response& res) { res.set_content(exact, "text/plain"); });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1 << 20, 'b'), "text/plain");
    });
    // No length announced; up to 64 MB (then it ends), in pieces of 64 KB.
    s.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& sink) {
        static const std::string piece(64 * 1024, 'x');
        if (endlessSent >= (std::size_t{64} << 20)) {
          sink.done();
          return true;
        }
        endlessSent += piece.size();
        // write returns false once the client has hung up, and handing that on ends the provider.
        // This is how the endless reply stops early.
        return sink.write(piece.data(), piece.size());
      });
    });
  });
  struct Case {
    const char* path;
    std::size_t limit;
    bool streamed;
    bool arrives;
  };
  // The limit is inclusive: 65536 bytes pass a limit of 65536. The /big reply has 1048576 bytes,
  // 16 times as much. The endless one runs against the default limit, with no announced length to
  // judge by, so only counting the received bytes can stop it.
  const Case kCases[] = {
      {"/exact", kLimit, false, true},
      {"/exact", kLimit, true, true},
      {"/big", kLimit, false, false},
      {"/big", kLimit, true, false},
      {"/endless", HttpRequest::kDefaultMaxBodyBytes, false, false},
  };
  for (const Case& c : kCases) {
    auto request = HttpRequest::Get(server.Url(c.path));
    request.maxBodyBytes = c.limit;
    std::string streamed;
    if (c.streamed) {
      request.onData = [&](std::string_view chunk) {
        streamed.append(chunk);
        return true;
      };
    }
    auto r = Exchange(request);
    ASSERT_TRUE(r) << c.path;
    const std::string& got = c.streamed ? streamed : r->body;
    if (c.arrives) {
      EXPECT_TRUE(r->ok()) << c.path << ": " << r->error;
      EXPECT_EQ(got, exact);
      continue;
    }
    EXPECT_FALSE(r->ok()) << c.path;
    EXPECT_EQ(r->error, "too large: the reply body passes " + std::to_string(c.limit) + " bytes") << c.path;
    // What was kept or streamed before the stop may be shorter than the limit, but a receiver must
    // not see a byte beyond it.
    EXPECT_LE(got.size(), c.limit) << c.path;
  }
  EXPECT_LT(endlessSent.load(), std::size_t{64} << 20) << "the endless reply was stopped, not read to its end";
}

// A receiver that throws never lets the exception into libcurl: it is logged and the
// transfer ends as refused by the receiver.
TEST_F(HttpTest, AReceiverThatThrowsEndsTheTransfer) {
  LoopbackServer server([](httplib::Server& s) {
    s.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("xyz", "text/plain"); });
  });
  auto request = HttpRequest::Get(server.Url("/x"));
  // The return type is spelled out because a body that only throws would be deduced as void.
  request.onData = [](std::string_view) -> bool { throw std::runtime_error("disk full"); };
  engine::LogCapture log;
  auto r = Exchange(request);
  ASSERT_TRUE(r);
  // The same text as for a receiver that returns false; the exception's own message is found only
  // in the log.
  EXPECT_EQ(r->error, "aborted by the receiver");
  EXPECT_TRUE(log.Contains("disk full"));
}

}  // namespace

