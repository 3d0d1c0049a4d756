/*
 * Answers share requests from scripted replies. The four request methods differ only in the record
 * they build and the slot they pass to Record, which numbers the request, stores it and queues the
 * answers. Consent and restored scenes take their own short paths beside it.
 */
#include "platform/sdk/ScriptedShareSdk.h"

namespace sl::sdk {

ScriptedShareSdk::ScriptedShareSdk(Runtime& runtime) : queue_(runtime) {}

void ScriptedShareSdk::FireRestoreScene(RestoredScene scene, int afterSteps) {
  queue_.Post([this, scene] { NotifyRestoreScene(scene); }, afterSteps, 0.0, "scripted restore scene");
}

void ScriptedShareSdk::SubmitPolicyGrantResult(bool granted) {
  granted_ = granted;
  grants_.push_back(granted);
}

// Returns the request's id, counted up from 1, before any answer can arrive, since the queue
// delivers at a later step at the earliest. The caller can therefore match answers by id. A silent
// reply still leaves a stored request.
int ScriptedShareSdk::Record(ShareRequestRecord record, ScriptSlot<ShareAnswer>& slot, bool userInfo) {
  record.id = nextId_++;
  SharePlatform asked = record.platforms.empty() ? SharePlatform::Unknown : record.platforms.front();
  Reply<ShareAnswer> reply = slot.Next();
  ShareAnswer answer = reply.value;
  if (reply.mode == ReplyMode::Fail) {
    answer = ShareAnswer{};
    answer.state = ShareState::Fail;
    answer.data = json::Json::object({{"msg", reply.error.message}, {"stack", ""}});
  }
  // Comes after the failure branch so that a rebuilt answer is covered too. An empty platform list
  // leaves Unknown in place.
  if (answer.platform == SharePlatform::Unknown) answer.platform = asked;
  int id = record.id;
  // The record is moved away here, so the id was copied out first for the callbacks.
  requests_.push_back(std::move(record));
  for (int k = 0; k < reply.Deliveries(); ++k) {
    queue_.Post(
        [this, id, answer, userInfo] {
          if (userInfo) {
            NotifyUserInfoResult(id, answer);
          } else {
            NotifyShareResult(id, answer);
          }
        },
        reply.afterSteps + k, 0.0, "scripted share answer");
  }
  return id;
}

int ScriptedShareSdk::Share(SharePlatform platform, const ShareContent& content) {
  return Record(ShareRequestRecord{0, "Share", {platform}, content, 0, 0}, share_, false);
}

int ScriptedShareSdk::ShowPlatformList(const std::vector<SharePlatform>& platforms, const ShareContent& content,
                                       int x, int y) {
  return Record(ShareRequestRecord{0, "ShowPlatformList", platforms, content, x, y}, list_, false);
}

int ScriptedShareSdk::ShowShareContentEditor(SharePlatform platform, const ShareContent& content) {
  return Record(ShareRequestRecord{0, "ShowShareContentEditor", {platform}, content, 0, 0}, editor_, false);
}

int ScriptedShareSdk::GetUserInfo(SharePlatform platform) {
  return Record(ShareRequestRecord{0, "GetUserInfo", {platform}, {}, 0, 0}, userInfo_, true);
}

}  // namespace sl::sdk
