/*
 * Serves each accepted connection in a loop of waiting, parsing and answering, and closes the
 * socket when the loop ends. The library reads and writes through a Connection, which buffers
 * input and limits how long each wait may last. Between requests a thread polls its socket
 * together with one shared eventfd; StopServing sets stopping_ and then writes to that eventfd,
 * which wakes all the waiting threads.
 */
#include "gameserver/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace gameserver {

namespace {

// Waits for `events` on the socket for at most `timeoutMs`, across signals.
bool WaitFor(socket_t sock, short events, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{sock, events, 0};
    int rc = ::poll(&p, 1, timeoutMs);
    // Also true for a hang-up or an error, which poll() reports unasked; the recv or send that
    // follows brings it to light.
    if (rc > 0) return true;
    if (rc == 0 || errno != EINTR) return false;
    // Counts down to the fixed deadline, so signals cannot stretch the wait: interrupted after 300
    // of 1000 ms, it goes on for about 700.
    timeoutMs = static_cast<int>(
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
  }
}

int Millis(time_t sec, time_t usec) {
  // 5 s and 250,000 us give 5250 ms. The clamp to between 0 and one day keeps the value within int
  // and never negative, which poll() would take as no limit.
  long long ms = static_cast<long long>(sec) * 1000 + static_cast<long long>(usec) / 1000;
  return static_cast<int>(std::clamp<long long>(ms, 0, 24LL * 3600 * 1000));
}

void NameOf(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
    ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  ip = text;
}

// One accepted connection as the library reads and writes it. Reads are
// buffered: the request parser takes its lines a byte at a time.
class Connection final : public httplib::Stream {
 public:
  Connection(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
      : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

  bool Buffered() const { return offset_ < size_; }

  // The buffer is asked first, since bytes already taken from the socket no longer make poll()
  // report it readable.
  bool is_readable() const override { return Buffered() || WaitFor(sock_, POLLIN, readTimeoutMs_); }

  bool is_writable() const override {
    if (!WaitFor(sock_, POLLOUT, writeTimeoutMs_)) return false;
    // Writable but closed by the peer: nothing written would arrive.
    pollfd p{sock_, POLLIN, 0};
    // No pending input means the peer has not closed. Otherwise the peek tells data (1) from a
    // close (0) and leaves the byte in place for the next read.
    if (::poll(&p, 1, 0) <= 0) return true;
    char byte;
    return ::recv(sock_, &byte, 1, MSG_PEEK) > 0;
  }

  ssize_t read(char* ptr, size_t size) override {
    if (Buffered()) {
      size_t n = std::min(size, size_ - offset_);
      std::memcpy(ptr, buffer_.data() + offset_, n);
      offset_ += n;
      return static_cast<ssize_t>(n);
    }
    if (!is_readable()) return -1;
    offset_ = size_ = 0;
    // A read at least as large as the buffer goes straight to the caller and saves a copy; the
    // buffer is empty here, so no bytes are overtaken.
    if (size >= buffer_.size()) return Receive(ptr, size);
    ssize_t n = Receive(buffer_.data(), buffer_.size());
    if (n <= 0) return n;
    size_t give = std::min(size, static_cast<size_t>(n));
    std::memcpy(ptr, buffer_.data(), give);
    // If 300 bytes arrive for a read of 1, offset_ becomes 1 and size_ 300, and the other 299 are
    // served without a system call.
    offset_ = give;
    size_ = static_cast<size_t>(n);
    return static_cast<ssize_t>(give);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    for (;;) {
      // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
      // SIGPIPE, which by default ends the process. The count returned may be less than size.
      ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) NameOf(addr, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) NameOf(addr, ip, port);
  }

  socket_t socket() const override { return sock_; }

 private:
  ssize_t Receive(char* ptr, size_t size) {
    for (;;) {
      ssize_t n = ::recv(sock_, ptr, size, 0);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  socket_t sock_;
  int readTimeoutMs_;
  int writeTimeoutMs_;
  std::array<char, 4096> buffer_{};
  // The unread bytes are those from offset_ up to size_; the buffer is empty when the two are
  // equal.
  size_t offset_ = 0;
  size_t size_ = 0;
};

// Small replies go out at once instead of waiting for the acknowledgement of
// the headers written just before them.
void SendAtOnce(socket_t sock) {
  int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

}  // namespace

HttpServer::HttpServer() {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  set_tcp_nodelay(true);
}

HttpServer::~HttpServer() {
  StopServing();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void HttpServer::StopServing() {
  // Only the first caller writes to the eventfd. The flag is set before the write, so a thread
  // woken by it finds stopping_ true.
  if (!stopping_.exchange(true) && wakeFd_ >= 0) {
    uint64_t one = 1;
    // Never read back: the descriptor stays readable for every waiter.
    (void)!::write(wakeFd_, &one, sizeof one);
  }
  stop();
}

bool HttpServer::WaitForRequest(socket_t sock, bool buffered) const {
  // Tested before the buffer, so a further request that was already read is not started once the
  // server stops.
  if (stopping_) return false;
  if (buffered) return true;
  int timeoutMs = Millis(keep_alive_timeout_sec_, 0);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::array<pollfd, 2> fds{pollfd{sock, POLLIN, 0}, pollfd{wakeFd_, POLLIN, 0}};
    // Without an eventfd only the socket is polled, and a stop is noticed when that poll returns.
    int rc = ::poll(fds.data(), wakeFd_ >= 0 ? 2 : 1, timeoutMs);
    if (rc < 0 && errno == EINTR) {
      timeoutMs = static_cast<int>(std::max<long long>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
      continue;
    }
    // Stopping wins even when the client's bytes arrived at the same moment.
    if (rc <= 0 || stopping_) return false;
    // Bytes, or the peer's close, which the request parser then reads as such.
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  SendAtOnce(sock);
  Connection connection(sock, Millis(read_timeout_sec_, read_timeout_usec_),
                        Millis(write_timeout_sec_, write_timeout_usec_));
  bool ok = false;
  // At least one request is served even if the limit is 0. With a limit of 5, left runs from 5 to
  // 1, and at 1 the library is told that this is the last.
  for (size_t left = std::max<size_t>(1, keep_alive_max_count_); left > 0; --left) {
    if (!WaitForRequest(sock, connection.Buffered())) break;
    bool closed = false;
    ok = process_request(connection, left == 1 || stopping_, closed, nullptr);
    if (!ok || closed) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace gameserver
