/*
 * Keeps plot item counts in an ordered dictionary and writes the record after each change.
 * BeforeSave turns the dictionary into text and AfterSerialize reads it back, so edits belong in
 * the dictionary: text set directly is overwritten at the next save.
 */
#include "game/story/PlotPropsBPProfile.h"

#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"

namespace game {

void PlotPropsBPProfile::BeforeSave() { BPDataDicStr = TextCodec::DicToString(BPDataDic); }

void PlotPropsBPProfile::AfterSerialize() {
  for (const auto& [id, count] : TextCodec::ParseDataRowToDic<int, int>(BPDataDicStr)) BPDataDic.Set(id, count);
}

void PlotPropsBPProfile::SaveBag() {
  if (auto* store = MainGame::GetSvrData()) {
    store->Save(UserDataType::PlotPropsBPProfile);
  } else {
    sl::Log::Warning("PlotPropsBPProfile: no record store; the item bag is not saved.");
  }
}

// A negative number takes items away: 5 held and -2 gives 3. An item not held starts from the
// number itself.
void PlotPropsBPProfile::AddProp(int id, int num) {
  const int* held = BPDataDic.Find(id);
  BPDataDic.Set(id, held ? *held + num : num);
  SaveBag();
}

void PlotPropsBPProfile::ChangeProp(int id, int num) {
  BPDataDic.Set(id, num);
  SaveBag();
}

void PlotPropsBPProfile::RemoveProp(int id) {
  BPDataDic.Remove(id);
  SaveBag();
}

int PlotPropsBPProfile::GetPropNum(int id) const {
  const int* held = BPDataDic.Find(id);
  return held ? *held : 0;
}

bool PlotPropsBPProfile::CheckPropByItemID(int id) const { return BPDataDic.Contains(id); }

// The count must match exactly: with 3 held, a check for 2 fails. An item not held fails even a
// check for 0, although GetPropNum gives 0 for it.
bool PlotPropsBPProfile::CheckPropByItemID(int id, int checknum) const {
  const int* held = BPDataDic.Find(id);
  return held && *held == checknum;
}

}  // namespace game
