#pragma once
// Makes the economy's layout components and the offline income panel known
// to layouts and to the form layer.
namespace sl {
class SceneUIFormHelper;
}

namespace game {

// "GetMoneyCell", "GetMoneyCellDrag", "CoinNumber", "OffLineUiPanel".
void RegisterEconomyTypes();
// The offline income panel's logic under its asset name "OffLineUIPanel".
void RegisterEconomyFormLogics(sl::SceneUIFormHelper& helper);

}  // namespace game
