#pragma once
// The suits' levels and the income bonuses they granted, record 8.
//   SuitLevelData    "type,level|type,level" (a suit without an entry is at level 0)
//   SuitItemAddCoin  "ClothesLevel,30|..." (an upgrade item's level attribute
//                    by member name, and its bonus in hundredths)
#include <map>
#include <string>

#include "game/data/BaseUserData.h"
#include "game/data/IdType.h"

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

  // The stored level of a suit; 0 when it has no entry.
  int GetSuitLevelByType(int type) const;
  // One level up (a new entry at level 1 when the suit has none); saved.
  void AddSuitLevelByType(int type);
  // The income bonus of an upgrade item (its level attribute) as a fraction
  // (30 -> 0.3); 0 when none was granted.
  float GetSuitItemAddCoinByType(IdType type) const;
  // Adds to the item's bonus (a new entry when it has none); saved.
  void AddSuitItemAddCoinByType(IdType type, int count);
  // Every stored suit level, suit type to level.
  std::map<int, int> GetAllSuitLevel() const;

  // The same reading for a record that may be missing (0 then).
  static float GetSuitItemAddCoinByType(const SuitProfile* suit, IdType type) {
    return suit ? suit->GetSuitItemAddCoinByType(type) : 0.0f;
  }

 private:
  void SaveSelf();
};

}  // namespace game
