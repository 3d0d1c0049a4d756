/*
 * Adds the two widgets to the main form's root once the form has opened. The asset path filters
 * out other forms, and the serial id leads to the opened instance. Each widget is looked up before
 * it is added, so a layout's own copy or one from an earlier opening is not doubled.
 */
#include "game/popularity/MainUIPopularityWidgets.h"

#include "game/popularity/LiveRoomLevelBar.h"
#include "game/popularity/StaminaClock.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/scene/GameObject.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIFormEvents.h"
#include "platform/uimanager/UIManager.h"

namespace game {

void MainUIPopularityWidgets::OnFormOpened(const sl::OpenUIFormSuccessEventArgs& e) {
  auto attribute = UIExtension::GetUIDefineAttribute(UIType::MainUI);
  if (!attribute || e.UIFormAssetName != UIExtension::AssetPath(*attribute)) return;
  sl::UIManager* ui = MainGame::UI();
  sl::UIForm* form = ui ? ui->GetUIForm(e.SerialId) : nullptr;
  sl::GameObject* root = form ? form->Handle() : nullptr;
  if (!root) return;
  if (!root->GetComponent<LiveRoomLevelBar>()) root->AddComponent<LiveRoomLevelBar>();
  if (!root->GetComponent<StaminaClock>()) {
    if (auto* clock = root->AddComponent<StaminaClock>()) clock->OnFormOpened(e.SerialId);
  }
}

}  // namespace game
