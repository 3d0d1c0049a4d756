/*
 * Fills the static hook slots of the schedule, friend-circle and schedule-panel classes with
 * functions that reach the player records, modules and tables. A slot that is already set is kept,
 * so calling this again changes nothing. Each function looks up what it needs when it is called,
 * not when it is connected, and falls back to a neutral answer such as 0 or an empty list when
 * something is absent.
 */
#include "game/boot/ScheduleWiring.h"

#include <map>

#include "game/data/IdType.h"
#include "game/data/StoryRows.h"
#include "game/data/UserDataType.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/schedule/ScheduleUIPanel.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/FriendCircleProfile.h"
#include "game/story/AVGProfile.h"
#include "game/story/AVGUIModule.h"
#include "game/story/PlotPropsBPProfile.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"

namespace game {

namespace {

// Gives null when there is no data store, so callers must test the result. The class and the key
// are named separately and have to belong together.
template <class T>
T* Record(UserDataType type) {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<T>(type) : nullptr;
}

// Walks the rows in table order and returns the first match, or null when the table is missing or
// no row fits. The pointer refers to the table's row, not to a copy.
template <class TRow>
const TRow* RowWhere(const std::function<bool(const TRow&)>& match) {
  const auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<TRow>() : nullptr;
  if (!table) return nullptr;
  for (const TRow* row : table->GetAllDataRows()) {
    if (match(*row)) return row;
  }
  return nullptr;
}

// Joins the entries in IdType order, each followed by two spaces. Only positive amounts need a
// sign added, as a negative one brings its own: names A and B with 3 and -2 give "A+3  B-2  ".
// Without the tools component the names are left out and the amounts remain.
std::string Attributes(const std::map<IdType, int>& dic) {
  auto* tools = MainGame::Tools();
  std::string text;
  for (const auto& [id, amount] : dic) {
    text += (tools ? tools->GetIdtypeStr(id) : std::string()) + (amount > 0 ? "+" : "") + std::to_string(amount) + "  ";
  }
  return text;
}

}  // namespace

void ConnectScheduleHooks() {
  ScheduleModule::ItemBag& bag = ScheduleModule::PlotItemBag();
  if (!bag.GetPropNum) {
    bag.GetPropNum = [](int item) {
      auto* record = Record<PlotPropsBPProfile>(UserDataType::PlotPropsBPProfile);
      const int* count = record ? record->BPDataDic.Find(item) : nullptr;
      // An item without an entry counts as none held, the same answer as for a missing record.
      return count ? *count : 0;
    };
  }
  if (!bag.ChangeProp) {
    bag.ChangeProp = [](int item, int count) {
      auto* record = Record<PlotPropsBPProfile>(UserDataType::PlotPropsBPProfile);
      if (!record) return;
      // The count goes to Set as given; the present amount is neither read nor added here. The
      // record is saved straight after each change.
      record->BPDataDic.Set(item, count);
      if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::PlotPropsBPProfile);
    };
  }
  if (!ScheduleModule::FansComment()) {
    ScheduleModule::FansComment() = [](int scheduleId, int secId, int pointId, bool type) {
      // Without a feed record the comment is dropped silently.
      if (auto* feed = Record<FriendCircleProfile>(UserDataType::FriendCircleProfile)) {
        feed->AddFansCommentData(scheduleId, secId, pointId, type);
      }
    };
  }
  if (!FriendCircleModule::FinishedSchedules()) {
    // Answers with pairs of schedule id and finish time, in the order the schedule module lists
    // the ids. The ids come from the module and the times from the record, so the list is empty
    // unless both exist.
    FriendCircleModule::FinishedSchedules() = [] {
      std::vector<std::pair<int, int64_t>> finished;
      auto* modules = MainGame::Module();
      auto* schedules = modules ? modules->GetModule<ScheduleModule>() : nullptr;
      auto* record = Record<ScheduleProfile>(UserDataType::ScheduleProfile);
      if (!schedules || !record) return finished;
      for (int id : schedules->GetReviewScheduleByIdtype(static_cast<int>(IdType::Annunciate_WorkS), 0)) {
        finished.emplace_back(id, record->GetScheduleFinishTimeById(id));
      }
      return finished;
    };
  }
  // The story cell names the section the story continues with; its start
  // button continues the main story where the player left it (the engine
  // checks the section's conditions and stamina, and says when no further
  // chapter exists yet).
  if (!ScheduleUIPanel::StartMainPlot()) {
    ScheduleUIPanel::StartMainPlot() = [] {
      auto* modules = MainGame::Module();
      if (auto* story = modules ? modules->GetModule<AVGUIModule>() : nullptr) {
        story->GoToAppointAVG(-1, -1, false);
      } else {
        sl::Log::Warning("ScheduleUIPanel: the story engine is not registered; the story cell starts nothing.");
      }
    };
  }
  if (!ScheduleUIPanel::MainPlotSource()) {
    // Follows the record to its plot row and from there to the section row. A gap at any step
    // returns info as it was constructed, so hasPlot is set only once both rows are found.
    ScheduleUIPanel::MainPlotSource() = [] {
      ScheduleUIPanel::MainPlotInfo info;
      auto* story = Record<AVGProfile>(UserDataType::AVGProfile);
      if (!story) return info;
      const int plotId = story->curPlotID;
      const PlotConfigPrototype* plot =
          RowWhere<PlotConfigPrototype>([plotId](const PlotConfigPrototype& p) { return p.PlotId == plotId; });
      if (!plot) return info;
      int secId = story->curSecID;
      // A section id of zero or less names no section, so the plot's first one is taken: with
      // curSecID 0 and sections 101 and 102, the cell shows 101. With an empty list the id stays
      // as it is.
      if (secId <= 0 && !plot->SectionsList.empty()) secId = plot->SectionsList.front();
      const SecConfigPrototype* sec =
          RowWhere<SecConfigPrototype>([secId](const SecConfigPrototype& s) { return s.SecId == secId; });
      if (!sec) return info;
      info.hasPlot = true;
      info.name = sec->Name;
      // Conditions and awards share one text form, so a required 5 also appears as "+5".
      info.condition = Attributes(sec->ConditionList);
      info.award = Attributes(sec->AwardDic);
      return info;
    };
  }
}

}  // namespace game
