#pragma once
// The end of every web request as an event on the event pool: one success or
// one failure per request, carrying its serial id. Requesters subscribe and
// act only on the serial ids they kept.
#include <any>
#include <string>

#include "platform/framework/GameEventArgs.h"

namespace game {

class WebRequestSuccessEventArgs final : public sl::GameEvent<WebRequestSuccessEventArgs> {
 public:
  int SerialId = 0;
  std::string WebRequestUri;
  // The reply body, as bytes.
  std::string WebResponseBytes;
  std::any UserData;

  const std::string& GetWebResponseBytes() const { return WebResponseBytes; }
};

class WebRequestFailureEventArgs final : public sl::GameEvent<WebRequestFailureEventArgs> {
 public:
  int SerialId = 0;
  std::string WebRequestUri;
  std::string ErrorMessage;
  // The HTTP status when an answer arrived (0 when none) and its body, for
  // diagnostics only.
  long StatusCode = 0;
  std::string WebResponseBytes;
  std::any UserData;
};

}  // namespace game
