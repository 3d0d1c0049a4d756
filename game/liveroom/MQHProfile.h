#pragma once
// The celebrity live room's record, record 3: the favour level and bar, the
// quotations' grades and read flags, what was announced as unlocked, and
// the day's gift counts.
#include <cstdint>
#include <string>

#include "game/data/BaseUserData.h"

namespace game {
class HaoGanDuPrototype;
}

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

  static constexpr const char* kLevelUpTitle = "提示";
  static constexpr const char* kLevelUpMessage = "与穆青禾好感度提升，获得{0}*{1}！";
  static constexpr const char* kLevelUpConfirm = "确定";

  // Adds favour and takes every level-up it reaches (one per bound crossed).
  // Each level-up fires the NPCFavor attribute change, grants its suit
  // fragment at once (the Piece row of the player's star exchange count) and
  // announces the quotations and videos it unlocks; with `showDialog` a
  // dialog tells the player about the fragment. The reward does not wait
  // for the dialog, so closing it or quitting while it is up loses nothing.
  // The record is saved after a level-up (so the reward is granted once);
  // a plain favour change is saved by the caller. Returns the level-ups.
  int AddLoveSlider(int count, bool showDialog);
  // The HaoGanDu row of a level; null when the table has none.
  static const HaoGanDuPrototype* LevelRow(int level);
};

}  // namespace game
