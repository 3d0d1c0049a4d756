// The task record across restarts of the game against the real local game
// server and the local store on disk: progress counted in one run is there
// in the next, also when the last steps never reached the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/integration/records/RecordsHarness.h"
#include "game/data/TableLoaders.h"
#include "game/shell/AssetUtility.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskProfile.h"
#include "game/boot/TaskWiring.h"
#include "game/tools/ToolsComponent.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"

namespace {

using game::GameTaskType;
using game::TaskState;
using game::UserDataType;
using recordsit::Client;
using recordsit::LocalServer;
using recordsit::TempDir;

class TaskRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    game::GameTaskComponent::GetHooks() = {};
    server = std::make_unique<LocalServer>(serverDir.File("game.db"));
    server->Start();
  }
  void TearDown() override {
    server.reset();
    sl::Log::SetConsoleEnabled(true);
  }

  // One launch up to main-game entry: login, records, tables, the tools and
  // task components, and the task record check.
  std::unique_ptr<Client> Launch() {
    auto c = std::make_unique<Client>(dataDir.Path(), server->Url());
    EXPECT_TRUE(c->Login("task-player"));
    c->Load();
    c->rig->runtime->Get<sl::ResourceManager>().SetMode(sl::ResourceMode::Editor);
    auto& tables = c->rig->runtime->Get<sl::DataTableManager>();
    const auto& names = game::DataTableExtension::PreloadTableNames();
    for (const auto& name : names) {
      game::DataTableExtension::LoadDataTable(&tables, name, game::AssetUtility::GetDataTableAsset(name, false));
    }
    EXPECT_TRUE(c->rig->StepUntil([&] { return tables.Count() >= names.size(); }, 5000));
    auto& registry = c->rig->runtime->Get<sl::ComponentRegistry>();
    auto& tools = registry.Add<game::ToolsComponent>();
    auto& tasks = registry.Add<game::GameTaskComponent>();
    c->rig->Step();
    tools.Init();
    tasks.Init();
    game::PrepareTaskRecord();
    return c;
  }
  static void Progress(Client& c, GameTaskType kind, int times) {
    for (int i = 0; i < times; ++i) {
      c.rig->Events().Fire(std::make_shared<game::GameTaskFinishEventArgs>(kind, 0, std::any()));
      c.rig->Step();
    }
  }
  static game::BaseGameTask Current(Client& c) { return c.Get<game::TaskProfile>(UserDataType::TaskProfile)->CurTask; }

  TempDir serverDir;
  TempDir dataDir;
  std::unique_ptr<LocalServer> server;
};

TEST_F(TaskRestartTest, ProgressAndClaimsSurviveRestarts) {
  {
    auto c = Launch();
    EXPECT_EQ(Current(*c), game::BaseGameTask(1, GameTaskType::EarringsLv, 3));
    Progress(*c, GameTaskType::EarringsLv, 2);
    ASSERT_TRUE(c->SyncAll());
    // The last step is saved on disk only: the game stops before any upload.
    Progress(*c, GameTaskType::EarringsLv, 1);
    ASSERT_EQ(Current(*c).taskState, TaskState::Finish);
  }
  {
    auto c = Launch();
    game::BaseGameTask task = Current(*c);
    EXPECT_EQ(task.TaskId, 1);
    EXPECT_EQ(task.finshTime, 3) << "the step saved only on disk is kept";
    EXPECT_EQ(task.taskState, TaskState::Finish) << "an unclaimed task waits for its claim";
    c->Get<game::TaskProfile>(UserDataType::TaskProfile)->GetTaskAward();
    Progress(*c, GameTaskType::SchedulePlot, 0);
    ASSERT_TRUE(c->SyncAll());
  }
  auto c = Launch();
  EXPECT_EQ(Current(*c), game::BaseGameTask(2, GameTaskType::SchedulePlot, 1));
  auto onServer = server->Record(c->Account(), UserDataType::TaskProfile);
  ASSERT_TRUE(onServer);
  EXPECT_NE(onServer->find("\"TaskId\":2"), std::string::npos) << *onServer;
}

}  // namespace
