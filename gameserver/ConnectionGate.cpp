/*
 * Takes in HTTP connections on one reception thread and hands whole requests to a set of worker
 * threads, so a slow sender never occupies a worker. An adopted socket enters `incoming_`, is
 * polled and read by the reception thread, moves to `queue_` once its request is complete, and
 * returns to `incoming_` after the reply if it is kept alive. The connection object moves along
 * with it, so one thread at a time owns it and its fields need no lock; `mutex_` guards the two
 * lists, the counters and the stop flag. A byte in a pipe interrupts the poll when something
 * changes.
 */
#include "gameserver/ConnectionGate.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "wire/ServerRecords.h"
#include "wire/WireProtocol.h"

namespace gameserver {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// One connection's turn at the reception thread, so a fast sender cannot
// starve the others.
constexpr std::size_t kReadPerTurn = 256 * 1024;
// After a refusal the rest of what the client sends is read and dropped
// for a moment, so the refusal is not lost to a reset.
constexpr int kDrainMs = 1000;

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// Header names ignore case; folding just A to Z keeps the result independent of the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Gives up as soon as the socket would block, because the reception thread calls it and must not
// wait for one client. MSG_NOSIGNAL turns a write to a closed peer into an error instead of a
// SIGPIPE that could end the process.
void SendBestEffort(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

int MillisUntil(std::chrono::steady_clock::time_point t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
  // A deadline already past gives 0, never a negative number, which poll would take as "wait
  // forever"; one 30 s away gives 1000.
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000));
}

}  // namespace

// Neither flag set means idle: no byte of a request has come. The destructor closes the socket, so
// dropping the owning pointer is how a connection ends.
struct ConnectionGate::Connection {
  int fd = -1;
  std::string buffer;
  bool receiving = false;  // a request has begun
  bool draining = false;   // refused; what still comes is dropped
  bool continueSent = false;
  std::size_t scanned = 0;   // where the search for the head's end goes on
  std::size_t headEnd = 0;   // 0 until the head is whole
  // Head plus body in bytes, set once the head has been read; bytes past it belong to the next
  // request.
  std::size_t requestSize = 0;
  // Above 0 the connection has been admitted before and skips the connection limit when it comes
  // back.
  int served = 0;
  // Means the idle limit, the request limit or the end of draining, depending on the flags.
  Clock::time_point deadline;
  Clock::time_point lastActive;

  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

ConnectionGate::ConnectionGate(ConnectionGateOptions options, Handler handler)
    : options_(options), handler_(std::move(handler)) {
  int fds[2];
  // Non-blocking at both ends: the reader can empty the pipe without hanging, and a waker never
  // stalls on a full one.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("the connection gate has no wake pipe");
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  reception_ = std::thread([this] { ReceptionLoop(); });
  const int threads = std::max(1, options_.threads);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

// The pipe closes after Stop has joined the threads, because both kinds of thread use it until
// they end.
ConnectionGate::~ConnectionGate() {
  Stop();
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

std::string ConnectionGate::RefusalResponse(int status, const std::string& msg) {
  // Content-Length counts bytes, as the UTF-8 body needs, not characters.
  std::string body = sl::json::Write(game::ServerReplyData{msg, 0});
  return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\nContent-Type: " +
         std::string(game::kJsonContentType) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

void ConnectionGate::Wake() {
  char byte = 1;
  // A failed write on a full pipe can be ignored: the bytes already there will wake the poll.
  [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
}

// Takes over the socket: from here on it is closed by the gate, also when the gate is already
// stopping.
void ConnectionGate::Adopt(int fd) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  // A reply goes out the moment it is written: without this the body waits
  // behind the head for the client's delayed acknowledgement (about 40 ms a
  // request on a reused connection).
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  auto c = std::make_unique<Connection>();
  c->fd = fd;
  c->lastActive = Clock::now();
  c->deadline = c->lastActive + std::chrono::milliseconds(options_.idleTimeoutMs);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;  // closed with `c`
    incoming_.push_back(std::move(c));
  }
  Wake();
}

// Reception is joined before the workers. A worker leaves only when the queue is empty, so
// requests it still finds there are answered, as the last on their connection. Whatever remains in
// the lists afterwards is closed by the two clears. A second call returns early.
void ConnectionGate::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ && !reception_.joinable()) return;
    stopping_ = true;
  }
  Wake();
  ready_.notify_all();
  if (reception_.joinable()) reception_.join();
  for (auto& t : workers_) {
    if (t.joinable()) t.join();
  }
  workers_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  incoming_.clear();
  queue_.clear();
}

