#pragma once
// The share service for playing on this machine: nothing leaves it. Every
// share is recorded in memory and logged (operation, platform, request id;
// never the content), and answered after one step:
//   - Fail {"msg": "privacy policy not granted"} until the consent is given;
//   - Fail {"msg": "image not found"} when an image path is given and no such
//     file exists;
//   - otherwise Success with {"platform": name}; the platform list answers
//     for its first listed platform, or Unknown when none was preselected.
// GetUserInfo answers Fail {"msg": "no account on this machine"}.
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/ScriptedShareSdk.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/ShareSdk.h"

namespace sl::sdk {

class LocalShareSdk final : public ShareSdk {
 public:
  explicit LocalShareSdk(Runtime& runtime);

  void SubmitPolicyGrantResult(bool granted) override { granted_ = granted; }
  bool PolicyGranted() const override { return granted_; }
  int Share(SharePlatform platform, const ShareContent& content) override;
  int ShowPlatformList(const std::vector<SharePlatform>& platforms, const ShareContent& content, int x,
                       int y) override;
  int ShowShareContentEditor(SharePlatform platform, const ShareContent& content) override;
  int GetUserInfo(SharePlatform platform) override;

  const std::vector<ShareRequestRecord>& Requests() const { return requests_; }
  size_t PendingAnswers() const { return queue_.Pending(); }

 private:
  int Answer(ShareRequestRecord record, bool userInfo);

  SdkCallbackQueue queue_;
  bool granted_ = false;
  std::vector<ShareRequestRecord> requests_;
  int nextId_ = 1;
};

}  // namespace sl::sdk
