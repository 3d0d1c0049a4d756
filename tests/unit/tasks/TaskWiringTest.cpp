// The start-up's hooks for stamina and the task chain, as the boot wiring
// connects them, run in the main-game order against the real components.
#include <gtest/gtest.h>

#include "TaskChainRig.h"
#include "game/boot/BootServices.h"
#include "game/boot/StaminaWiring.h"
#include "game/tasks/TaskEvents.h"
#include "game/boot/TaskWiring.h"

namespace {

using game::GameTaskType;
using game::IdType;
using taskstest::ChainRig;

TEST(TaskWiring, TheMainGameHooksStartTheChainAndKeepAHookSetAlready) {
  ChainRig chain;
  game::BootServices boot;
  bool ownStamina = false;
  boot.InitStamina = [&] { ownStamina = true; };
  game::ConnectStaminaHooks(boot);
  game::ConnectTaskHooks(boot);
  ASSERT_TRUE(boot.InitGameTasks);
  ASSERT_TRUE(boot.PrepareTaskRecord);
  boot.InitStamina();
  EXPECT_TRUE(ownStamina) << "a hook set by the executable or a test is kept";

  boot.InitGameTasks();
  boot.PrepareTaskRecord();
  chain.rig.Step();
  EXPECT_EQ(chain.Tasks().CurTask, game::BaseGameTask(1, GameTaskType::EarringsLv, 3));
  EXPECT_NE(chain.StoredTasks().find("\"TaskId\":1"), std::string::npos);
  // InitGameTasks twice still counts each step once.
  boot.InitGameTasks();
  chain.Post<game::GameTaskFinishEventArgs>(GameTaskType::EarringsLv, 0, std::any());
  EXPECT_EQ(chain.Tasks().CurTask.finshTime, 1);

  // A second entry (the same record) neither restarts nor skips the task.
  boot.PrepareTaskRecord();
  EXPECT_EQ(chain.Tasks().CurTask.TaskId, 1);
  EXPECT_EQ(chain.Tasks().CurTask.finshTime, 1);
}

TEST(TaskWiring, WithoutTheComponentsNothingIsConnected) {
  recordstest::Rig rig;
  game::BootServices boot;
  game::ConnectStaminaHooks(boot);
  game::ConnectTaskHooks(boot);
  EXPECT_FALSE(boot.InitStamina);
  EXPECT_FALSE(boot.InitGameTasks);
  EXPECT_FALSE(boot.PrepareTaskRecord);
}

}  // namespace
