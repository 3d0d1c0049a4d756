/*
 * Builds a list of table descriptors, one MakeTableInfo call per row class. The calls run in the
 * order written and the vector keeps that order, so moving a line here moves that table for every
 * caller that walks the result.
 */
#include "game/data/CoreTables.h"

#include "game/data/EconomyRows.h"
#include "game/data/GuideRows.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"

namespace game {

// Returns a new vector by value on each call, so a caller may append to or reorder its own copy
// without changing what the next caller gets. A row class joins the list only by having its own
// line here, at the place where it should be loaded.
std::vector<TableInfo> CoreTables() {
  // The order these tables take in the preloading list.
  return {
      MakeTableInfo<BulletChatPrototype>(),
      MakeTableInfo<FakeUserFirstNamePrototype>(),
      MakeTableInfo<FakeUserLastNamePrototype>(),
      MakeTableInfo<NpcTypeConfigPrototype>(),
      MakeTableInfo<NumberConversionPrototype>(),
      MakeTableInfo<ClothesLevelPrototype>(),
      MakeTableInfo<ZhiBoJianlevelPrototype>(),
      MakeTableInfo<ZhiBoJianLiWuPrototype>(),
      MakeTableInfo<PlayerInitPrototype>(),
      MakeTableInfo<RenQiDengJiPrototype>(),
      MakeTableInfo<MusicPrototype>(),
      MakeTableInfo<AttributePrototype>(),
      MakeTableInfo<TaskPrototype>(),
      MakeTableInfo<ImpressionLablePrototype>(),
      MakeTableInfo<AwardConfigPrototype>(),
      MakeTableInfo<TipsPrototype>(),
      MakeTableInfo<CoordinatePrototype>(),
      MakeTableInfo<PiecePrototype>(),
      MakeTableInfo<FansTaskPrototype>(),
      MakeTableInfo<FansFormulaPrototype>(),
      MakeTableInfo<GuidePrototype>(),
      MakeTableInfo<LiBaoRewardPrototype>(),
      MakeTableInfo<SoundPrototype>(),
  };
}

}  // namespace game
