/*
 * Sets up the game's modules and then opens the player's first form. OnEnter subscribes to its
 * events and runs the list from InitSteps in order, after which the procedure waits.
 * LoadingMainUIEventArgs leads to OnLoadingMainUI, which picks the first form from the player
 * record, resumes a tutorial and starts the coin income. The loading screen is closed through
 * OnProgressComplete, either when the bar completes or when a suitable form has opened after
 * firstFormOpened_ was set.
 */
#include "game/boot/ProcedureMainGame.h"

#include <memory>
#include <optional>
#include <type_traits>

#include "game/boot/BootServices.h"
#include "game/ui/LoadingEvents.h"
#include "platform/uimanager/UIFormEvents.h"
#include "game/player/PlayerModule.h"
#include "game/economy/CoinModule.h"
#include "game/economy/RenQiModule.h"
#include "game/liveroom/MQHAnaDataModule.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/mainscreen/MainSceneEvents.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/BigEventsModule.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/RankListComponent.h"
#include "game/story/AVGUIModule.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace game {

namespace {

// Gives null both without a module component and when GetModule finds nothing, so callers have one
// test to make.
template <class T>
T* ModuleOf() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<T>() : nullptr;
}

}  // namespace

// Only builds the list; nothing is set up until a step's run is called. The steps capture this, so
// they must not outlive the procedure.
std::vector<ProcedureMainGame::Step> ProcedureMainGame::InitSteps() {
  auto& boot = BootServices::Current();
  auto hook = [this](const std::function<void()>& fn, const std::string& what) {
    // The hook is copied into the step. One that is connected after the list was built is not seen
    // by it.
    return [this, fn, what] {
      if (fn) {
        fn();
      } else {
        LogOnce(what + " is skipped (this run has nothing wired for it)");
      }
    };
  };
  // The dummy argument is a null pointer that only carries the module type and is never
  // dereferenced. The module itself is looked up when the step runs, so it may be registered after
  // the list was built.
  auto module = [this](auto* dummy, const char* name, auto call) {
    using T = std::remove_pointer_t<decltype(dummy)>;
    return [this, name, call] {
      if (T* m = ModuleOf<T>()) {
        call(*m);
      } else {
        sl::Log::Error(std::string("ProcedureMainGame: module ") + name + " is not registered; its set-up is skipped.");
      }
    };
  };
  // Works like the module helper, but resolves the object through MainGame::Resolve and has Init
  // fixed as the call.
  auto component = [](auto* dummy, const char* name) {
    using T = std::remove_pointer_t<decltype(dummy)>;
    return [name] {
      if (T* c = MainGame::Resolve<T>()) {
        c->Init();
      } else {
        sl::Log::Error(std::string("ProcedureMainGame: component ") + name + " is missing; its set-up is skipped.");
      }
    };
  };
  // The list order is the run order. MainGameSceneModule.Init has to stay ahead of the two steps
  // that show its background and character, and the progress report stays last so that the bar
  // moves on only after the set-up.
  return {
      {"ToolsComponent.Init", hook(boot.InitTools, "ToolsComponent.Init")},
      {"RedDotManager.Init", hook(boot.InitRedDots, "RedDotManager.Init")},
      {"StaminaManager.Init", hook(boot.InitStamina, "StaminaManager.Init")},
      {"GameTaskComponent.Init", hook(boot.InitGameTasks, "GameTaskComponent.Init")},
      {"FriendSystemComponent.Init", component(static_cast<FriendSystemComponent*>(nullptr), "FriendSystemComponent")},
      {"RankListComponent.Init", component(static_cast<RankListComponent*>(nullptr), "RankListComponent")},
      {"MainGameSceneModule.Init",
       module(static_cast<MainGameSceneModule*>(nullptr), "MainGameSceneModule", [](MainGameSceneModule& m) { m.Init(); })},
      {"CoinModule.Init", module(static_cast<CoinModule*>(nullptr), "CoinModule", [](CoinModule& m) { m.Init(); })},
      {"RenQiModule.Init", module(static_cast<RenQiModule*>(nullptr), "RenQiModule", [](RenQiModule& m) { m.Init(); })},
      {"LoopCellModule.Init",
       module(static_cast<LoopCellModule*>(nullptr), "LoopCellModule", [](LoopCellModule& m) { m.Init(); })},
      {"ScheduleModule.InitProfile",
       module(static_cast<ScheduleModule*>(nullptr), "ScheduleModule", [](ScheduleModule& m) { m.InitProfile(); })},
      {"ChangeClothesModule.InitProfile", module(static_cast<ChangeClothesModule*>(nullptr), "ChangeClothesModule",
                                                 [](ChangeClothesModule& m) { m.InitProfile(); })},
      {"AVGUIModule.Init", module(static_cast<AVGUIModule*>(nullptr), "AVGUIModule", [](AVGUIModule& m) { m.Init(); })},
      {"BigEventsModule.Init",
       module(static_cast<BigEventsModule*>(nullptr), "BigEventsModule", [](BigEventsModule& m) { m.Init(); })},
      {"PlayerModule.Init", module(static_cast<PlayerModule*>(nullptr), "PlayerModule", [](PlayerModule& m) { m.Init(); })},
      {"FriendCircleModule.Init",
       module(static_cast<FriendCircleModule*>(nullptr), "FriendCircleModule", [](FriendCircleModule& m) { m.Init(); })},
      {"MQHAnaDataModule.InitModuleData", module(static_cast<MQHAnaDataModule*>(nullptr), "MQHAnaDataModule",
                                                 [](MQHAnaDataModule& m) { m.InitModuleData(); })},
      {"TaskProfile", hook(boot.PrepareTaskRecord, "the task record check")},
      {"MainGameSceneModule.ShowMainGameBG", module(static_cast<MainGameSceneModule*>(nullptr), "MainGameSceneModule",
                                                    [](MainGameSceneModule& m) { m.ShowMainGameBG(); })},
      {"MainGameSceneModule.ShowMainGameCharacterModel",
       module(static_cast<MainGameSceneModule*>(nullptr), "MainGameSceneModule",
              [](MainGameSceneModule& m) { m.ShowMainGameCharacterModel(); })},
      {"GetSvrDataComponent.StartSyncData", hook(boot.StartSyncData, "GetSvrDataComponent.StartSyncData")},
      {"progress 0.99", [this] { ChangeProgress(0.99f); }},
  };
}

