/*
 * Fills the two task hooks of the start-up and holds the step that readies the task record for
 * play.
 */
#include "game/boot/TaskWiring.h"

#include "game/boot/BootServices.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/tasks/TaskProfile.h"
#include "platform/core/Log.h"

namespace game {

void PrepareTaskRecord() {
  TaskProfile* record = CurrentTaskProfile();
  if (!record) {
    sl::Log::Error("PrepareTaskRecord: there is no task record; the task chain does not start.");
    return;
  }
  if (record->HasCurTask()) {
    // This path asks for no save here, unlike the one that adds the first task.
    record->CheckNewTask();
    return;
  }
  record->AddTask(1);
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::TaskProfile);
}

void ConnectTaskHooks(BootServices& boot) {
  if (!MainGame::GameTask()) return;
  if (!boot.InitGameTasks) {
    boot.InitGameTasks = [] {
      // Looked up again at call time, since the check above only covers the moment of connecting.
      if (auto* tasks = MainGame::GameTask()) tasks->Init();
    };
  }
  if (!boot.PrepareTaskRecord) boot.PrepareTaskRecord = [] { PrepareTaskRecord(); };
}

}  // namespace game
