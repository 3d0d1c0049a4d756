#include "game/story/AVGUIModule.h"

#include <string>

#include "game/boot/LoadingEvents.h"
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
}

bool AVGUIModule::FinishStandInStory() {
  if (!storyOpen_) return false;
  storyOpen_ = false;
  sl::Log::Info("AVGUIModule: the stand-in story step has ended.");
  return true;
}

}  // namespace game
