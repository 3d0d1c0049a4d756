#pragma once
// Turns every result of the platform's web requests into a
// WebRequestSuccessEventArgs or WebRequestFailureEventArgs on the event pool.
// Made as a Runtime service after the WebRequestManager and the EventPool,
// so it goes before them; it listens from construction to destruction.
namespace sl {
class Runtime;
struct WebRequestResult;
}  // namespace sl

namespace game {

class WebRequestEventBridge {
 public:
  explicit WebRequestEventBridge(sl::Runtime& runtime);
  ~WebRequestEventBridge();
  WebRequestEventBridge(const WebRequestEventBridge&) = delete;
  WebRequestEventBridge& operator=(const WebRequestEventBridge&) = delete;

  bool IsListening() const { return listenerId_ != 0; }

 private:
  void OnResult(const sl::WebRequestResult& result);

  sl::Runtime& runtime_;
  int listenerId_ = 0;
};

}  // namespace game
