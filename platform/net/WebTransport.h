#pragma once
// What carries a web request over the wire. The request manager decides what
// is sent and when, and delivers the results; a transport only starts
// transfers, reports the finished ones when polled, and cancels on request.
// A transport never completes a request inside Start.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

struct WebHeader {
  std::string name;
  std::string value;
};
using WebHeaders = std::vector<WebHeader>;

// The value of the first header of that name (names compare without case).
std::optional<std::string> FindWebHeader(const WebHeaders& headers, std::string_view name);
// Sets a header, replacing every earlier one of the same name.
void SetWebHeader(WebHeaders& headers, std::string name, std::string value);
// Removes every header of that name.
void RemoveWebHeader(WebHeaders& headers, std::string_view name);
// A header that cannot smuggle another header or line into the request: a
// name of token characters and a value without CR, LF or NUL.
bool IsValidWebHeader(std::string_view name, std::string_view value);

struct WebTransportRequest {
  int id = 0;
  std::string method;                 // "GET" or "POST"
  std::string url;
  WebHeaders headers;                 // complete: the transport adds none of its own choosing
  std::optional<std::string> body;    // set for POST, even when empty
  double timeoutSeconds = 30.0;
  std::size_t maxReplyBytes = 16u << 20;
};

struct WebTransportReply {
  int id = 0;
  bool answered = false;   // an HTTP answer arrived (whatever its status)
  long status = 0;
  std::string body;
  std::string error;       // why no answer arrived
  bool timedOut = false;
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  // Begins a transfer. Returns false with `error` set when it cannot even
  // begin; the request then counts as finished with that error.
  virtual bool Start(const WebTransportRequest& request, std::string& error) = 0;
  // Appends the transfers that finished since the last poll, in the order
  // they finished. Called once per frame.
  virtual void Poll(std::vector<WebTransportReply>& finished) = 0;
  // Abandons a transfer; it is never reported afterwards.
  virtual void Cancel(int id) = 0;
  // Closes the connections kept open for later requests, once no transfer
  // uses them any more. A server that is about to stop then has no idle
  // client left to wait for.
  virtual void CloseIdleConnections() {}
};

}  // namespace sl
