#pragma once
// The bag of plot items, record 6: a count per item id, carried by
// `BPDataDicStr` ("id,count|id,count" in the bag's order). Counts are plain
// integers: an item set to 0 or below keeps its entry.
#include <string>

#include "game/data/BaseUserData.h"
#include "game/tools/OrderedDictionary.h"

namespace game {

class PlotPropsBPProfile final : public UserData<PlotPropsBPProfile> {
 public:
  PlotPropsBPProfile() = default;

  OrderedDictionary<int, int> BPDataDic;
  std::string BPDataDicStr;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("BPDataDicStr", BPDataDicStr);
  }

  UserDataType Key() const override { return UserDataType::PlotPropsBPProfile; }
  void NewData() override {}
  void CheckNewAdd() override {}
  void BeforeSave() override;
  // A malformed entry is skipped with a log line; a later entry of the same
  // item replaces an earlier one.
  void AfterSerialize() override;

  // Each change saves record 6 at once.
  void AddProp(int id, int num);
  void ChangeProp(int id, int num);
  void RemoveProp(int id);
  int GetPropNum(int id) const;
  bool CheckPropByItemID(int id) const;
  bool CheckPropByItemID(int id, int checknum) const;

 private:
  void SaveBag();
};

}  // namespace game
