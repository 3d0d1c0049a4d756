/*
 * Passes results to the registered handlers. Each is called through a local copy, so it may
 * register a replacement while running. A login answer without a handler is dropped silently.
 */
#include "platform/sdk/PublisherSdk.h"

#include "platform/core/Log.h"

namespace sl::sdk {

void PublisherSdk::NotifyAntiAddiction(const AntiAddictionResult& result) {
  AntiAddictionHandler h = antiAddiction_;
  if (h) {
    h(result);
  } else {
    Log::Warning("SDK anti-addiction result with no handler registered");
  }
}

void PublisherSdk::NotifyLoginSuccess(const SdkUser& user, LoginInvokeMode mode) {
  LoginSuccess h = loginSuccess_;
  if (h) h(user, mode);
}

void PublisherSdk::NotifyLoginFailure(const SdkError& error, LoginInvokeMode mode) {
  LoginFailure h = loginFailure_;
  if (h) h(error, mode);
}

}  // namespace sl::sdk
