/*
 * Passes each finished web request on to the event pool as a success or a failure event, copying
 * the result field by field. The constructor registers one listener and keeps its id, and the
 * destructor uses that id to unregister. The event pool is looked up anew for every result.
 */
#include "game/shell/WebRequestEventBridge.h"

#include <memory>

#include "game/shell/WebRequestEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/net/WebRequestManager.h"

namespace game {

WebRequestEventBridge::WebRequestEventBridge(sl::Runtime& runtime) : runtime_(runtime) {
  auto* web = runtime_.Find<sl::WebRequestManager>();
  if (!web) {
    sl::Log::Error("WebRequestEventBridge: there is no web request service; no web request will report back.");
    return;
  }
  // The callback captures this bridge, so the registration must end before the bridge does; the
  // destructor sees to that.
  listenerId_ = web->AddListener([this](const sl::WebRequestResult& r) { OnResult(r); });
}

WebRequestEventBridge::~WebRequestEventBridge() {
  // Zero means the constructor found no service, so there is nothing to take back.
  if (listenerId_ == 0) return;
  if (auto* web = runtime_.Find<sl::WebRequestManager>()) web->RemoveListener(listenerId_);
}

void WebRequestEventBridge::OnResult(const sl::WebRequestResult& result) {
  auto* pool = runtime_.Find<sl::EventPool>();
  if (!pool) {
    sl::Log::Error("WebRequestEventBridge: no event pool; the result of web request " +
                   std::to_string(result.serialId) + " is dropped.");
    return;
  }
  if (result.success) {
    auto e = std::make_shared<WebRequestSuccessEventArgs>();
    e->SerialId = result.serialId;
    e->WebRequestUri = result.url;
    e->WebResponseBytes = result.bytes;
    e->UserData = result.userData;
    pool->Fire(std::move(e), this);
  } else {
    auto e = std::make_shared<WebRequestFailureEventArgs>();
    e->SerialId = result.serialId;
    e->WebRequestUri = result.url;
    e->ErrorMessage = result.error;
    e->StatusCode = result.statusCode;
    e->WebResponseBytes = result.bytes;
    e->UserData = result.userData;
    pool->Fire(std::move(e), this);
  }
}

}  // namespace game
