/*
 * Ties the schedule feature's component classes to the names under which layouts and the form
 * layer look them up. RegisterScheduleFormLogics is the wider entry point: it registers the
 * component types first, then the form logics. List cells take a second route as well, since
 * MakeScheduleCellSource attaches their logic to pooled objects by cell name.
 */
#include "game/schedule/ScheduleTypes.h"

#include "game/schedule/NPCSchedulePlayUIPanel.h"
#include "game/schedule/NPCScheduleCell.h"
#include "game/schedule/NpcScheduleInfoPanel.h"
#include "game/schedule/ScheduleDefaultEndUI.h"
#include "game/schedule/ScheduleEndUI.h"
#include "game/schedule/SchedulePlayUIPanel.h"
#include "game/schedule/ScheduleReviewCell.h"
#include "game/schedule/ScheduleReviewUI.h"
#include "game/schedule/ScheduleUIPanel.h"
#include "game/schedule/StarExchangePanel.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

// Covers eight forms and three list cells. A new form also needs a line in
// RegisterScheduleFormLogics, and a new cell one in MakeScheduleCellSource.
void RegisterScheduleTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<ScheduleUIPanel>("ScheduleUIPanel");
  sl::ComponentTypeRegistry::RegisterOnce<SchedulePlayUIPanel>("SchedulePlayUIPanel");
  sl::ComponentTypeRegistry::RegisterOnce<ScheduleEndUI>("ScheduleEndUI");
  sl::ComponentTypeRegistry::RegisterOnce<ScheduleDefaultEndUI>("ScheduleDefaultEndUI");
  sl::ComponentTypeRegistry::RegisterOnce<StarExchangePanel>("StarExchangePanel");
  sl::ComponentTypeRegistry::RegisterOnce<ScheduleReviewUI>("ScheduleReviewUI");
  sl::ComponentTypeRegistry::RegisterOnce<NpcScheduleInfoPanel>("NpcScheduleInfoPanel");
  sl::ComponentTypeRegistry::RegisterOnce<NPCSchedulePlayUIPanel>("NPCSchedulePlayUIPanel");
  sl::ComponentTypeRegistry::RegisterOnce<NPCScheduleCell>("NPCScheduleCell");
  sl::ComponentTypeRegistry::RegisterOnce<NPCFavorScheduleCell>("NPCFavorScheduleCell");
  sl::ComponentTypeRegistry::RegisterOnce<ScheduleReviewCell>("ScheduleReviewCell");
}

void RegisterScheduleFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterScheduleTypes();
  helper.RegisterFormLogicOnce<ScheduleUIPanel>("ScheduleUIPanel");
  helper.RegisterFormLogicOnce<SchedulePlayUIPanel>("SchedulePlayUIPanel");
  helper.RegisterFormLogicOnce<ScheduleEndUI>("ScheduleEndUI");
  helper.RegisterFormLogicOnce<ScheduleDefaultEndUI>("ScheduleDefaultEndUI");
  helper.RegisterFormLogicOnce<StarExchangePanel>("StarExchangePanel");
  helper.RegisterFormLogicOnce<ScheduleReviewUI>("ScheduleReviewUI");
  helper.RegisterFormLogicOnce<NpcScheduleInfoPanel>("NpcScheduleInfoPanel");
  helper.RegisterFormLogicOnce<NPCSchedulePlayUIPanel>("NPCSchedulePlayUIPanel");
}

// The callback picks the component by the cell's name; a name that matches none of the three gets
// nothing added. The GetComponent test matters because a pooled object can come round again
// already carrying its logic, and a second copy would then be attached.
std::shared_ptr<sl::ILoopCellSource> MakeScheduleCellSource() {
  return MakePooledCellSource([](const std::string& name, sl::GameObject& cell) {
    if (name == "NPCScheduleCell" && !cell.GetComponent<NPCScheduleCell>()) cell.AddComponent<NPCScheduleCell>();
    if (name == "NPCFavorScheduleCell" && !cell.GetComponent<NPCFavorScheduleCell>()) cell.AddComponent<NPCFavorScheduleCell>();
    if (name == "ScheduleReviewCell" && !cell.GetComponent<ScheduleReviewCell>()) cell.AddComponent<ScheduleReviewCell>();
  });
}

}  // namespace game
