/*
 * Builds the second list of table descriptors in the same way as CoreTables, for a separate set of
 * row classes: no class appears in both. Each entry comes from the row type alone, so the includes
 * above have to supply every class named below.
 */
#include "game/data/FeatureTables.h"

#include "game/data/LiveRoomRows.h"
#include "game/data/ReviewRows.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SocialRows.h"
#include "game/data/StoryRows.h"
#include "game/data/WardrobeRows.h"

namespace game {

// The position in the braces is the position in the returned vector, so put a new table where it
// should be loaded, not simply at the end. The vector is built anew for each call and belongs to
// the caller. Several class names differ only by "Plus"; these are distinct types with entries of
// their own, so check the full name when editing.
std::vector<TableInfo> FeatureTables() {
  // The order these tables take in the preloading list.
  return {
      MakeTableInfo<PlotConfigPrototype>(),
      MakeTableInfo<PointConfigPrototype>(),
      MakeTableInfo<SecConfigPrototype>(),
      MakeTableInfo<ScheduleConfigPrototype>(),
      MakeTableInfo<ScheduleChapConfigPrototype>(),
      MakeTableInfo<SchedulePointConfigPrototype>(),
      MakeTableInfo<MuQingHeYuLuPrototype>(),
      MakeTableInfo<HaoGanDuPrototype>(),
      MakeTableInfo<VedioPrototype>(),
      MakeTableInfo<ScheduleRandomWeightPrototype>(),
      MakeTableInfo<BaoDiPrototype>(),
      MakeTableInfo<AVGScenesPrototype>(),
      MakeTableInfo<BigEventsPrototype>(),
      MakeTableInfo<BigEventsPlusPrototype>(),
      MakeTableInfo<NPCScheduleConfigPrototype>(),
      MakeTableInfo<EmergencyPrototype>(),
      MakeTableInfo<NPCTypeConfigPlusPrototype>(),
      MakeTableInfo<ReviewMessagePrototype>(),
      MakeTableInfo<ReviewMessagePlusPrototype>(),
      MakeTableInfo<headiconPrototype>(),
      MakeTableInfo<ChangeClothesPrototype>(),
      MakeTableInfo<SuitPrototype>(),
      MakeTableInfo<SuitPlusPrototype>(),
      MakeTableInfo<ScheduleRolePrototype>(),
      MakeTableInfo<NPCHaoGanDuPrototype>(),
      MakeTableInfo<BulletChatMuYuanZhouPrototype>(),
      MakeTableInfo<CuteExpressionIconPrototype>(),
      MakeTableInfo<ExpressionSkinPrototype>(),
      MakeTableInfo<ItemPrototype>(),
      MakeTableInfo<ChangeClothesPlusPrototype>(),
  };
}

}  // namespace game
