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

namespace {

template <class T>
void Type(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

template <class T>
void Logic(sl::SceneUIFormHelper& helper, const char* name) {
  if (!helper.HasFormLogic(name)) helper.RegisterFormLogic<T>(name);
}

}  // namespace

void RegisterScheduleTypes() {
  Type<ScheduleUIPanel>("ScheduleUIPanel");
  Type<SchedulePlayUIPanel>("SchedulePlayUIPanel");
  Type<ScheduleEndUI>("ScheduleEndUI");
  Type<ScheduleDefaultEndUI>("ScheduleDefaultEndUI");
  Type<StarExchangePanel>("StarExchangePanel");
  Type<ScheduleReviewUI>("ScheduleReviewUI");
  Type<NpcScheduleInfoPanel>("NpcScheduleInfoPanel");
  Type<NPCSchedulePlayUIPanel>("NPCSchedulePlayUIPanel");
  Type<NPCScheduleCell>("NPCScheduleCell");
  Type<NPCFavorScheduleCell>("NPCFavorScheduleCell");
  Type<ScheduleReviewCell>("ScheduleReviewCell");
}

void RegisterScheduleFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterScheduleTypes();
  Logic<ScheduleUIPanel>(helper, "ScheduleUIPanel");
  Logic<SchedulePlayUIPanel>(helper, "SchedulePlayUIPanel");
  Logic<ScheduleEndUI>(helper, "ScheduleEndUI");
  Logic<ScheduleDefaultEndUI>(helper, "ScheduleDefaultEndUI");
  Logic<StarExchangePanel>(helper, "StarExchangePanel");
  Logic<ScheduleReviewUI>(helper, "ScheduleReviewUI");
  Logic<NpcScheduleInfoPanel>(helper, "NpcScheduleInfoPanel");
  Logic<NPCSchedulePlayUIPanel>(helper, "NPCSchedulePlayUIPanel");
}

std::shared_ptr<sl::ILoopCellSource> MakeScheduleCellSource() {
  return MakePooledCellSource([](const std::string& name, sl::GameObject& cell) {
    if (name == "NPCScheduleCell" && !cell.GetComponent<NPCScheduleCell>()) cell.AddComponent<NPCScheduleCell>();
    if (name == "NPCFavorScheduleCell" && !cell.GetComponent<NPCFavorScheduleCell>()) cell.AddComponent<NPCFavorScheduleCell>();
    if (name == "ScheduleReviewCell" && !cell.GetComponent<ScheduleReviewCell>()) cell.AddComponent<ScheduleReviewCell>();
  });
}

}  // namespace game
