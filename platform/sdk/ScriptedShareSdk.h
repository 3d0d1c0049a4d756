#pragma once
// A share service that a test scripts per operation (see SdkScript.h) and that
// records every request. Unscripted, each request answers Success for the
// platform asked for (the first listed one, or Unknown, for the platform
// list) with an empty result map after one step. A Fail reply answers the
// state Fail with the map {"msg": message, "stack": ""}. An answer whose
// platform is Unknown takes the platform of the request.
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/SdkScript.h"
#include "platform/sdk/ShareSdk.h"

namespace sl::sdk {

struct ShareRequestRecord {
  int id = 0;
  std::string operation;  // "Share", "ShowPlatformList", "ShowShareContentEditor", "GetUserInfo"
  std::vector<SharePlatform> platforms;
  ShareContent content;
  int x = 0;
  int y = 0;
};

class ScriptedShareSdk final : public ShareSdk {
 public:
  explicit ScriptedShareSdk(Runtime& runtime);

  ScriptSlot<ShareAnswer>& ShareScript() { return share_; }
  ScriptSlot<ShareAnswer>& PlatformListScript() { return list_; }
  ScriptSlot<ShareAnswer>& EditorScript() { return editor_; }
  ScriptSlot<ShareAnswer>& UserInfoScript() { return userInfo_; }
  // The app reports a restored scene after `afterSteps`.
  void FireRestoreScene(RestoredScene scene, int afterSteps = 1);

  void SubmitPolicyGrantResult(bool granted) override;
  bool PolicyGranted() const override { return granted_; }
  int Share(SharePlatform platform, const ShareContent& content) override;
  int ShowPlatformList(const std::vector<SharePlatform>& platforms, const ShareContent& content, int x,
                       int y) override;
  int ShowShareContentEditor(SharePlatform platform, const ShareContent& content) override;
  int GetUserInfo(SharePlatform platform) override;

  const std::vector<ShareRequestRecord>& Requests() const { return requests_; }
  // Every consent given, in order.
  const std::vector<bool>& PolicyGrants() const { return grants_; }
  size_t PendingAnswers() const { return queue_.Pending(); }

 private:
  int Record(ShareRequestRecord record, ScriptSlot<ShareAnswer>& slot, bool userInfo);

  SdkCallbackQueue queue_;
  ScriptSlot<ShareAnswer> share_;
  ScriptSlot<ShareAnswer> list_;
  ScriptSlot<ShareAnswer> editor_;
  ScriptSlot<ShareAnswer> userInfo_;
  bool granted_ = false;
  std::vector<bool> grants_;
  std::vector<ShareRequestRecord> requests_;
  int nextId_ = 1;
};

}  // namespace sl::sdk
