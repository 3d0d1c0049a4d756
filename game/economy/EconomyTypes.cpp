/*
 * Registers the economy's component types under string names, and the offline panel a second time
 * as a form's logic. The form function runs the component one first, so a caller that needs both
 * makes one call.
 */
#include "game/economy/EconomyTypes.h"

#include "game/economy/CoinNumber.h"
#include "game/economy/GetMoneyCell.h"
#include "game/economy/GetMoneyCellDrag.h"
#include "game/economy/OffLineUiPanel.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

void RegisterEconomyTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<GetMoneyCell>("GetMoneyCell");
  sl::ComponentTypeRegistry::RegisterOnce<GetMoneyCellDrag>("GetMoneyCellDrag");
  sl::ComponentTypeRegistry::RegisterOnce<CoinNumber>("CoinNumber");
  sl::ComponentTypeRegistry::RegisterOnce<OffLineUiPanel>("OffLineUiPanel");
}

void RegisterEconomyFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterEconomyTypes();
  // The form name ends in "UIPanel", while the component name above is spelled "UiPanel".
  helper.RegisterFormLogicOnce<OffLineUiPanel>("OffLineUIPanel");
}

}  // namespace game
