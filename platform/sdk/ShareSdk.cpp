/*
 * Turns share enums into fixed text and hands results to the handlers held by the base class.
 * Derived classes call the protected notifiers, and a result whose handler is unset is dropped.
 */
#include "platform/sdk/ShareSdk.h"

namespace sl::sdk {

const char* SharePlatformName(SharePlatform platform) {
  switch (platform) {
    case SharePlatform::Unknown: return "Unknown";
    case SharePlatform::QQ: return "QQ";
    case SharePlatform::QZone: return "QZone";
    case SharePlatform::WeChat: return "WeChat";
    case SharePlatform::WeChatMoments: return "WeChatMoments";
    case SharePlatform::SinaWeibo: return "SinaWeibo";
    case SharePlatform::Douyin: return "Douyin";
  }
  // Reached for a value outside the enum, such as one cast from an int.
  return "Unknown";
}

const char* ShareStateName(ShareState state) {
  switch (state) {
    case ShareState::Begin: return "Begin";
    case ShareState::Success: return "Success";
    case ShareState::Fail: return "Fail";
    case ShareState::Cancel: return "Cancel";
    case ShareState::BeginUpload: return "BeginUpload";
  }
  return "Unknown";
}

void ShareSdk::NotifyShareResult(int requestId, const ShareAnswer& answer) {
  // Called through a copy, so a handler that replaces itself while running does not destroy the
  // function object being executed.
  ResultHandler h = shareResult_;
  if (h) h(requestId, answer.state, answer.platform, answer.data);
}

void ShareSdk::NotifyUserInfoResult(int requestId, const ShareAnswer& answer) {
  ResultHandler h = userInfoResult_;
  if (h) h(requestId, answer.state, answer.platform, answer.data);
}

void ShareSdk::NotifyRestoreScene(const RestoredScene& scene) {
  RestoreSceneHandler h = restoreScene_;
  if (h) h(scene);
}

}  // namespace sl::sdk
