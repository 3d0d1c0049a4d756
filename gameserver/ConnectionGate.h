#pragma once
// The game server's front door: every accepted connection waits here, on one
// thread that watches all of them, until a whole request (head and body) has
// arrived; only then does a request thread take it. A slow or stalled client
// therefore holds no request thread, and a client cannot make the server
// keep an endless head:
// - a request must arrive whole within `requestTimeoutMs` of its first byte
//   (else HTTP 408), and its reply be taken within `writeTimeoutMs`;
// - a head over `maxHeaderBytes` or `maxHeaderCount` lines is answered 431;
// - a body announced over `maxBodyBytes` is answered 413 unread, a body
//   without a length (chunked) 411;
// - at most `maxConnections` are open (an idle keep-alive connection is
//   closed to make room, else the newcomer is answered 503), and at most
//   `queueLimit` whole requests wait for a request thread (more are
//   answered 503 at once, so the client can try again).
// Refusals carry the server's JSON refusal body and close the connection.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gameserver {

struct ConnectionGateOptions {
  int requestTimeoutMs = 5000;
  int writeTimeoutMs = 5000;
  int idleTimeoutMs = 5000;  // a kept-alive connection with no new request
  std::size_t maxHeaderBytes = 32 * 1024;
  std::size_t maxHeaderCount = 100;
  std::size_t maxBodyBytes = 4u << 20;
  std::size_t maxConnections = 512;
  std::size_t queueLimit = 128;
  int threads = 16;
  int maxRequestsPerConnection = 100;
};

struct ConnectionGateStats {
  std::size_t timedOut = 0;     // 408
  std::size_t headTooLarge = 0; // 431
  std::size_t refusedBusy = 0;  // 503 (queue or connections full)
  std::size_t served = 0;
};

class ConnectionGate {
 public:
  // Serves one whole request held in `request` on socket `fd`; the reply is
  // written through `write` (which keeps to the write deadline). Returns
  // whether the connection may carry another request.
  using Writer = std::function<bool(const char* data, std::size_t size)>;
  using Handler = std::function<bool(int fd, const std::string& request, bool lastRequest, const Writer& write)>;

  ConnectionGate(ConnectionGateOptions options, Handler handler);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // Takes an accepted socket; it is closed by the gate.
  void Adopt(int fd);
  // Closes every waiting connection, lets the requests being served finish
  // and waits for the threads.
  void Stop();
  ConnectionGateStats Stats() const;
  // Whole requests waiting for a request thread now.
  std::size_t Queued() const;

  // A whole HTTP reply refusing with `status`, the server's JSON refusal
  // (`Code` 0 and `msg`) as its body, closing the connection.
  static std::string RefusalResponse(int status, const std::string& msg);

 private:
  struct Connection;
  using Clock = std::chrono::steady_clock;

  void ReceptionLoop();
  void WorkerLoop();
  // Reads what the socket has; false when the connection is to be dropped.
  bool ReadAvailable(Connection& c);
  // Looks at the buffer: 0 not whole yet, 1 a whole request, or an HTTP
  // status to refuse with.
  int Examine(Connection& c);
  void Refuse(std::unique_ptr<Connection> c, int status, const std::string& msg);
  void Wake();

  ConnectionGateOptions options_;
  Handler handler_;

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<Connection>> incoming_;   // adopted or returned, not yet watched
  std::deque<std::unique_ptr<Connection>> queue_;       // whole requests waiting for a thread
  std::size_t busy_ = 0;  // requests being served
  bool stopping_ = false;
  ConnectionGateStats stats_;

  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread reception_;
  std::vector<std::thread> workers_;
};

}  // namespace gameserver
