// Connections kept alive between requests: each request on one connection
// is answered in turn, requests sent back to back are all answered, and a
// stop ends idle connections at once. The keep-alive time here is an hour:
// a stop that waited for idle clients would hang this test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/unit/gameserver/ServerTestSupport.h"

namespace {

class ConnectionTest : public gstest::ServerTest {
 protected:
  void Configure(gameserver::GameServerOptions& o) override { o.keepAliveSeconds = 3600; }

  int Connect() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
  }

  static bool SendAll(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  // Reads one reply (headers and a Content-Length body) from `pending` and
  // the socket; empty when the connection ended first.
  static std::string ReadReply(int fd, std::string& pending) {
    for (;;) {
      auto end = pending.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = 0;
        auto at = pending.find("Content-Length: ");
        if (at != std::string::npos && at < end) length = std::stoul(pending.substr(at + 16));
        if (pending.size() >= end + 4 + length) {
          std::string reply = pending.substr(0, end + 4 + length);
          pending.erase(0, end + 4 + length);
          return reply;
        }
      }
      char buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return {};
      pending.append(buf, static_cast<std::size_t>(n));
    }
  }

  // An end or a reset: a connection still waiting in the listen queue at the
  // stop is reset rather than closed.
  static bool Closed(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, 0) <= 0;
  }

  const std::string request_ = "GET /login/serverTime/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
};

TEST_F(ConnectionTest, OneConnectionCarriesRequestAfterRequestAndStopEndsItWhileIdle) {
  int fd = Connect();
  std::string pending;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SendAll(fd, request_));
    std::string reply = ReadReply(fd, pending);
    ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << "request " << i << ": " << reply;
    EXPECT_EQ(reply.find("Connection: close"), std::string::npos) << "request " << i << " closed the connection";
  }
  // Two requests in one write: the second is already read with the first.
  ASSERT_TRUE(SendAll(fd, request_ + request_));
  EXPECT_EQ(ReadReply(fd, pending).rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(ReadReply(fd, pending).rfind("HTTP/1.1 200", 0), 0u);

  server->Stop();
  EXPECT_TRUE(Closed(fd)) << "the idle connection outlived the server";
  ::close(fd);
  EXPECT_TRUE(sl::Log::CapturedContains("gameserver: stopped"));
}

TEST_F(ConnectionTest, StopWithManyIdleConnectionsAndARestartServesAgain) {
  std::vector<int> fds;
  for (int i = 0; i < 6; ++i) {
    int fd = Connect();
    std::string pending;
    ASSERT_TRUE(SendAll(fd, request_));
    ASSERT_FALSE(ReadReply(fd, pending).empty());
    fds.push_back(fd);
  }
  fds.push_back(Connect());  // connected, never asked anything
  RestartServer();
  for (int fd : fds) {
    EXPECT_TRUE(Closed(fd));
    ::close(fd);
  }
  int fd = Connect();
  std::string pending;
  ASSERT_TRUE(SendAll(fd, request_));
  EXPECT_EQ(ReadReply(fd, pending).rfind("HTTP/1.1 200", 0), 0u);
  ::close(fd);
}

}  // namespace
