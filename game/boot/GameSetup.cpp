/*
 * Assembles the game on a Runtime and enters its first procedure. Start runs Install, connects the
 * boot hooks if asked to, registers the procedures, checks the required components and only then
 * starts ProcedureStart. Install looks for most services and components before adding them, so one
 * put in beforehand is kept and a repeated call does not add it twice. Shutdown takes the parts
 * down in a fixed order and unbinds MainGame last.
 */
#include "game/boot/GameRecords.h"
#include "game/boot/GameSetup.h"

#include "game/boot/BootServices.h"
#include "game/boot/BootWiring.h"
#include "game/boot/DeviceComponent.h"
#include "game/boot/FormWiring.h"
#include "game/boot/ProcedureCheckVersion.h"
#include "game/boot/ProcedureInit.h"
#include "game/boot/ProcedureInitResources.h"
#include "game/boot/ProcedureLoadPlayerdata.h"
#include "game/boot/ProcedureLogin.h"
#include "game/boot/ProcedureMainGame.h"
#include "game/boot/ProcedurePreload.h"
#include "game/boot/ProcedureStart.h"
#include "game/reddot/RedDotManager.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlayerIdentity.h"
#include "game/share/ShareComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/WebRequestEventBridge.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/RankListComponent.h"
#include "game/shell/GameSoundGroups.h"
#include "game/tools/StaminaManager.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/Framework.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"

namespace game {

void GameSetup::Install(sl::Runtime& runtime, const GameSetupOptions& options) {
  MainGame::Bind(runtime);
  InstallFormLayer(runtime);
  // The sound groups the game plays in, at the mute and volume the player left.
  GameSoundGroups::Install(runtime);
  // Every fade, slide and bar animation of the forms runs on this manager.
  if (!runtime.Find<sl::TweenManager>()) runtime.Emplace<sl::TweenManager>(runtime);
  // Start looks this object up again to connect its hooks, so it has to be there by the end of
  // Install. An instance added earlier keeps the hooks already set on it.
  if (!runtime.Find<BootServices>()) runtime.Emplace<BootServices>();
  // Who the player is, kept apart from the player store (which only mirrors it).
  if (!options.dataDirectory.empty() && !runtime.Find<PlayerIdentity>()) {
    // The store pointer is null when no KeyValueStore is in the runtime yet, so the local store
    // has to be opened before Install for the identity to receive it.
    runtime.Emplace<PlayerIdentity>(options.dataDirectory, runtime.Find<sl::KeyValueStore>());
  }
  // Without a web request manager the bridge is left out and the set-up goes on; only a missing
  // component registry ends Install early.
  if (runtime.Find<sl::WebRequestManager>() && !runtime.Find<WebRequestEventBridge>()) {
    runtime.Emplace<WebRequestEventBridge>(runtime);
  }
  auto* registry = runtime.Find<sl::ComponentRegistry>();
  if (!registry) {
    // Install returns nothing, so its caller learns of this from the log or from the component
    // check that Start makes later. What was added above stays in the runtime.
    sl::Log::Fatal("Start-up error: the component registry is missing; install the framework first.");
    return;
  }
  // The scheduler goes first so that its tasks run before the modules' pass
  // in every frame.
  if (!registry->Has<TaskComponent>()) registry->Add<TaskComponent>();
  if (!registry->Has<ModuleComponent>()) registry->Add<ModuleComponent>();
  if (!registry->Has<MainGamePlatform>()) registry->Add<MainGamePlatform>();
  if (!registry->Has<TimeComponent>()) registry->Add<TimeComponent>();
  if (!registry->Has<DeviceComponent>()) registry->Add<DeviceComponent>();
  // Runs before the player-data store is added, because the store asks for records by type and
  // needs the factories in place. It is outside the condition below so that a store supplied
  // beforehand gets them too.
  GameRecords::RegisterAll();
  if (!registry->Has<GetSvrDataComponent>()) {
    GetSvrDataOptions store;
    store.dataDirectory = options.dataDirectory;
    registry->Add<GetSvrDataComponent>(store);
  }
  if (!registry->Has<ToolsComponent>()) registry->Add<ToolsComponent>();
  if (!registry->Has<RedDotManager>()) registry->Add<RedDotManager>();
  if (!registry->Has<StaminaManager>()) registry->Add<StaminaManager>();
  if (!registry->Has<GameTaskComponent>()) registry->Add<GameTaskComponent>();
  if (!registry->Has<FriendSystemComponent>()) registry->Add<FriendSystemComponent>();
  if (!registry->Has<RankListComponent>()) registry->Add<RankListComponent>();
  if (!registry->Has<ShareComponent>()) registry->Add<ShareComponent>(options.dataDirectory);
}

// Only registers the procedures; none is entered until Start calls StartProcedure after the
// component check.
void GameSetup::AddProcedures(sl::ProcedureManager& procedures) {
  procedures.AddProcedure<ProcedureStart>();
  procedures.AddProcedure<ProcedureInit>();
  procedures.AddProcedure<ProcedureCheckVersion>();
  procedures.AddProcedure<ProcedureInitResources>();
  procedures.AddProcedure<ProcedurePreload>();
  procedures.AddProcedure<ProcedureLogin>();
  procedures.AddProcedure<ProcedureLoadPlayerdata>();
  procedures.AddProcedure<ProcedureMainGame>();
}

// Names fewer parts than Install adds: DeviceComponent, RedDotManager, StaminaManager,
// GameTaskComponent and ShareComponent are not checked. A new component that the start-up cannot
// do without has to be listed here as well as added in Install.
bool GameSetup::CheckStartupComponents() {
  return MainGame::RequireAtStart<sl::Base, sl::Settings, sl::Localization, sl::EventPool, sl::ResourceManager,
                                  sl::DataTableManager, sl::ProcedureManager, TaskComponent, ModuleComponent,
                                  MainGamePlatform, TimeComponent, GetSvrDataComponent, ToolsComponent, FriendSystemComponent, RankListComponent>();
}

bool GameSetup::Start(sl::Runtime& runtime, const GameSetupOptions& options) {
  Install(runtime, options);
  if (options.connectAvailableParts) {
    // Connecting waits for Install because the hooks are tied to the parts that exist at this
    // moment.
    if (auto* boot = runtime.Find<BootServices>()) BootWiring::Connect(*boot);
  }
  auto* procedures = runtime.Find<sl::ProcedureManager>();
  if (procedures) AddProcedures(*procedures);
  if (!CheckStartupComponents()) {
    sl::Log::Fatal("Start-up stopped: the game cannot start without the components above.");
    return false;
  }
  // The pointer needs no null test here: the check above requires sl::ProcedureManager, so a
  // runtime without one has already returned false.
  return procedures->StartProcedure<ProcedureStart>();
}

// Each part is looked up first, so a runtime that was only partly set up can be shut down as well.
// MainGame stays bound until the end because closing code still reaches services through it;
// LoadingUI and LoginModule, for example, call MainGame::Event() to unsubscribe.
void GameSetup::Shutdown(sl::Runtime& runtime) {
  if (auto* procedures = runtime.Find<sl::ProcedureManager>()) procedures->Shutdown();
  if (auto* registry = runtime.Find<sl::ComponentRegistry>()) registry->ShutdownAll();
  if (auto* scene = runtime.Find<sl::Scene>()) scene->Shutdown();
  MainGame::Bind(nullptr);
}

}  // namespace game