std::vector<std::string> ProcedureMainGame::InitStepNames() {
  // The probe is never entered. It exists only because InitSteps is a member, and the names are
  // copied out before it goes, so no step is run and no event is subscribed to.
  ProcedureMainGame probe;
  std::vector<std::string> names;
  for (auto& step : probe.InitSteps()) names.push_back(step.name);
  return names;
}

void ProcedureMainGame::OnEnter() {
  ProcedureBase::OnEnter();
  // The listeners come before the steps, so an event that a step sets off is heard.
  Listen<LoadingUIProgressCompleteEventArgs>([this](const LoadingUIProgressCompleteEventArgs&) { OnProgressComplete(); });
  Listen<LoadingMainUIEventArgs>([this](const LoadingMainUIEventArgs&) { OnLoadingMainUI(); });
  // The first form may wait on the player (a story dialog) before the bar
  // reaches its end; the loading screen must not stay over it. Once the
  // first form of another group has opened, the loading screen closes.
  auto loadingClosed = std::make_shared<bool>(false);
  Listen<sl::OpenUIFormSuccessEventArgs>([this, loadingClosed](const sl::OpenUIFormSuccessEventArgs& e) {
    // Forms that open before the first form was chosen do not count, nor do those in the "Top"
    // group. The first other form closes the loading screen, and later ones are ignored by this
    // handler.
    if (!firstFormOpened_ || *loadingClosed || e.UIGroupName == "Top") return;
    *loadingClosed = true;
    OnProgressComplete();
  });
  stepsRun_.clear();
  // Reset before the steps run; doing it afterwards could erase a first form opened in answer to
  // one of them.
  firstFormOpened_ = false;
  for (auto& step : InitSteps()) {
    // One failing set-up must not keep the player from the game.
    sl::Runtime::Guard(step.name.c_str(), step.run);
    // Records that the step was run, not that it worked: a step skipped for want of a hook or
    // module is listed too.
    stepsRun_.push_back(step.name);
  }
  LogWaiting("the dressed performer (LoadingMainUIEventArgs)");
}

void ProcedureMainGame::OnLoadingMainUI() {
  auto& boot = BootServices::Current();
  std::optional<int> isFirstInGame;
  if (boot.GetPlayerInt) isFirstInGame = boot.GetPlayerInt(IdType::IsFirstInGame);
  // An absent hook and an unreadable record both end here. No form is opened, the coin income does
  // not start, and firstFormOpened_ stays false, so opening forms do not close the loading screen.
  if (!isFirstInGame) {
    sl::Log::Error("ProcedureMainGame: the player record cannot be read; the first form cannot be chosen.");
    return;
  }
  // The value reads against its name: 0 starts the first story, and any other number opens the
  // main form.
  if (*isFirstInGame != 0) {
    if (boot.OpenUIForm) {
      boot.OpenUIForm(kMainUI);
    } else {
      LogWaiting("the main form (this run has no form layer)");
    }
  } else if (auto* story = ModuleOf<AVGUIModule>()) {
    story->GoToAppointAVG(-1, -1, false);
  } else {
    sl::Log::Error("ProcedureMainGame: AVGUIModule is not registered; the first story cannot start.");
  }
  // Set whichever branch ran, even one that only logged, so the schedule board opened below can
  // also close the loading screen.
  firstFormOpened_ = true;
  // GetPlayerInt needs no second test, since without it isFirstInGame is empty and the method has
  // already returned.
  std::optional<int> guide = boot.GetPlayerInt(IdType::CurrentGuideId);
  // Steps 2 to 7 bring up the schedule board on top of the first form. A stored 3 just opens it, a
  // 5 is first rewritten to 4, and 1, 8 or an unreadable step leaves it closed.
  if (guide && *guide >= 2 && *guide <= 7) {
    // A tutorial left at step 5 takes up again from step 4, over the
    // schedule board opened here.
    if (*guide == 5) {
      if (boot.ChangePlayerInt) {
        boot.ChangePlayerInt(IdType::CurrentGuideId, 4, true, false);
      } else {
        sl::Log::Error("ProcedureMainGame: the tutorial step cannot be set back (no player record).");
      }
    }
    if (boot.OpenUIForm) {
      boot.OpenUIForm(kScheduleUIPanel);
    } else {
      LogOnce("opening the schedule board is skipped (this run has no form layer)");
    }
  }
  // Reached after the story branch as well as the main form branch, so a new player's coin income
  // starts too.
  if (auto* coins = ModuleOf<CoinModule>()) {
    coins->CoinRun();
    coins->CoinAddChange();
  } else {
    sl::Log::Error("ProcedureMainGame: CoinModule is not registered; the coin income does not start.");
  }
}

void ProcedureMainGame::OnProgressComplete() {
  auto& boot = BootServices::Current();
  if (boot.CloseLoadingForm) {
    boot.CloseLoadingForm();
  } else {
    LogOnce("closing the loading screen is skipped (this run has no form layer)");
  }
}

}  // namespace game
