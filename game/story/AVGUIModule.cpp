#include "game/story/AVGUIModule.h"

#include <string>

#include "game/ui/LoadingEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/uimanager/UIManager.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

void AVGUIModule::OnLoad() { BaseModule::OnLoad(); }

void AVGUIModule::Release() {
  storyOpen_ = false;
  BaseModule::Release();
}

void AVGUIModule::Init() { sl::Log::Info("AVGUIModule.Init: stand-in, nothing to do yet."); }

void AVGUIModule::GoToAppointAVG(int plotID, int secID, bool bisReview) {
  sl::Log::Info("AVGUIModule.GoToAppointAVG(" + std::to_string(plotID) + ", " + std::to_string(secID) + ", " +
                (bisReview ? "true" : "false") + "): stand-in; the story player is not built yet, a stand-in story step opens.");
  storyOpen_ = true;
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<LoadingUIChangeProgressEventArgs>(1.0f), this);
  } else {
    sl::Log::Error("AVGUIModule: no event pool; the loading screen is not told that the story opened.");
  }
  // Until the story player exists, a new player is told so and let through
  // to the main screen, as the end of the first story section would.
  if (auto* ui = MainGame::UI()) {
    DialogParams params;
    params.Mode = 1;
    params.Title = "序章";
    params.Message = "故事章节正在制作中，先去主界面看看吧。";
    params.ConfirmText = "进入游戏";
    params.CloseType = DialogCloseType::NoneCloseBtn;
    params.OnClickConfirm = [this](const std::any&) { EndFirstStory(); };
    UIExtension::OpenDialog(*ui, std::move(params));
  }
}

void AVGUIModule::EndFirstStory() {
  if (!FinishStandInStory()) return;
  auto* store = MainGame::GetSvrData();
  auto* profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  if (profile && profile->GetIntValue(IdType::IsFirstInGame) == 0) {
    profile->ChangeIntValue(IdType::IsFirstInGame, 1, true, true);
  }
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::MainUI);
}

bool AVGUIModule::FinishStandInStory() {
  if (!storyOpen_) return false;
  storyOpen_ = false;
  sl::Log::Info("AVGUIModule: the stand-in story step has ended.");
  return true;
}

}  // namespace game