ConnectionGateStats ConnectionGate::Stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

std::size_t ConnectionGate::Queued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

// Must be called without `mutex_` held, since it locks it twice itself. The refused connection
// goes back through `incoming_`, so the reception thread drains it until its new deadline; while
// stopping it is closed at once.
void ConnectionGate::Refuse(std::unique_ptr<Connection> c, int status, const std::string& msg) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status == 408) ++stats_.timedOut;
    if (status == 431) ++stats_.headTooLarge;
    if (status == 503) ++stats_.refusedBusy;
  }
  SendBestEffort(c->fd, RefusalResponse(status, msg));
  ::shutdown(c->fd, SHUT_WR);
  c->draining = true;
  c->buffer.clear();
  c->buffer.shrink_to_fit();
  c->deadline = Clock::now() + std::chrono::milliseconds(kDrainMs);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!stopping_) {
    incoming_.push_back(std::move(c));
    Wake();
  }
}

// False means the peer closed or the socket failed, and the caller drops the connection. True also
// covers a read cut short by a limit: poll reports the unread bytes again on the next turn.
bool ConnectionGate::ReadAvailable(Connection& c) {
  std::size_t total = 0;
  char chunk[kReadChunk];
  while (total < kReadPerTurn) {
    ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (n == 0) return false;
    total += static_cast<std::size_t>(n);
    if (c.draining) continue;
    // The request's time starts at its first byte and later bytes do not extend it, so sending
    // slowly cannot hold a connection open.
    if (!c.receiving) {
      c.receiving = true;
      c.deadline = Clock::now() + std::chrono::milliseconds(options_.requestTimeoutMs);
    }
    c.buffer.append(chunk, static_cast<std::size_t>(n));
    // No more than a head and a body can need: the rest waits in the socket.
    if (c.buffer.size() > options_.maxHeaderBytes + options_.maxBodyBytes + 4) break;
  }
  return true;
}

