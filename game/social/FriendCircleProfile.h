#pragma once
// The fans' feed, record 9: the posts appended so far (BigEvents ids, oldest
// first), the schedules that already have their ending post, the
// interaction counter, and the index of finished S-class schedules by the
// local minute they were finished.
//
//   FansCommentData, SecEndingData   ids joined by "|"
//   FinishTongGao                    the index as "y|M|d|H|m,id|id|..." per
//                                    minute, the entries joined by "|"
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/BaseUserData.h"
#include "game/tools/OrderedDictionary.h"

namespace game {

class FriendCircleProfile final : public UserData<FriendCircleProfile> {
 public:
  FriendCircleProfile() = default;

  std::string FansCommentData;
  std::vector<int> FansCommentDataList;
  std::string SecEndingData;
  std::vector<int> SecEndingDataList;
  int ActivityCount = -1;
  std::string FinishTongGao;
  // Key: year|month|day|hour|minute of a finish in local time, plain
  // decimals; value: the S-class schedules finished in that minute.
  OrderedDictionary<std::string, std::vector<int>> finishTongGaoDic;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("FansCommentData", FansCommentData);
    v("SecEndingData", SecEndingData);
    v("ActivityCount", ActivityCount);
    v("FinishTongGao", FinishTongGao);
  }

  UserDataType Key() const override { return UserDataType::FriendCircleProfile; }
  void NewData() override {
    if (ActivityCount == -1) ActivityCount = 0;
  }

  void CheckNewAdd() override { NewData(); }
  void BeforeSave() override;
  void AfterSerialize() override;

  // ---- the feed ----
  // Reports a point a schedule run moved to (type true) or a section end
  // (type true when the schedule has no further section); appends the post
  // that is due, and with type true also tries the section's post.
  void AddFansCommentData(int firstId, int secondId, int thirdId, bool type);
  // The post ids of one page, newest first; pages count from 1.
  std::vector<int> GetOnePageFansCommentData(int pageDataCount, int page) const;
  const std::vector<int>& GetAllFansCommentData() const { return FansCommentDataList; }
  const std::vector<int>& GetSecEndingData() const { return SecEndingDataList; }
  void AddSecEndingData(int firstId);
  void AddActivityCount(int count) { ActivityCount += count; }
  int GetActivityCount() const { return ActivityCount; }

  // Brings the finish-minute index up to date from the finished S-class
  // schedules and their first finish times (Unix ms), given in order.
  // `localMinute` turns a time into the key; unset: the game's local time.
  using FinishedList = std::vector<std::pair<int, int64_t>>;
  void RefreshFinishTongGaoDic(const FinishedList& finished,
                               const std::function<std::string(int64_t)>& localMinute = {});
  const OrderedDictionary<std::string, std::vector<int>>& GetFinishTongGaoDataDicCount() const {
    return finishTongGaoDic;
  }
  static std::string MinuteKey(int64_t unixMs);

  // The index text, as BeforeSave writes it.
  static std::string FinishIndexToString(const OrderedDictionary<std::string, std::vector<int>>& index);
  // Reads the index text back. Keys have exactly five parts, which is what
  // makes the text readable although its keys contain the separator. A text
  // that does not have that shape gives what was read before the fault.
  static OrderedDictionary<std::string, std::vector<int>> FinishIndexFromString(const std::string& text);
};

}  // namespace game
