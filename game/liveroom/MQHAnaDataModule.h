#pragma once
// The celebrity live room's lists: her quotations (from MuQingHeYuLu, with
// the grades and read flags of record 3) and her highlight videos (from
// Vedio), and the announcements of what a favour level unlocked (red dots
// 13 and 14). Whether an entry is open is decided where it is shown, by
// comparing its level with the record's LoveCountId.
#include <string>
#include <vector>

#include "game/liveroom/LiveRoomCellData.h"
#include "game/shell/BaseModule.h"

namespace game {

class MQHProfile;

class MQHAnaDataModule : public BaseModule {
 public:
  static constexpr int kQuotationRedDot = 13;
  static constexpr int kVideoRedDot = 14;

  void OnLoad() override;
  void Release() override;

  // Builds both lists from the tables in table order and the record.
  // Stored grades and read flags are kept by position as far as they go
  // (the table may have grown or the two lists differ in length); the rest
  // start at grade "0", unread.
  void InitModuleData();
  // Announces every quotation and video whose level is reached and that was
  // not announced yet: red dot 13 / 14, the list stored in the record, saved.
  void ChickUnlockData();
  // Stores every grade and read flag in the record and saves it.
  void SaveMQHData();

  // Null for an index outside the list.
  MQHAnaCellData* GetMQHCellDataByIndex(int idx);
  VideoCellData* GetMQHVideoCellDataByIndex(int idx);
  std::vector<MQHAnaCellData>& GetMQHCellDataList() { return AnaCellDataList; }
  const std::vector<VideoCellData>& GetMQHVideoCellDataList() const { return VideoCellDataList; }
  int GetIsReadMQHVoiceNum() const;

  const std::vector<int>& UnlockedAna() const { return unLockAnaDataList; }
  const std::vector<int>& UnlockedVideos() const { return unLockVideoDataList; }

  static MQHProfile* Profile();

 private:
  std::vector<MQHAnaCellData> AnaCellDataList;
  std::vector<int> unLockAnaDataList;
  std::vector<VideoCellData> VideoCellDataList;
  std::vector<int> unLockVideoDataList;
};

}  // namespace game
