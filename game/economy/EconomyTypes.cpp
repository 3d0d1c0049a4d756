#include "game/economy/EconomyTypes.h"

#include "game/economy/CoinNumber.h"
#include "game/economy/GetMoneyCell.h"
#include "game/economy/GetMoneyCellDrag.h"
#include "game/economy/OffLineUiPanel.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

void RegisterEconomyTypes() {
  if (!sl::ComponentTypeRegistry::Has("GetMoneyCell")) sl::ComponentTypeRegistry::Register<GetMoneyCell>("GetMoneyCell");
  if (!sl::ComponentTypeRegistry::Has("GetMoneyCellDrag")) {
    sl::ComponentTypeRegistry::Register<GetMoneyCellDrag>("GetMoneyCellDrag");
  }
  if (!sl::ComponentTypeRegistry::Has("CoinNumber")) sl::ComponentTypeRegistry::Register<CoinNumber>("CoinNumber");
  if (!sl::ComponentTypeRegistry::Has("OffLineUiPanel")) {
    sl::ComponentTypeRegistry::Register<OffLineUiPanel>("OffLineUiPanel");
  }
}

void RegisterEconomyFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterEconomyTypes();
  if (!helper.HasFormLogic("OffLineUIPanel")) helper.RegisterFormLogic<OffLineUiPanel>("OffLineUIPanel");
}

}  // namespace game