// Returns 0 while bytes are missing, 1 when the request is whole, otherwise the HTTP status to
// refuse with. Once `headEnd` is set, later calls just compare sizes.
int ConnectionGate::Examine(Connection& c) {
  if (c.headEnd == 0) {
    // The blank line may be split between two reads, with up to 3 of its 4 bytes already seen:
    // after 100 scanned bytes the search resumes at 97.
    std::size_t from = c.scanned > 3 ? c.scanned - 3 : 0;
    std::size_t end = c.buffer.find("\r\n\r\n", from);
    std::size_t lookedAt = end == std::string::npos ? c.buffer.size() : end;
    std::size_t lines = 0;
    for (std::size_t i = 0; i + 1 < lookedAt; ++i) {
      if (c.buffer[i] == '\r' && c.buffer[i + 1] == '\n') ++lines;
    }
    if (lines > options_.maxHeaderCount) return 431;
    if (end == std::string::npos) {
      c.scanned = c.buffer.size();
      return c.buffer.size() > options_.maxHeaderBytes ? 431 : 0;
    }
    if (end + 4 > options_.maxHeaderBytes) return 431;
    c.headEnd = end + 4;

    // The length of the body, from the head.
    std::optional<std::size_t> length;
    bool expectContinue = false;
    // Skips the request line. With no headers, as in "GET / HTTP/1.1" and a blank line, this
    // equals end + 2 and the loop does not run.
    std::size_t lineStart = c.buffer.find("\r\n") + 2;
    while (lineStart < end + 2) {
      std::size_t lineEnd = c.buffer.find("\r\n", lineStart);
      std::string_view line(c.buffer.data() + lineStart, lineEnd - lineStart);
      std::size_t colon = line.find(':');
      if (colon != std::string_view::npos) {
        std::string_view name = TrimSpaces(line.substr(0, colon));
        std::string_view value = TrimSpaces(line.substr(colon + 1));
        // The body's end is found by Content-Length alone, so a body framed another way cannot be
        // measured.
        if (EqualsNoCase(name, "Transfer-Encoding")) return 411;
        if (EqualsNoCase(name, "Content-Length")) {
          std::size_t n = 0;
          auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
          // The whole value must be a number that fits: "12a", "-5" and an empty value give 400.
          // Repeating the same length is accepted, two different ones are not.
          if (ec != std::errc() || p != value.data() + value.size() || (length && *length != n)) return 400;
          length = n;
        }
        if (EqualsNoCase(name, "Expect") && EqualsNoCase(value, "100-continue")) {
          expectContinue = true;
          // Answered here; the request threads must not answer it again.
          c.buffer.replace(lineStart, colon, std::string(colon, 'X'));
        }
      }
      lineStart = lineEnd + 2;
    }
    const std::size_t body = length.value_or(0);
    if (body > options_.maxBodyBytes) return 413;
    c.requestSize = c.headEnd + body;
    // A client that has already sent the body is not waiting for the go-ahead.
    if (expectContinue && c.buffer.size() < c.requestSize && !c.continueSent) {
      c.continueSent = true;
      SendBestEffort(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
    }
  }
  return c.buffer.size() >= c.requestSize ? 1 : 0;
}

// One turn admits arrivals, handles deadlines and whole requests, then polls and reads. `watched`
// is local to this thread, so it needs no lock.
void ConnectionGate::ReceptionLoop() {
  std::vector<std::unique_ptr<Connection>> watched;
  std::vector<pollfd> fds;
  for (;;) {
    std::vector<std::unique_ptr<Connection>> arrived;
    std::size_t busy = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      arrived.swap(incoming_);
      busy = queue_.size() + busy_;
    }
    for (auto& c : arrived) {
      // Queued and running requests hold open connections too: with a limit of 4, 3 watched and 1
      // running, a newcomer finds the gate full.
      if (!c->draining && c->served == 0 && watched.size() + busy >= options_.maxConnections) {
        // Full: an idle kept-alive connection makes room, else the newcomer is refused.
        auto idle = std::min_element(watched.begin(), watched.end(), [](const auto& a, const auto& b) {
          // Idle connections sort first, then the one quiet for longest; if even the minimum is
          // not idle, none is.
          bool ai = !a->receiving && !a->draining, bi = !b->receiving && !b->draining;
          if (ai != bi) return ai;
          return a->lastActive < b->lastActive;
        });
        if (idle != watched.end() && !(*idle)->receiving && !(*idle)->draining) {
          watched.erase(idle);
        } else {
          sl::Log::Warning("gameserver: a connection is refused: " + std::to_string(options_.maxConnections) +
                           " are open");
          Refuse(std::move(c), 503, "服务器繁忙，请稍后再试");
          continue;
        }
      }
      watched.push_back(std::move(c));
    }

    // Deadlines, and requests already whole (pipelined behind the last one).
    const auto now = Clock::now();
    for (auto& c : watched) {
      if (!c) continue;
      if (c->draining) {
        if (now >= c->deadline) c.reset();
        continue;
      }
      // Looks at the buffer before polling, since bytes left behind an earlier request may already
      // be a whole one and poll would not report them.
      if (c->receiving && !c->buffer.empty()) {
        int verdict = Examine(*c);
        if (verdict == 1) {
          std::unique_lock<std::mutex> lock(mutex_);
          // Requests an idle thread is about to take are not waiting: two
          // arriving in one poll must not be refused while threads are free.
          const std::size_t threads = static_cast<std::size_t>(std::max(1, options_.threads));
          // With 4 threads, 1 busy and a queue limit of 8, 3 are idle and up to 11 requests may
          // sit in the queue.
          const std::size_t idle = threads > busy_ ? threads - busy_ : 0;
          if (queue_.size() >= options_.queueLimit + idle) {
            // Refuse locks the same mutex, so holding it here would deadlock.
            lock.unlock();
            sl::Log::Warning("gameserver: a request is refused: " + std::to_string(options_.queueLimit) +
                             " wait for a request thread");
            Refuse(std::move(c), 503, "服务器繁忙，请稍后再试");
          } else {
            queue_.push_back(std::move(c));
            lock.unlock();
            ready_.notify_one();
          }
          continue;
        }
        if (verdict > 1) {
          sl::Log::Warning("gameserver: a request is refused with HTTP " + std::to_string(verdict) +
                           " (its head or length is not acceptable)");
          Refuse(std::move(c), verdict, verdict == 431 ? "请求头过大" : verdict == 413 ? "请求过大" : "请求格式错误");
          continue;
        }
      }
      if (now >= c->deadline) {
        if (c->receiving) {
          sl::Log::Warning("gameserver: a request did not arrive whole within " +
                           std::to_string(options_.requestTimeoutMs) + " ms; refused with HTTP 408");
          Refuse(std::move(c), 408, "请求超时");
        } else {
          c.reset();  // an idle kept-alive connection
        }
      }
    }
    // Moved and closed connections left null entries. They must go before the poll list is built,
    // as the read loop below dereferences each entry it is told about.
    watched.erase(std::remove(watched.begin(), watched.end(), nullptr), watched.end());

    fds.clear();
    fds.push_back(pollfd{wakeRead_, POLLIN, 0});
    int timeout = 1000;
    for (auto& c : watched) {
      fds.push_back(pollfd{c->fd, POLLIN, 0});
      timeout = std::min(timeout, MillisUntil(c->deadline));
    }
    int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) {
      sl::Log::Error(std::string("gameserver: poll failed: ") + std::strerror(errno));
      // Keeps a lasting poll error from turning the loop into a busy spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (ready <= 0) continue;
    if (fds[0].revents) {
      char drain[256];
      // Empties the pipe, or the next poll would return at once for old wake-ups.
      while (::read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      // Entry 0 of `fds` is the wake pipe, so the indexes differ by one; `watched` must not change
      // between building `fds` and this loop. Hang-ups and errors also land here, and the read
      // turns them into a close.
      auto& c = watched[i - 1];
      if (!ReadAvailable(*c)) {
        c.reset();
        continue;
      }
      c->lastActive = Clock::now();
    }
    watched.erase(std::remove(watched.begin(), watched.end(), nullptr), watched.end());
  }
  // Stopping: the waiting connections are closed with `watched`.
}

void ConnectionGate::WorkerLoop() {
  for (;;) {
    std::unique_ptr<Connection> c;
    bool stopping = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The wait ended with nothing queued, so the gate is stopping.
      if (queue_.empty()) return;
      c = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      stopping = stopping_;
    }
    std::string request = c->buffer.substr(0, c->requestSize);
    c->buffer.erase(0, c->requestSize);
    // One deadline for the whole reply, set before the handler runs, so the handler's own time
    // counts against it as well.
    const auto writeDeadline = Clock::now() + std::chrono::milliseconds(options_.writeTimeoutMs);
    const int fd = c->fd;
    Writer write = [fd, writeDeadline](const char* data, std::size_t size) {
      std::size_t sent = 0;
      while (sent < size) {
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
          sent += static_cast<std::size_t>(n);
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
          auto left = std::chrono::duration_cast<std::chrono::milliseconds>(writeDeadline - Clock::now()).count();
          if (left <= 0) return false;
          pollfd p{fd, POLLOUT, 0};
          ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
          continue;
        }
        return false;
      }
      return true;
    };
    // With a limit of 100, the 100th request is the last. The handler is told beforehand, so its
    // reply can match the close that follows.
    const bool last = stopping || ++c->served >= options_.maxRequestsPerConnection;
    bool keep = false;
    try {
      keep = handler_(fd, request, last, write) && !last;
    } catch (const std::exception& e) {
      // `keep` stays false after an exception, so the connection is closed rather than reused with
      // a reply that may be half written.
      sl::Log::Error(std::string("gameserver: a request failed: ") + e.what());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    --busy_;
    ++stats_.served;
    // Checked again because Stop may have begun while the handler ran. A connection not kept is
    // closed when `c` goes out of scope, after the lock is released.
    if (keep && !stopping_) {
      // Leftover bytes already start the next request, so it gets the request limit instead of the
      // idle one. `headEnd` back at 0 makes Examine read the new head; `served` is kept, as it
      // counts over the connection's life.
      c->receiving = !c->buffer.empty();
      c->scanned = 0;
      c->headEnd = 0;
      c->requestSize = 0;
      c->continueSent = false;
      c->lastActive = Clock::now();
      c->deadline = c->lastActive + std::chrono::milliseconds(c->receiving ? options_.requestTimeoutMs
                                                                           : options_.idleTimeoutMs);
      incoming_.push_back(std::move(c));
      Wake();
    }
  }
}

}  // namespace gameserver
