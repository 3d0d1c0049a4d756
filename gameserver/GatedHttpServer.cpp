/*
 * Lets cpp-httplib parse, route and answer requests that are already whole in memory. An accepted
 * socket goes from the library to the gate; a complete request comes back through ServeWhole,
 * which wraps it in a stream that reads from the string and writes through the caller's writer.
 * Without a gate, an accepted socket is closed unanswered.
 */
#include "gameserver/GatedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace gameserver {

namespace {

// The accept thread hands each socket on at once; nothing queues here.
class HandOnQueue : public httplib::TaskQueue {
 public:
  // Runs the job on the calling thread, so the socket is handed on before the next one is
  // accepted.
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

void Address(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // Cleared first, so a failed lookup gives an empty address and port 0.
  ip.clear();
  port = 0;
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// A whole request already read, and the socket to answer on.
class WholeRequestStream : public httplib::Stream {
 public:
  WholeRequestStream(int fd, const std::string& request, const ConnectionGate::Writer& write)
      : fd_(fd), request_(request), write_(write) {}

  bool is_readable() const override { return pos_ < request_.size(); }
  bool is_writable() const override { return !failed; }
  ssize_t read(char* ptr, size_t size) override {
    // With 10 bytes held and 8 read, a request for 4 gives 2 and the next gives 0, the end of
    // input.
    size_t n = std::min(size, request_.size() - pos_);
    std::memcpy(ptr, request_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    // A failure sticks: after one refused write the writer is not called again.
    if (failed || !write_(ptr, size)) {
      failed = true;
      return -1;
    }
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

  bool failed = false;

 private:
  int fd_;
  // This and the writer are borrowed, so both must outlive the stream.
  const std::string& request_;
  const ConnectionGate::Writer& write_;
  size_t pos_ = 0;
};

}  // namespace

GatedHttpServer::GatedHttpServer() {
  new_task_queue = [] { return new HandOnQueue(); };
}

void GatedHttpServer::WidenBacklog(int backlog) {
  socket_t sock = svr_sock_;
  // Calling listen() again on a listening socket just changes its backlog.
  if (sock != INVALID_SOCKET) ::listen(sock, backlog);
}

bool GatedHttpServer::ServeWhole(int fd, const std::string& request, bool lastRequest,
                                 const ConnectionGate::Writer& write) {
  WholeRequestStream stream(fd, request, write);
  bool closed = false;
  bool ok = process_request(stream, lastRequest, closed, nullptr);
  // True only when the connection can carry another request: this one was processed, the library
  // did not mark the connection closed, and no write was refused.
  return ok && !closed && !stream.failed;
}

bool GatedHttpServer::process_and_close_socket(socket_t sock) {
  if (gate_) {
    gate_->Adopt(sock);
  } else {
    ::close(sock);
  }
  return true;
}

}  // namespace gameserver
