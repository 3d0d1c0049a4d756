// Slow, oversized and crowding clients against the real server on loopback:
// none of them may keep the server from answering a normal request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"

namespace {

// A raw connection, for requests no well-behaved client would send.
class RawConnection {
 public:
  // Connects to loopback right away. A failed connect is remembered in connected_ rather than
  // reported, which leaves it to the test to check Connected().
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connected() const { return connected_; }
  // False once the server has closed or reset the connection.
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      // send may take only part of a large head, so the loop goes on from the first unsent byte.
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE, which would by default end the test process.
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // What the server sends until it closes (or `limitMs` passes: a test that
  // would hang instead fails).
  std::string ReadUntilClosed(int limitMs = 20000) {
    std::string out;
    char buf[4096];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      // The limit applies to each wait for more bytes, so a reply arriving in pieces can take
      // longer in total. Timeout, close and error all end the loop, and whatever had arrived by
      // then is returned.
      if (::poll(&p, 1, limitMs) <= 0) break;
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

int StatusOf(const std::string& reply) {
  // Twelve characters are the nine of "HTTP/1.1 " and three for the code, so "HTTP/1.1 431" gives
  // 431. An empty or cut-off reply gives -1, which equals no real status.
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return -1;
  return std::stoi(reply.substr(9, 3));
}

// Leaves out the blank line that ends a head, so a test can append more headers first.
const std::string kTimeRequest = "GET /login/serverTime/ HTTP/1.1\r\nHost: 127.0.0.1\r\n";

// Two request threads are few enough for six slow clients to outnumber them. The 3000 ms limit
// lets an unfinished request time out well within the 20 seconds that ReadUntilClosed waits.
class HostileClientTest : public gstest::ServerTest {
 protected:
  void Configure(gameserver::GameServerOptions& o) override {
    o.threads = 2;
    o.requestTimeoutMs = 3000;
  }

  bool TimeAnswers() {
    auto r = Client()->Get("/login/serverTime/");
    return r && r->status == 200;
  }
};

TEST_F(HostileClientTest, OversizedHeadsAreRefusedWith431AndTheServerGoesOn) {
  struct Case {
    const char* what;
    std::string head;
  };
  std::string manyLines = kTimeRequest;
  for (int i = 0; i < 500; ++i) manyLines += "X-Filler-" + std::to_string(i) + ": a\r\n";
  std::string oneHugeLine = kTimeRequest + "X-Filler: " + std::string(100 * 1024, 'a') + "\r\n";
  std::string enormous = kTimeRequest;
  const std::string line = "X-Filler: " + std::string(1000, 'b') + "\r\n";
  while (enormous.size() < 22u << 20) enormous += line;
  // Each head is too large in its own way: number of lines, length of one line, total size. The
  // last has no closing blank line, so the refusal must come before the head is complete.
  const Case cases[] = {
      {"500 header lines", manyLines + "\r\n"},
      {"a 100 KiB header line", oneHugeLine + "\r\n"},
      {"22 MB of headers, never ended", enormous},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection conn(port);
    ASSERT_TRUE(conn.Connected());
    // Sends from a second thread because the server may answer and close while megabytes are still
    // on their way; the reply has to be read meanwhile. The result of Send is ignored, as a
    // refused head may be cut off.
    std::thread sender([&] { conn.Send(c.head); });
    std::string reply = conn.ReadUntilClosed();
    sender.join();
    EXPECT_EQ(StatusOf(reply), 431) << reply.substr(0, 200);
    EXPECT_NE(reply.find("\"Code\":0"), std::string::npos);
    EXPECT_TRUE(TimeAnswers());
  }
}

TEST_F(HostileClientTest, AHeadOfNormalSizeIsServed) {
  std::string head = kTimeRequest;
  // Forty lines of about 215 bytes make some 8.6 KB, which must be accepted. The "Connection:
  // close" added below makes the server end the connection, which is what ReadUntilClosed waits
  // for.
  for (int i = 0; i < 40; ++i) head += "X-Filler-" + std::to_string(i) + ": " + std::string(200, 'c') + "\r\n";
  RawConnection conn(port);
  ASSERT_TRUE(conn.Send(head + "Connection: close\r\n\r\n"));
  EXPECT_EQ(StatusOf(conn.ReadUntilClosed()), 200);
}

TEST_F(HostileClientTest, ClientsTricklingTheirHeadsDoNotStopOthers) {
  // More trickling clients than request threads, each sending a header line
  // every 100 ms for as long as the test runs (or 15 s at most).
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(slow.back()->Send("POST /login/getData/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  std::atomic<bool> done{false};
  std::atomic<bool> trickling{true};
  std::thread trickler([&] {
    for (int tick = 0; tick < 150 && !done; ++tick) {
      for (auto& c : slow) c->Send("X-Slow: " + std::to_string(tick) + "\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    trickling = false;
  });
  // Half-sent requests as well: a head that stops in the middle.
  std::vector<std::unique_ptr<RawConnection>> halfSent;
  for (int i = 0; i < 6; ++i) {
    halfSent.push_back(std::make_unique<RawConnection>(port));
    // The blank line is sent, so the body is what stops here, after five of its 100 promised
    // bytes.
    halfSent.back()->Send("POST /login/getData/ HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"Acc");
  }
  const bool answered = TimeAnswers();
  // Must be read before `done` is set: the value is then still true only if the answer came while
  // the slow clients were sending.
  const bool whileTrickling = trickling.load();
  done = true;
  trickler.join();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(whileTrickling) << "the normal request was answered only once the slow clients stopped";
}

TEST_F(HostileClientTest, ARequestThatDoesNotArriveWholeInTimeIsAnswered408) {
  RawConnection conn(port);
  // One of 50 body bytes arrives and the connection stays open, so only the request timeout can
  // bring about an answer.
  ASSERT_TRUE(conn.Send("POST /login/getData/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 50\r\n\r\n{"));
  std::string reply = conn.ReadUntilClosed();
  EXPECT_EQ(StatusOf(reply), 408) << reply;
  EXPECT_TRUE(TimeAnswers());
}

// Two threads and one place in the queue mean that three waiting requests fill the server and a
// fourth has nowhere to go.
class BusyServerTest : public gstest::ServerTest {
 protected:
  void Configure(gameserver::GameServerOptions& o) override {
    o.threads = 2;
    o.queueLimit = 1;
  }
};

TEST_F(BusyServerTest, WhenEveryThreadIsHeldAndTheQueueIsFullANewRequestIsRefusedAtOnce) {
  // The fault covers two requests, so the queued one is served normally once a thread is free.
  // With -1 the two stay held until ReleaseStalled.
  server->Faults().Set("serverTime", {gameserver::FaultMode::Stall, -1, 2});
  std::vector<std::thread> held;
  std::atomic<int> heldAnswered{0};
  for (int i = 0; i < 2; ++i) {
    held.emplace_back([&] {
      auto r = Client()->Get("/login/serverTime/");
      if (r && r->status == 200) ++heldAnswered;
    });
  }
  // Both threads must be held before the third request goes out, or it could be given a thread
  // instead of a place in the queue.
  ASSERT_TRUE(server->Faults().WaitUntilHeld("serverTime", 2, std::chrono::seconds(20)));
  // The queue takes one more; the next one is refused.
  std::thread queued([&] {
    auto r = Client()->Get("/login/serverTime/");
    if (r && r->status == 200) ++heldAnswered;
  });
  // Polls for up to 2000 times 10 ms, about 20 seconds. Sending the next request before the queue
  // is full would get it queued, not refused.
  for (int i = 0; i < 2000 && server->QueuedRequests() < 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(server->QueuedRequests(), 1u);
  auto client = Client();
  // A request that is left waiting instead of refused ends after 10 seconds with status -1, so the
  // test fails rather than hangs.
  client->set_read_timeout(10, 0);
  auto refused = client->Get("/login/serverTime/");
  const int status = refused ? refused->status : -1;
  // The refusal was received while the other three were still waiting. They can finish only after
  // this release, so it has to come before the joins.
  server->Faults().ReleaseStalled();
  for (auto& t : held) t.join();
  queued.join();
  EXPECT_EQ(status, 503);
  if (refused) {
    EXPECT_NE(refused->body.find("服务器繁忙"), std::string::npos);
  }
  // Two held and one queued: waiting delayed their answers but lost none.
  EXPECT_EQ(heldAnswered.load(), 3);
  EXPECT_TRUE(Client()->Get("/login/serverTime/"));
}

}  // namespace
