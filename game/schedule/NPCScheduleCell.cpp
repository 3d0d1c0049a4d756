/*
 * Fills two kinds of list cells: an NPC of the board and a favour event of the NPC card. The list
 * calls ScrollCellIndex with a position, which looks up the data, writes texts and looks and sets
 * the click actions. Cells are reused for other positions, so each call has to replace what the
 * last one left behind. Both kinds start a schedule through the ScheduleModule.
 */
#include "game/schedule/NPCScheduleCell.h"

#include "game/data/ScheduleRows.h"
#include "game/data/ToolsRows.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

namespace {

std::string NpcName(int type) {
  auto* tools = MainGame::Tools();
  return tools ? tools->GetNpcNameByNpcType(type) : std::string();
}

// Leaves the image as it is when the NPC is unknown or has no icon name.
void LoadNpcIcon(sl::GameObject* go, int type) {
  auto* tools = MainGame::Tools();
  const NpcTypeConfigPrototype* npc = tools ? tools->GetNpcByNpcType(type) : nullptr;
  if (go && npc && !npc->NpcIcon.empty()) {
    LoadSprite(go->GetComponent<sl::Image>(), AssetUtility::GetNPCDrawImageSpriteAsset(npc->NpcIcon));
  }
}

}  // namespace

void NPCScheduleCell::ScrollCellIndex(int idx) {
  ScheduleModule* module = Module();
  // Without a module the id is -1; schedulebtn_OnClick then finds no row and only logs an error.
  npcId = module ? module->GetScheduleNpcIdByidx(idx) : -1;
  Owner().SetName("Cell " + std::to_string(idx));
  const int favour = Favor() ? Favor()->GetNPCFavorByNPCType(npcId) : 0;
  SetText(Owner().Find("npcName"), NpcName(npcId));
  SetText(Owner().Find("npcFavor"), "好感度:  " + std::to_string(favour) + " 》");
  auto* tools = MainGame::Tools();
  SetText(Owner().Find("npcRelation"), "关系：" + (tools ? tools->GetNpcFavorStr(favour) : std::string()));
  LoadNpcIcon(Owner().Find("npcIcon"), npcId);
  // The click handlers capture the cell and not the id, so they use the `npcId` of the latest
  // binding.
  if (sl::GameObject* button = Owner().Find("scheduleBtn")) UIExtension::SetClick(*button, [this] { schedulebtn_OnClick(); });
  if (sl::GameObject* favourText = Owner().Find("npcFavor")) {
    UIExtension::SetClick(*favourText, [this] { npcfavor_OnClick(); });
  }
}

void NPCScheduleCell::schedulebtn_OnClick() {
  ScheduleModule* module = Module();
  const NPCScheduleConfigPrototype* row = module ? module->GetScheduleConfigByNPCID(npcId) : nullptr;
  // Tested before the random pick, as an empty list has no valid index.
  if (!row || row->CommonIdList.empty()) {
    sl::Log::Error("NPCScheduleCell: NPC " + std::to_string(npcId) + " has no ordinary schedule to start.");
    return;
  }
  const int id = row->CommonIdList[module->Rng().Index(row->CommonIdList.size())];
  sl::Log::Info("schedulebtn_OnClick" + std::to_string(id));
  module->StartSchdule(id, -1, false);
}

void NPCScheduleCell::npcfavor_OnClick() {
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::NpcScheduleInfoPanel, npcId);
}

// The position selects the event only. The NPC is the module's current one, so it has to be set
// before the card's list is filled.
void NPCFavorScheduleCell::ScrollCellIndex(int idx) {
  ScheduleModule* module = Module();
  Owner().SetName("Cell " + std::to_string(idx));
  const NPCScheduleConfigPrototype* row = module ? module->GetScheduleConfigByNpcId() : nullptr;
  sl::GameObject* mask = Owner().Find("mask");
  // Removes the click of the event this cell showed before; otherwise a locked or empty cell could
  // still start it.
  UIExtension::RemoveEventTrigger(Owner());
  // The cell starts out locked and without a schedule, so each early return below leaves it in
  // that state.
  scheduleId_ = -1;
  locked_ = true;
  // A position past the event list gives a blank cell without the lock mask.
  if (!row || idx < 0 || idx >= static_cast<int>(row->SpecialIdList.size())) {
    SetActive(mask, false);
    SetText(Owner().Find("schedulename"), "");
    SetText(Owner().Find("awardtips"), "");
    return;
  }
  const int favour = Favor() ? Favor()->GetNPCFavorByNPCType(module->GetCurNpcId()) : 0;
  // A threshold missing from a short favour list keeps the event locked.
  const bool hasThreshold = idx < static_cast<int>(row->FavorsList.size());
  if (!hasThreshold) {
    sl::Log::Error("NPCFavorScheduleCell: NPC " + std::to_string(row->NPCid) + " has no favour threshold for event " +
                   std::to_string(idx) + "; it stays locked.");
  }
  const int threshold = hasThreshold ? row->FavorsList[static_cast<size_t>(idx)] : 0;
  const int schedule = row->SpecialIdList[static_cast<size_t>(idx)];
  // Reaching the threshold is enough: with a threshold of 50, favour 49 is locked and 50 is open.
  if (!hasThreshold || favour < threshold) {
    SetActive(mask, true);
    SetActive(Owner().Find("awardIcon1"), false);
    SetActive(Owner().Find("awardIcon2"), false);
    SetText(Owner().Find("schedulename"), "");
    SetText(Owner().Find("awardtips"), "");
    SetText(Owner().Find("mask/maskname"), sl::Format("(好感度事件{0})", {idx}) + std::to_string(schedule));
    SetText(Owner().Find("mask/maskfavorlimit"), sl::Format("(好感度达到{0}后解锁)", {threshold}));
    return;
  }
  locked_ = false;
  scheduleId_ = schedule;
  SetActive(mask, false);
  const ScheduleConfigPrototype* event = module->GetScheduleConfigByScheduleId(schedule);
  // An event without a config row shows its id in place of a name.
  SetText(Owner().Find("schedulename"), event ? event->Name : std::to_string(schedule));
  SetText(Owner().Find("awardtips"), event ? ScheduleModule::AwardText(event->AwardDic) : std::string());
  // The schedule id is captured by value and the module is looked up at the click, so no pointer
  // into the module outlives this call.
  UIExtension::AddClick(Owner(), [schedule] {
    if (ScheduleModule* m = Module()) m->StartSchdule(schedule, -1, false);
  });
}

}  // namespace game
