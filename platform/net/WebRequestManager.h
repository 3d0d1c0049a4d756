#pragma once
// Web requests as a Runtime service. A request is a POST of the given bytes
// (with a JSON content type unless told otherwise) or, without bytes, a GET.
// Each request gets a serial id, counting from 1 over the run, and ends in
// exactly one result, delivered to the listeners in the Web phase of a later
// step than the one that added it. Requests beyond the parallel limit wait,
// in the order they were added.
#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/WebTransport.h"

namespace sl {

class Runtime;

struct WebRequestSettings {
  double timeoutSeconds = 30.0;           // from sending to the end of the reply
  int maxParallel = 8;                    // transfers in flight at once
  std::size_t maxReplyBytes = 16u << 20;  // a longer reply fails
};

struct WebRequestResult {
  int serialId = 0;
  // A 2xx answer. A transport error, a time-out or another status is a failure.
  bool success = false;
  long statusCode = 0;    // 0 when no HTTP answer arrived
  std::string bytes;      // the reply body, also on a failed status (for diagnostics)
  std::string error;      // empty on success
  std::any userData;      // as given to AddWebRequest
  double duration = 0.0;  // seconds from sending to completion, by the runtime's real-time clock
  std::string url;
};

class WebRequestManager {
 public:
  using Listener = std::function<void(const WebRequestResult&)>;

  static constexpr const char* kJsonContentType = "application/json; charset=UTF-8";

  // Without a transport the real one (libcurl) is used. The manager must be
  // destroyed before the runtime (a service Emplace'd on it always is).
  explicit WebRequestManager(Runtime& runtime, std::unique_ptr<WebTransport> transport = nullptr,
                             WebRequestSettings settings = {});
  // Cancels everything waiting or in flight; no listener hears of it.
  ~WebRequestManager();
  WebRequestManager(const WebRequestManager&) = delete;
  WebRequestManager& operator=(const WebRequestManager&) = delete;

  // `bytes` set: a POST of exactly those bytes (even none) with the header
  // "Content-Type: application/json; charset=UTF-8"; unset: a GET without
  // body. `headers` add to or replace the default headers and the content
  // type for this request. Returns the serial id. A request that cannot be
  // sent (a URL that is not http or https, a header with line breaks) still
  // gets its id and fails at a later step.
  int AddWebRequest(std::string url, std::optional<std::string> bytes, std::any userData = {},
                    WebHeaders headers = {});

  int AddListener(Listener listener);
  // Takes effect at once, also during a delivery.
  void RemoveListener(int id);

  // Headers sent with every later request (a session token, say). Returns
  // false, and keeps the old value, for a header that is not well formed.
  bool SetDefaultHeader(std::string name, std::string value);
  void RemoveDefaultHeader(const std::string& name);
  const WebHeaders& DefaultHeaders() const { return defaultHeaders_; }

  const WebRequestSettings& Settings() const { return settings_; }
  // The time-out and the reply limit apply to requests added from now on;
  // the parallel limit from the next request sent. Values out of range are
  // logged and replaced by the defaults (a limit below 1 by 1).
  void SetSettings(WebRequestSettings settings);

  bool IsPending(int serialId) const;
  std::size_t WaitingCount() const { return waiting_.size(); }
  std::size_t InFlightCount() const { return inFlight_.size(); }

  WebTransport& Transport() { return *transport_; }
  // For the game's exit: abandons every request waiting or in flight (no
  // listener hears of it) and closes the connections kept alive, so that a
  // server stopped next finds no client of this game still connected.
  void CloseConnections();

 private:
  struct Request {
    int id = 0;
    int64_t frameAdded = 0;
    WebTransportRequest wire;
    std::any userData;
    std::string rejection;  // set when the request is refused before sending
    double sentAt = 0.0;
  };
  struct Finished {
    Request request;
    WebTransportReply reply;
    double duration = 0.0;
  };

  void Update();
  void SendWaiting();
  void Send(Request request);
  void Finish(Request request, WebTransportReply reply);
  void Deliver(const Finished& finished);
  double Now() const;

  Runtime& runtime_;
  std::unique_ptr<WebTransport> transport_;
  WebRequestSettings settings_;
  WebHeaders defaultHeaders_;
  int hookId_ = 0;
  int nextId_ = 1;
  std::deque<Request> waiting_;
  std::map<int, Request> inFlight_;
  std::vector<Finished> finished_;  // in the order they finished, delivered from a later step on
  struct ListenerEntry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<ListenerEntry> listeners_;
  int nextListenerId_ = 1;
  std::vector<WebTransportReply> pollBuffer_;
};

}  // namespace sl
