#pragma once
// The suits' levels and the income bonuses they granted, record 8.
//   SuitLevelData    "type,level|type,level" (a suit without an entry is at level 0)
//   SuitItemAddCoin  "ClothesLevel,30|..." (an upgrade item's level attribute
//                    by member name, and its bonus in hundredths)
#include <string>

#include "game/data/BaseUserData.h"

namespace game {

class SuitProfile final : public UserData<SuitProfile> {
 public:
  SuitProfile() = default;

  std::string SuitLevelData;
  std::string SuitItemAddCoin;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("SuitLevelData", SuitLevelData);
    v("SuitItemAddCoin", SuitItemAddCoin);
  }

  UserDataType Key() const override { return UserDataType::SuitProfile; }
  // Absent texts read as the empty text already; nothing else to repair.
  void NewData() override {}
  void CheckNewAdd() override {}
};

}  // namespace game
