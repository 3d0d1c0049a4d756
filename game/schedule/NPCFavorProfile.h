#pragma once
// The favour the player has with each NPC type, record 5. The map is
// carried by `NPCfavorDicStr` ("type,favour|type,favour"); the initial
// favour of each NPC comes from the NPCHaoGanDu table, bound when the record
// is read.
#include <string>

#include "game/data/BaseUserData.h"
#include "game/tools/OrderedDictionary.h"
#include "platform/framework/DataTable.h"

namespace game {

class NPCHaoGanDuPrototype;

class NPCFavorProfile final : public UserData<NPCFavorProfile> {
 public:
  NPCFavorProfile() = default;

  // NPC type to the favour gained so far.
  OrderedDictionary<int, int> NPCfavorDic;
  std::string NPCfavorDicStr;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("NPCfavorDicStr", NPCfavorDicStr);
  }

  UserDataType Key() const override { return UserDataType::NPCFavorProfile; }
  void NewData() override {}
  void CheckNewAdd() override {}
  void BeforeSave() override;
  void AfterSerialize() override;

  // The favour of a type: the stored one, else the initial favour, else 0.
  int GetNPCFavorByNPCType(int type) const;
  // Adds to the stored favour (a type not stored yet starts from its initial
  // favour); the sum stays within the int range. Saves record 5.
  void AddNPCFavorByNpcType(int type, int favornum);

  // NPC id (the same number as the NPC type) to its initial favour.
  const OrderedDictionary<int, int>& InitialFavours() const { return NPCfavorInitDic; }
  // The bound table, or null when it was not loaded.
  const sl::DataTable<NPCHaoGanDuPrototype>* HaoGanDuTable() const { return NPCHaoGanDuPrototypes; }

 private:
  const sl::DataTable<NPCHaoGanDuPrototype>* NPCHaoGanDuPrototypes = nullptr;
  OrderedDictionary<int, int> NPCfavorInitDic;
};

}  // namespace game
