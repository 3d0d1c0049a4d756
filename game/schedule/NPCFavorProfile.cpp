/*
 * Holds the favour per NPC type in a dictionary while the game runs and as one string in the saved
 * record. BeforeSave writes the string, and AfterSerialize reads it back and loads the initial
 * values from the table. Initial values stay in their own dictionary and serve only types without
 * a stored value.
 */
#include "game/schedule/NPCFavorProfile.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/data/ScheduleRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"

namespace game {

void NPCFavorProfile::BeforeSave() { NPCfavorDicStr = TextCodec::DicToString(NPCfavorDic); }

void NPCFavorProfile::AfterSerialize() {
  NPCHaoGanDuPrototypes = nullptr;
  if (auto* tables = MainGame::DataTable()) NPCHaoGanDuPrototypes = tables->GetDataTable<NPCHaoGanDuPrototype>();
  if (NPCHaoGanDuPrototypes) {
    // Row ids are taken to run from 1 to the row count; a gap is skipped.
    for (int id = 1; id <= NPCHaoGanDuPrototypes->Count(); ++id) {
      const NPCHaoGanDuPrototype* row = NPCHaoGanDuPrototypes->GetDataRow(id);
      if (!row) continue;
      if (NPCfavorInitDic.Contains(row->NPCid)) {
        sl::Log::Warning("NPCFavorProfile: NPC " + std::to_string(row->NPCid) +
                         " has more than one NPCHaoGanDu row; the first one counts.");
        continue;
      }
      NPCfavorInitDic.Set(row->NPCid, row->HaoGanDu);
    }
  }
  for (const auto& [type, favour] : TextCodec::ParseDataRowToDic<int, int>(NPCfavorDicStr)) {
    NPCfavorDic.Set(type, favour);
  }
}

int NPCFavorProfile::GetNPCFavorByNPCType(int type) const {
  if (const int* stored = NPCfavorDic.Find(type)) return *stored;
  const int* initial = NPCfavorInitDic.Find(type);
  return initial ? *initial : 0;
}

void NPCFavorProfile::AddNPCFavorByNpcType(int type, int favornum) {
  // The sum is built in 64 bits, since two ints can overflow: 2147483647 plus 1 is clamped back to
  // 2147483647.
  const int64_t sum = static_cast<int64_t>(GetNPCFavorByNPCType(type)) + favornum;
  // From here on the stored value hides the initial one: an initial 20 plus 5 stores 25.
  NPCfavorDic.Set(type, static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::NPCFavorProfile);
}

}  // namespace game
