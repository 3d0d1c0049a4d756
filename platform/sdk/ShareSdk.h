#pragma once
// The social share service: share a content to one platform, show the list
// of platforms, show a share editor, report results by state, and hold the
// privacy-policy consent. Every operation returns a request id; its results
// arrive on the main thread at a later step through the share-result handler
// (user-info requests through the user-info handler), never inside the call.
// Two implementations: ScriptedShareSdk for tests, LocalShareSdk for play.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace sl::sdk {

enum class SharePlatform { Unknown = 0, QQ, QZone, WeChat, WeChatMoments, SinaWeibo, Douyin };
const char* SharePlatformName(SharePlatform platform);

enum class ShareContentType { Auto, Text, Image, WebPage };

enum class ShareState { Begin, Success, Fail, Cancel, BeginUpload };
const char* ShareStateName(ShareState state);

struct ShareContent {
  std::string text;
  std::string title;
  std::string imagePath;
  ShareContentType type = ShareContentType::Auto;
  bool clientShare = false;  // share through the platform's own app
};

// One result: its state, the platform it concerns and the result map (for a
// failure "msg" and "stack").
struct ShareAnswer {
  ShareState state = ShareState::Success;
  SharePlatform platform = SharePlatform::Unknown;
  json::Json data = json::Json::object();
};

// A scene the app was opened into from a shared link.
struct RestoredScene {
  std::string path;
  std::optional<json::Json> customParams;
};

class ShareSdk {
 public:
  using ResultHandler = std::function<void(int requestId, ShareState state, SharePlatform platform,
                                           const json::Json& result)>;
  using RestoreSceneHandler = std::function<void(const RestoredScene&)>;

  virtual ~ShareSdk() = default;

  void SetShareResultHandler(ResultHandler handler) { shareResult_ = std::move(handler); }
  void SetUserInfoResultHandler(ResultHandler handler) { userInfoResult_ = std::move(handler); }
  void SetRestoreSceneHandler(RestoreSceneHandler handler) { restoreScene_ = std::move(handler); }

  // The privacy-policy consent the player gave (or not).
  virtual void SubmitPolicyGrantResult(bool granted) = 0;
  virtual bool PolicyGranted() const = 0;

  virtual int Share(SharePlatform platform, const ShareContent& content) = 0;
  // `platforms` empty: every platform, none preselected. (x, y) is where the
  // list opens on screen.
  virtual int ShowPlatformList(const std::vector<SharePlatform>& platforms, const ShareContent& content, int x,
                               int y) = 0;
  virtual int ShowShareContentEditor(SharePlatform platform, const ShareContent& content) = 0;
  virtual int GetUserInfo(SharePlatform platform) = 0;

 protected:
  void NotifyShareResult(int requestId, const ShareAnswer& answer);
  void NotifyUserInfoResult(int requestId, const ShareAnswer& answer);
  void NotifyRestoreScene(const RestoredScene& scene);

 private:
  ResultHandler shareResult_;
  ResultHandler userInfoResult_;
  RestoreSceneHandler restoreScene_;
};

}  // namespace sl::sdk
