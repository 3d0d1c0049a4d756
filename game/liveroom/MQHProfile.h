#pragma once
// The celebrity live room's record, record 3: the favour level and bar, the
// quotations' grades and read flags, what was announced as unlocked, and
// the day's gift counts.
#include <cstdint>
#include <string>

#include "game/data/BaseUserData.h"

namespace game {

class MQHProfile final : public UserData<MQHProfile> {
 public:
  MQHProfile() = default;

  // The favour level: the id of a HaoGanDu row.
  int LoveCountId = -1;
  // The accumulated favour; never reset at a level-up.
  int LoveSlider = -1;
  std::string AnaGradeList;     // grades of all quotations, "|"-joined
  std::string IsReadList;       // read flags (0/1) of all quotations, "|"-joined
  std::string UnlockAnaList;    // quotation ids announced as unlocked
  std::string UnlockVideoList;  // video ids announced as unlocked
  int MoneyGiftCount = -1;      // coin gifts left today
  int AdGiftCount = -1;         // ad gifts left today
  int64_t TimeStamp = -1;       // Unix ms of the last gift

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("LoveCountId", LoveCountId);
    v("LoveSlider", LoveSlider);
    v("AnaGradeList", AnaGradeList);
    v("IsReadList", IsReadList);
    v("UnlockAnaList", UnlockAnaList);
    v("UnlockVideoList", UnlockVideoList);
    v("MoneyGiftCount", MoneyGiftCount);
    v("AdGiftCount", AdGiftCount);
    v("TimeStamp", TimeStamp);
  }

  UserDataType Key() const override { return UserDataType::MQHProfile; }
  void NewData() override;
  void CheckNewAdd() override { NewData(); }
};

}  // namespace game
