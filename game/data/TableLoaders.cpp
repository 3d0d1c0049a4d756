/*
 * Starts the load of a configuration table from nothing but its name. LoadDataTable takes the part
 * before the underscore, adds "Prototype", finds the matching function in RowClasses and calls it,
 * and that function asks the framework for a table of one fixed row class. PreloadTableNames is a
 * separate list, so a new start-up table needs an entry in both: without the map entry its load is
 * refused, and without the name it is not in the preload list. Both lists are built on first use
 * and then shared.
 */
#include "game/data/TableLoaders.h"

#include <functional>
#include <map>

#include "game/data/EconomyRows.h"
#include "game/data/GuideRows.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/ReviewRows.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/data/SocialRows.h"
#include "game/data/StoryRows.h"
#include "game/data/ToolsRows.h"
#include "game/data/WardrobeRows.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"

namespace game {

namespace {

using Loader = std::function<void(sl::DataTableManager&, const std::string&, const std::string&)>;

// Makes the row class, a compile-time choice, available to a run-time lookup: each instance wraps
// one LoadDataTable<TRow> call in the common Loader signature, so functions for different classes
// fit in one map. The lambda captures nothing and can be kept for the whole run.
template <class TRow>
Loader LoaderOf() {
  return [](sl::DataTableManager& tables, const std::string& name, const std::string& asset) {
    tables.LoadDataTable<TRow>(name, asset, {}, DataTableExtension::kLoadPriority);
  };
}

// Row classes by their class name.
const std::map<std::string, Loader>& RowClasses() {
  // Keys are matched exactly, case included: "headiconPrototype" starts in lower case, and
  // "NpcTypeConfigPrototype" and "NPCTypeConfigPlusPrototype" write their first letters
  // differently. A key must equal the table name plus "Prototype". If a key were listed twice,
  // just one of the two entries would stay in the map.
  static const std::map<std::string, Loader> classes = {
      {"PlotConfigPrototype", LoaderOf<PlotConfigPrototype>()},
      {"PointConfigPrototype", LoaderOf<PointConfigPrototype>()},
      {"SecConfigPrototype", LoaderOf<SecConfigPrototype>()},
      {"BulletChatPrototype", LoaderOf<BulletChatPrototype>()},
      {"FakeUserFirstNamePrototype", LoaderOf<FakeUserFirstNamePrototype>()},
      {"FakeUserLastNamePrototype", LoaderOf<FakeUserLastNamePrototype>()},
      {"NpcTypeConfigPrototype", LoaderOf<NpcTypeConfigPrototype>()},
      {"ScheduleConfigPrototype", LoaderOf<ScheduleConfigPrototype>()},
      {"ScheduleChapConfigPrototype", LoaderOf<ScheduleChapConfigPrototype>()},
      {"SchedulePointConfigPrototype", LoaderOf<SchedulePointConfigPrototype>()},
      {"MuQingHeYuLuPrototype", LoaderOf<MuQingHeYuLuPrototype>()},
      {"HaoGanDuPrototype", LoaderOf<HaoGanDuPrototype>()},
      {"VedioPrototype", LoaderOf<VedioPrototype>()},
      {"NumberConversionPrototype", LoaderOf<NumberConversionPrototype>()},
      {"ClothesLevelPrototype", LoaderOf<ClothesLevelPrototype>()},
      {"ZhiBoJianlevelPrototype", LoaderOf<ZhiBoJianlevelPrototype>()},
      {"ZhiBoJianLiWuPrototype", LoaderOf<ZhiBoJianLiWuPrototype>()},
      {"PlayerInitPrototype", LoaderOf<PlayerInitPrototype>()},
      {"RenQiDengJiPrototype", LoaderOf<RenQiDengJiPrototype>()},
      {"ScheduleRandomWeightPrototype", LoaderOf<ScheduleRandomWeightPrototype>()},
      {"BaoDiPrototype", LoaderOf<BaoDiPrototype>()},
      {"MusicPrototype", LoaderOf<MusicPrototype>()},
      {"AVGScenesPrototype", LoaderOf<AVGScenesPrototype>()},
      {"AttributePrototype", LoaderOf<AttributePrototype>()},
      {"TaskPrototype", LoaderOf<TaskPrototype>()},
      {"BigEventsPrototype", LoaderOf<BigEventsPrototype>()},
      {"BigEventsPlusPrototype", LoaderOf<BigEventsPlusPrototype>()},
      {"ImpressionLablePrototype", LoaderOf<ImpressionLablePrototype>()},
      {"AwardConfigPrototype", LoaderOf<AwardConfigPrototype>()},
      {"TipsPrototype", LoaderOf<TipsPrototype>()},
      {"CoordinatePrototype", LoaderOf<CoordinatePrototype>()},
      {"NPCScheduleConfigPrototype", LoaderOf<NPCScheduleConfigPrototype>()},
      {"EmergencyPrototype", LoaderOf<EmergencyPrototype>()},
      {"NPCTypeConfigPlusPrototype", LoaderOf<NPCTypeConfigPlusPrototype>()},
      {"ReviewMessagePrototype", LoaderOf<ReviewMessagePrototype>()},
      {"ReviewMessagePlusPrototype", LoaderOf<ReviewMessagePlusPrototype>()},
      {"headiconPrototype", LoaderOf<headiconPrototype>()},
      {"ChangeClothesPrototype", LoaderOf<ChangeClothesPrototype>()},
      {"PiecePrototype", LoaderOf<PiecePrototype>()},
      {"SuitPrototype", LoaderOf<SuitPrototype>()},
      {"SuitPlusPrototype", LoaderOf<SuitPlusPrototype>()},
      {"ScheduleRolePrototype", LoaderOf<ScheduleRolePrototype>()},
      {"FansTaskPrototype", LoaderOf<FansTaskPrototype>()},
      {"NPCHaoGanDuPrototype", LoaderOf<NPCHaoGanDuPrototype>()},
      {"BulletChatMuYuanZhouPrototype", LoaderOf<BulletChatMuYuanZhouPrototype>()},
      {"CuteExpressionIconPrototype", LoaderOf<CuteExpressionIconPrototype>()},
      {"FansFormulaPrototype", LoaderOf<FansFormulaPrototype>()},
      {"GuidePrototype", LoaderOf<GuidePrototype>()},
      {"LiBaoRewardPrototype", LoaderOf<LiBaoRewardPrototype>()},
      {"ExpressionSkinPrototype", LoaderOf<ExpressionSkinPrototype>()},
      {"SoundPrototype", LoaderOf<SoundPrototype>()},
      {"ItemPrototype", LoaderOf<ItemPrototype>()},
      {"ChangeClothesPlusPrototype", LoaderOf<ChangeClothesPlusPrototype>()},
  };
  return classes;
}

}  // namespace

const std::vector<std::string>& DataTableExtension::PreloadTableNames() {
  // Each name here, with "Prototype" added, is a key of RowClasses. Renaming a row class therefore
  // means changing its key there and its name here together.
  static const std::vector<std::string> names = {
      "PlotConfig",
      "PointConfig",
      "SecConfig",
      "BulletChat",
      "FakeUserFirstName",
      "FakeUserLastName",
      "NpcTypeConfig",
      "ScheduleConfig",
      "ScheduleChapConfig",
      "SchedulePointConfig",
      "MuQingHeYuLu",
      "HaoGanDu",
      "Vedio",
      "NumberConversion",
      "ClothesLevel",
      "ZhiBoJianlevel",
      "ZhiBoJianLiWu",
      "PlayerInit",
      "RenQiDengJi",
      "ScheduleRandomWeight",
      "BaoDi",
      "Music",
      "AVGScenes",
      "Attribute",
      "Task",
      "BigEvents",
      "BigEventsPlus",
      "ImpressionLable",
      "AwardConfig",
      "Tips",
      "Coordinate",
      "NPCScheduleConfig",
      "Emergency",
      "NPCTypeConfigPlus",
      "ReviewMessage",
      "ReviewMessagePlus",
      "headicon",
      "ChangeClothes",
      "Piece",
      "Suit",
      "SuitPlus",
      "ScheduleRole",
      "FansTask",
      "NPCHaoGanDu",
      "BulletChatMuYuanZhou",
      "CuteExpressionIcon",
      "FansFormula",
      "Guide",
      "LiBaoReward",
      "ExpressionSkin",
      "Sound",
      "Item",
      "ChangeClothesPlus",
  };
  return names;
}

// The name is checked before the component, so a bad name given with a null component is reported
// as a bad name. Every refusal happens before the loader is called, which means a false result
// leaves the framework untouched.
bool DataTableExtension::LoadDataTable(sl::DataTableManager* dataTableComponent, const std::string& dataTableName,
                                       const std::string& dataTableAssetName) {
  // An empty name would also fail the parts[0] test below, with the same message; this test just
  // leaves before the split.
  if (dataTableName.empty()) {
    sl::Log::Warning("Data table name is invalid.");
    return false;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    // For "Suit_2" the first pass finds the underscore at 4, stores "Suit" and moves start to 5;
    // the second finds none, stores "2" and ends. The part is stored before the break, so there is
    // always at least one and parts[0] can be read. An underscore at the very end adds an empty
    // last part.
    size_t cut = dataTableName.find('_', start);
    parts.push_back(dataTableName.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  // "Suit__2" splits into three parts and "_Suit" has an empty first part, so both are refused.
  // "Suit_" passes, because an empty second part is allowed.
  if (parts.size() > 2 || parts[0].empty()) {
    sl::Log::Warning("Data table name is invalid.");
    return false;
  }
  // Both "Suit" and "Suit_2" become "SuitPrototype", so they load rows of the same class.
  const std::string className = parts[0] + "Prototype";
  auto it = RowClasses().find(className);
  if (it == RowClasses().end()) {
    sl::Log::Warning("Can not get data row type with class name '" + className + "'.");
    return false;
  }
  // This must stay ahead of the loader call, which dereferences the pointer. It logs an error
  // where the name checks log warnings.
  if (!dataTableComponent) {
    sl::Log::Error("Can not load data table '" + dataTableName + "': the data-table component is missing.");
    return false;
  }
  // The table is created unnamed: the game reads every table by its row class.
  it->second(*dataTableComponent, std::string(), dataTableAssetName);
  // True means that the loader was called, not that rows exist yet: a Loader returns nothing, so
  // no outcome can be passed on from here.
  return true;
}

}  // namespace game
