/*
 * Reads the resource settings on its first update and leaves at once for one of three procedures.
 */
#include "game/boot/ProcedureInit.h"

#include "game/boot/ProcedureCheckVersion.h"
#include "game/boot/ProcedureInitResources.h"
#include "game/boot/ProcedurePreload.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/Base.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"

namespace game {

void ProcedureInit::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  auto* base = MainGame::Base();
  auto* resources = MainGame::Resource();
  // With neither service present, editor is false and mode is Package, so the way leads to
  // ProcedureInitResources, which then waits for the missing service.
  bool editor = base && base->EditorResourceMode();
  // Without a resource service the build counts as packaged.
  sl::ResourceMode mode = resources ? resources->Mode() : sl::ResourceMode::Package;
  sl::Log::Info(std::string("EditorResourceMode：") + (editor ? "True" : "False") + " 当前模式：" +
                sl::ResourceModeName(mode));
  // The editor flag is tested first, so it wins even when the mode is Package.
  if (editor) {
    sl::Log::Info("编辑器模式");
    ChangeState<ProcedurePreload>();
  } else if (mode == sl::ResourceMode::Package) {
    sl::Log::Info("单机模式");
    ChangeState<ProcedureInitResources>();
  } else {
    sl::Log::Info("可更新模式");
    ChangeState<ProcedureCheckVersion>();
  }
}

}  // namespace game
