#pragma once
// The fans' feed, record 9: the posts appended so far (BigEvents ids, oldest
// first), the schedules that already have their ending post, the
// interaction counter, and the index of finished S-class schedules by the
// local minute they were finished.
//
//   FansCommentData, SecEndingData   ids joined by "|"
//   FinishTongGao                    the index as "y|M|d|H|m,id|id|..." per
//                                    minute, the entries joined by "|"
#include <string>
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

  // The index text, as BeforeSave writes it.
  static std::string FinishIndexToString(const OrderedDictionary<std::string, std::vector<int>>& index);
  // Reads the index text back. Keys have exactly five parts, which is what
  // makes the text readable although its keys contain the separator. A text
  // that does not have that shape gives what was read before the fault.
  static OrderedDictionary<std::string, std::vector<int>> FinishIndexFromString(const std::string& text);
};

}  // namespace game
