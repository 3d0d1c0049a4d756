/*
 * Starts the resource initialisation on entry and lets OnUpdate poll for its result. The success
 * callback only sets a flag and notifies the boot hook; the state change itself is made from the
 * update. After a failure the flag stays false and the procedure stays current.
 */
#include "game/boot/ProcedureInitResources.h"

#include "game/boot/BootServices.h"
#include "game/boot/ProcedurePreload.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"

namespace game {

void ProcedureInitResources::OnEnter() {
  ProcedureBase::OnEnter();
  // Cleared before the request, so a callback that runs inside the call is not overwritten.
  initResourcesComplete = false;
  auto* resources = MainGame::Resource();
  if (!resources) {
    LogWaiting("the packaged resources (there is no resource service)");
    return;
  }
  std::weak_ptr<int> alive = AliveToken();
  resources->InitResources(
      [this, alive] {
        // The token is checked before any member is touched, because this may no longer exist.
        if (alive.expired()) return;
        initResourcesComplete = true;
        sl::Log::Info("资源初始化成功！");
        if (auto& boot = BootServices::Current(); boot.MarkResourcesReady) boot.MarkResourcesReady();
      },
      [this, alive](const std::string& error) {
        if (alive.expired()) return;
        sl::Log::Error("ProcedureInitResources: the packaged resources could not be initialised: " + error);
        LogWaiting("the packaged resources (their initialisation failed)");
      });
}

void ProcedureInitResources::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  if (initResourcesComplete) ChangeState<ProcedurePreload>();
}

}  // namespace game
