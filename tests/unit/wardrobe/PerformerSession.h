#pragma once
// The whole game against the real local game server with the shipped
// content, for the performer and the wardrobe forms: a suite-wide server and
// content copy, and a returning player (past the first story) that each test
// starts from in a data folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/wardrobe/ChangeSkin.h"
#include "platform/skeleton/SkeletonInstance.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace wardrobetest {

namespace fs = std::filesystem;
using mainscreentest::Session;
using mainscreentest::TempDir;

inline game::ChangeSkin* Model() { return game::ChangeSkin::changeSkin(); }

// The attachment a slot of the performer shows now ("" when none).
inline std::string SlotShows(const char* slot) {
  game::ChangeSkin* model = Model();
  sl::SkeletonInstance* skeleton = model ? model->Skeleton() : nullptr;
  const sl::Attachment* a = skeleton ? skeleton->GetAttachment(slot) : nullptr;
  return a ? a->name : std::string();
}

class PerformerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sl::Log::SetConsoleEnabled(std::getenv("SL_TEST_LOG") != nullptr);
    suiteDir = std::make_unique<TempDir>();
    fs::copy(fs::path(SL_SOURCE_DIR) / "content", suiteDir->path / "content", fs::copy_options::recursive);
    gameserver::GameServerOptions o;
    o.databasePath = (suiteDir->path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fs::path player = suiteDir->path / "player";
    fs::create_directories(player);
    Session first(suiteDir->path / "content", player, Url());
    ASSERT_TRUE(first.ReachMainGame()) << "stopped at " << first.Procedure();
    first.Step(5);
    auto* store = game::MainGame::GetSvrData();
    auto* profile = first.Profile();
    ASSERT_NE(profile, nullptr);
    profile->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
    profile->ChangeIntValue(game::IdType::CurrentGuideId, 100, true, false);
    store->Upload();
    ASSERT_TRUE(first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 60000));
    first.Step(5);
  }
  static void TearDownTestSuite() {
    if (server) server->Stop();
    server.reset();
    suiteDir.reset();
    sl::Log::SetConsoleEnabled(true);
  }
  static fs::path SuiteContent() { return suiteDir->path / "content"; }
  static std::string Url() { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  void SetUp() override { fs::copy(suiteDir->path / "player", dir.path / "player", fs::copy_options::recursive); }

  std::unique_ptr<Session> Start(const fs::path& content = {}, const fs::path& data = {}) {
    return std::make_unique<Session>(content.empty() ? SuiteContent() : content, data.empty() ? dir.path / "player" : data,
                                     Url());
  }
  // Boots the returning player until the main form is open and faded in.
  std::unique_ptr<Session> Boot(const fs::path& content = {}) {
    auto s = Start(content);
    EXPECT_TRUE(s->ReachMainGame()) << "stopped at " << s->Procedure();
    EXPECT_TRUE(s->StepUntil([&] {
      game::MainUI* m = s->Main();
      return m && m->Visible() && m->Alpha() >= 1.f && !s->LoadingUp();
    }, 3000)) << "the main form did not come up";
    return s;
  }
  // Saves everything now and waits until the server has it.
  static void Sync(Session& s) {
    auto* store = game::MainGame::GetSvrData();
    store->Upload();
    EXPECT_TRUE(s.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 60000));
  }

  TempDir dir;
  static inline std::unique_ptr<TempDir> suiteDir;
  static inline std::unique_ptr<gameserver::GameServer> server;
  static inline int port = 0;
};

}  // namespace wardrobetest
