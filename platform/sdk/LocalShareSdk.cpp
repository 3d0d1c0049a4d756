/*
 * Each public request is packed into a record and goes through Answer, which settles the outcome
 * at once, keeps the record and posts the result for a later step. Consent and the image file are
 * judged at the time of the call, so granting consent afterwards does not change an answer already
 * queued.
 */
#include "platform/sdk/LocalShareSdk.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace sl::sdk {

LocalShareSdk::LocalShareSdk(Runtime& runtime) : queue_(runtime) {}

int LocalShareSdk::Answer(ShareRequestRecord record, bool userInfo) {
  // Callers pass 0 as the id; the real ones count up from 1.
  record.id = nextId_++;
  ShareAnswer answer;
  answer.platform = record.platforms.empty() ? SharePlatform::Unknown : record.platforms.front();
  auto failWith = [&](const char* msg) {
    answer.state = ShareState::Fail;
    answer.data = json::Json::object({{"msg", msg}, {"stack", ""}});
  };
  std::error_code ec;
  // Tested first, so a user-info request gives this message whether or not consent was granted.
  if (userInfo) {
    failWith("no account on this machine");
  } else if (!granted_) {
    // Consent comes before the image test, so without it the file is not looked at.
    failWith("privacy policy not granted");
  } else if (!record.content.imagePath.empty() && !std::filesystem::is_regular_file(record.content.imagePath, ec)) {
    failWith("image not found");
  } else {
    answer.state = ShareState::Success;
    answer.data = json::Json::object({{"platform", SharePlatformName(answer.platform)}});
  }
  Log::Info("Share request " + std::to_string(record.id) + ": " + record.operation + " to " +
            SharePlatformName(answer.platform) + " -> " + ShareStateName(answer.state));
  // Taken before the record is moved into requests_; the lambda and the return value both need it.
  int id = record.id;
  requests_.push_back(std::move(record));
  queue_.Post(
      [this, id, answer, userInfo] {
        if (userInfo) {
          NotifyUserInfoResult(id, answer);
        } else {
          NotifyShareResult(id, answer);
        }
      },
      1, 0.0, "local share answer");
  // The caller has the id before the answer arrives and can match the two.
  return id;
}

int LocalShareSdk::Share(SharePlatform platform, const ShareContent& content) {
  return Answer(ShareRequestRecord{0, "Share", {platform}, content, 0, 0}, false);
}

int LocalShareSdk::ShowPlatformList(const std::vector<SharePlatform>& platforms, const ShareContent& content, int x,
                                    int y) {
  return Answer(ShareRequestRecord{0, "ShowPlatformList", platforms, content, x, y}, false);
}

int LocalShareSdk::ShowShareContentEditor(SharePlatform platform, const ShareContent& content) {
  return Answer(ShareRequestRecord{0, "ShowShareContentEditor", {platform}, content, 0, 0}, false);
}

int LocalShareSdk::GetUserInfo(SharePlatform platform) {
  return Answer(ShareRequestRecord{0, "GetUserInfo", {platform}, {}, 0, 0}, true);
}

}  // namespace sl::sdk
