/*
 * Fills one NPC's card from the favour profile, the tools tables at the current popularity rank
 * and the schedule module. OnInit wires the mask, the return button and the list's cell source;
 * OnOpen then rewrites the texts and refills the list for the NPC it is given. The list depends on
 * state held in the schedule module: OnOpen selects the NPC there first and then takes the row
 * count from that selection. A missing module shows as zero, as empty text or as a skipped part,
 * and the rest of the card is still filled.
 */
#include "game/schedule/NpcScheduleInfoPanel.h"

#include "game/data/IdType.h"
#include "game/data/ScheduleRows.h"
#include "game/data/ToolsRows.h"
#include "game/economy/RenQiModule.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleTypes.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

void NpcScheduleInfoPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  // A mask already under the root is kept, so running OnInit again does not stack a second one.
  // The click holds a weak reference and does nothing once the form is gone or no longer
  // available.
  if (!root.Find("mask")) {
    sl::WeakRef<NpcScheduleInfoPanel> self(this);
    MakeMask(root, [self] {
      NpcScheduleInfoPanel* form = self.Get();
      if (form && form->Available()) {
        if (auto* ui = MainGame::UI()) UIExtension::CloseUIForm(*ui, *form);
      }
    }, 0);
  }
  if (auto* go = Child(root, "Panel/returnBtn", "NpcScheduleInfoPanel")) UIExtension::AddClick(*go, [this] { Close(); });
  if (auto* go = Child(root, "Panel/scrollRect", "NpcScheduleInfoPanel")) {
    scrollRect = go->GetComponent<sl::LoopScrollRect>();
    if (scrollRect && !scrollRect->CellSource()) scrollRect->SetCellSource(MakeScheduleCellSource());
  }
}

void NpcScheduleInfoPanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // Without an int in userData the id stays as it was: -1 on a first opening, otherwise the NPC
  // shown last.
  if (const int* id = std::any_cast<int>(&userData)) npcId = *id;
  ScheduleModule* module = Module();
  auto* tools = MainGame::Tools();
  sl::GameObject& root = Owner();
  const int favour = Favor() ? Favor()->GetNPCFavorByNPCType(npcId) : 0;
  SetText(root.Find("Panel/NpcName"), "艺名：" + (tools ? tools->GetNpcNameByNpcType(npcId) : std::string()));
  SetText(root.Find("Panel/NpcFavor"), "好感度:  " + std::to_string(favour));
  // With no NPC row or an empty icon name no sprite is loaded, and the image keeps what it had.
  if (const NpcTypeConfigPrototype* npc = tools ? tools->GetNpcByNpcType(npcId) : nullptr; npc && !npc->NpcIcon.empty()) {
    if (auto* go = root.Find("Panel/npcIcon")) LoadSprite(go->GetComponent<sl::Image>(), AssetUtility::GetNPCDrawImageSpriteAsset(npc->NpcIcon));
  }
  auto* modules = MainGame::Module();
  RenQiModule* renqi = modules ? modules->GetModule<RenQiModule>() : nullptr;
  const int rank = renqi ? renqi->GetPopularityRankLv() : 0;
  if (tools) {
    const NPCTypeConfigPlusPrototype& row = tools->GetNpcConfigByNpcID(rank, npcId);
    // A missing attribute reads "-" rather than a made-up number.
    auto line = [&](const char* path, const char* label, IdType id) {
      auto it = row.PropertyDic.find(id);
      SetText(root.Find(path), std::string(label) + (it == row.PropertyDic.end() ? "-" : std::to_string(it->second)));
    };
    line("Panel/NpcLiveLv", "直播等级:", IdType::LivesLv);
    line("Panel/NpcPublicPraise", "口碑:", IdType::PublicPraise);
    line("Panel/NpcSingingSkills", "唱功:", IdType::SingingSkills);
    line("Panel/NpcActingSkills", "演技:", IdType::ActingSkills);
    line("Panel/NpcEloquenceLV", "口才:", IdType::EloquenceLV);
    line("Panel/NpcNetworkValue", "人脉:", IdType::NetworkValue);
  }
  // The getter below takes no id, so the NPC has to be selected before its row is read.
  if (module) module->SetScheduleConfigByNpcId(npcId);
  const NPCScheduleConfigPrototype* row = module ? module->GetScheduleConfigByNpcId() : nullptr;
  if (scrollRect) {
    // The total is set before the refill from cell 0. A row with 4 special ids gives 4 cells; no
    // row gives an empty list.
    scrollRect->SetTotalCount(row ? static_cast<int>(row->SpecialIdList.size()) : 0);
    scrollRect->RefillCells(0);
  }
}

}  // namespace game
