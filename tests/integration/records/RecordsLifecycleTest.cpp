// A player's ten records against the real local game server: a new player,
// a restart, a killed process, the version merge both ways, fetch faults and
// copies that do not parse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "RecordsHarness.h"
#include "game/liveroom/MQHProfile.h"
#include "game/social/FriendListProfile.h"
#include "game/story/AVGProfile.h"
#include "game/wardrobe/SuitProfile.h"
#include "gameserver/FaultInjector.h"

namespace {

using game::IdType;
using game::UserDataType;
using recordsit::Client;
using recordsit::LocalServer;
using recordsit::StartupList;
using recordsit::TempDir;
using recordsit::VersionOf;

class RecordsLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    server = std::make_unique<LocalServer>(serverDir.File("game.db"));
    server->Start();
  }
  void TearDown() override {
    server.reset();
    sl::Log::SetConsoleEnabled(true);
  }

  // A first launch: login, ten records created, saved and uploaded.
  std::map<UserDataType, int> NewPlayer() {
    Client c(dataDir.Path(), server->Url());
    EXPECT_TRUE(c.Login("player-one"));
    EXPECT_EQ(c.Load().size(), 10u);
    EXPECT_TRUE(c.SyncAll());
    account = c.Account();
    std::map<UserDataType, int> versions;
    for (UserDataType t : StartupList()) versions[t] = c.rig->store->GetRecord(t)->Version;
    return versions;
  }

  TempDir serverDir;
  TempDir dataDir;
  std::unique_ptr<LocalServer> server;
  int account = 0;
};

TEST_F(RecordsLifecycleTest, ANewPlayersTenRecordsAreCreatedSavedLocallyAndUploaded) {
  Client c(dataDir.Path(), server->Url());
  ASSERT_TRUE(c.Login("player-one"));
  const auto created = c.Load("林小雨");
  EXPECT_EQ(created, StartupList());
  ASSERT_TRUE(c.SyncAll());
  for (UserDataType t : StartupList()) {
    const std::string local = c.LocalText(t);
    ASSERT_FALSE(local.empty()) << game::UserDataTypeName(t);
    EXPECT_EQ(local, c.rig->store->GetRecord(t)->ToSaveString()) << game::UserDataTypeName(t);
    auto onServer = server->Record(c.Account(), t);
    ASSERT_TRUE(onServer) << game::UserDataTypeName(t) << " never reached the server";
    EXPECT_GE(VersionOf(*onServer), 1);
  }
  auto* player = c.Get<game::PlayerProfile>(UserDataType::PlayerProfile);
  EXPECT_EQ(player->GetIntValue(IdType::UID), c.Account());
  EXPECT_EQ(player->GetStringValue(IdType::Name), "林小雨");
  EXPECT_EQ(server->Nickname(c.Account()), "林小雨");
  EXPECT_FALSE(sl::Log::CapturedContains("林小雨")) << "personal data stays out of the log";
  EXPECT_FALSE(sl::Log::CapturedContains(c.rig->store->InstallToken())) << "the install secret stays out of the log";
}

TEST_F(RecordsLifecycleTest, AfterARestartEveryRecordComesBackWithItsVersion) {
  const auto versions = NewPlayer();
  for (int run = 0; run < 2; ++run) {
    Client c(dataDir.Path(), server->Url());
    ASSERT_TRUE(c.Login("player-one"));
    EXPECT_EQ(c.Account(), account) << "the install secret brings back the same account";
    EXPECT_TRUE(c.Load().empty()) << "nothing is created anew";
    for (UserDataType t : StartupList()) {
      // The player profile is saved again every 10 s while the game runs.
      if (t == UserDataType::PlayerProfile) {
        EXPECT_GE(c.rig->store->GetRecord(t)->Version, versions.at(t));
      } else {
        EXPECT_EQ(c.rig->store->GetRecord(t)->Version, versions.at(t)) << game::UserDataTypeName(t);
      }
    }
    EXPECT_EQ(c.Get<game::PlayerProfile>(UserDataType::PlayerProfile)->GetStringValue(IdType::Name), "测试玩家");
    ASSERT_TRUE(c.SyncAll());
  }
}

TEST_F(RecordsLifecycleTest, ARecordChangedOfflineWinsWithAHigherVersionAndLosesWithALowerOne) {
  NewPlayer();
  std::string staleSuit;
  {
    Client c(dataDir.Path(), server->Url());
    ASSERT_TRUE(c.Login("player-one"));
    ASSERT_TRUE(c.Load().empty());
    auto* suit = c.Get<game::SuitProfile>(UserDataType::SuitProfile);
    suit->SuitLevelData = "9,9";
    c.rig->store->Save(UserDataType::SuitProfile);
    staleSuit = c.LocalText(UserDataType::SuitProfile);  // one version above the server, for now
    suit->SuitLevelData = "1,2";
    c.rig->store->Save(UserDataType::SuitProfile);
    ASSERT_TRUE(c.SyncAll());  // the server now holds "1,2", two versions above the start

    // Offline: the story record moves on and is saved, but never uploaded.
    auto* avg = c.Get<game::AVGProfile>(UserDataType::AVGProfile);
    avg->plotID = 42;
    c.rig->store->Save(UserDataType::AVGProfile);
    c.rig->store->Save(UserDataType::AVGProfile);
    // Equal versions: a local change without a save keeps the server's copy.
    auto* mqh = c.Get<game::MQHProfile>(UserDataType::MQHProfile);
    mqh->LoveSlider = 999;
    std::string sameVersion = mqh->ToSaveString();
    c.rig->kv->SetString(c.rig->store->LocalKey(UserDataType::MQHProfile), sameVersion);
    // The suit record goes back to an older local copy.
    c.rig->kv->SetString(c.rig->store->LocalKey(UserDataType::SuitProfile), staleSuit);
    c.rig->kv->Flush();
  }
  const int serverAvg = VersionOf(*server->Record(account, UserDataType::AVGProfile));
  Client c(dataDir.Path(), server->Url());
  ASSERT_TRUE(c.Login("player-one"));
  ASSERT_TRUE(c.Load().empty());
  auto* avg = c.Get<game::AVGProfile>(UserDataType::AVGProfile);
  EXPECT_EQ(avg->plotID, 42) << "the local copy is ahead and wins";
  EXPECT_EQ(avg->Version, serverAvg + 2);
  EXPECT_EQ(c.Get<game::SuitProfile>(UserDataType::SuitProfile)->SuitLevelData, "1,2") << "the server copy is ahead";
  EXPECT_NE(c.Get<game::MQHProfile>(UserDataType::MQHProfile)->LoveSlider, 999) << "equal versions keep the server's";
  ASSERT_TRUE(c.SyncAll());
  auto onServer = server->Record(account, UserDataType::AVGProfile);
  ASSERT_TRUE(onServer);
  EXPECT_EQ(VersionOf(*onServer), serverAvg + 2) << "the winning local copy is uploaded";
  EXPECT_NE(onServer->find("\"plotID\":42"), std::string::npos);
}

TEST_F(RecordsLifecycleTest, EachFetchFaultIsRetriedAndNothingIsOverwritten) {
  NewPlayer();
  std::map<UserDataType, std::string> before;
  for (UserDataType t : StartupList()) before[t] = *server->Record(account, t);
  struct Case {
    gameserver::FaultMode mode;
    const char* name;
  };
  const Case cases[] = {
      {gameserver::FaultMode::Fail, "failed request"},
      {gameserver::FaultMode::WrongCode, "wrong Code"},
      {gameserver::FaultMode::BadBody, "bad body"},
  };
  for (const Case& fault : cases) {
    // The local copies are gone, so a fault taken as "no record" would show as a new record.
    {
      Client wipe(dataDir.Path(), server->Url());
      for (UserDataType t : StartupList()) wipe.rig->kv->DeleteKey(std::to_string(account) + "." + game::UserDataTypeName(t));
      wipe.rig->kv->Flush();
    }
    sl::Log::ClearCaptured();
    Client c(dataDir.Path(), server->Url());
    ASSERT_TRUE(c.Login("player-one"));
    gameserver::Fault f;
    f.mode = fault.mode;
    f.count = 4;
    server->Get().Faults().Set("getData", f);
    EXPECT_TRUE(c.Load().empty()) << fault.name << ": a fault must never read as a missing record";
    EXPECT_TRUE(sl::Log::CapturedContains("获取失败", sl::LogLevel::Error)) << fault.name;
    for (UserDataType t : StartupList()) {
      if (t == UserDataType::PlayerProfile) continue;  // saved every 10 s by the running game
      EXPECT_EQ(c.rig->store->GetRecord(t)->ToSaveString(), before[t]) << fault.name << " " << game::UserDataTypeName(t);
      EXPECT_EQ(*server->Record(account, t), before[t]) << fault.name;
    }
    EXPECT_EQ(server->Get().Faults().RequestCount("getData") >= 14, true) << fault.name;
    server->Get().Faults().ClearAll();
    server->Get().Faults().ResetCounts();
  }
}

TEST_F(RecordsLifecycleTest, AServerCopyThatDoesNotParseIsKeptAsideBeforeAnythingOverwritesIt) {
  NewPlayer();
  const std::string bad = "{\"Version\":\"seven\",\"visitTimes\":3}";
  server->PutRecord(account, UserDataType::FriendListProfile, bad);
  server->PutRecord(account, UserDataType::SuitProfile, bad);
  {
    // Without a local copy of the friend visits; the suit record keeps its local copy.
    Client wipe(dataDir.Path(), server->Url());
    wipe.rig->kv->DeleteKey(std::to_string(account) + ".FriendListProfile");
    wipe.rig->kv->Flush();
  }
  Client c(dataDir.Path(), server->Url());
  ASSERT_TRUE(c.Login("player-one"));
  const std::string localSuit = c.LocalText(UserDataType::SuitProfile);
  const auto created = c.Load();
  EXPECT_EQ(created, std::vector<UserDataType>{UserDataType::FriendListProfile});
  EXPECT_EQ(c.rig->kv->GetString(std::to_string(account) + ".FriendListProfile.ServerBackup"), bad);
  EXPECT_EQ(c.rig->kv->GetString(std::to_string(account) + ".SuitProfile.ServerBackup"), bad);
  EXPECT_TRUE(sl::Log::CapturedContains("FriendListProfile 转换数据失败", sl::LogLevel::Error));
  EXPECT_EQ(c.rig->store->GetRecord(UserDataType::SuitProfile)->ToSaveString(), localSuit);
  ASSERT_TRUE(c.SyncAll());
  // Only now may the server copies be replaced: the backup is on disk.
  EXPECT_EQ(*server->Record(account, UserDataType::SuitProfile), localSuit);
  EXPECT_GE(VersionOf(*server->Record(account, UserDataType::FriendListProfile)), 1);
  EXPECT_FALSE(sl::Log::CapturedContains("seven")) << "record texts stay out of the log";
}

TEST_F(RecordsLifecycleTest, WhenTheServerHoldsNoCopyTheLocalOneIsKeptAndUploaded) {
  const auto versions = NewPlayer();
  // Another server that knows nothing of this player: the same first account id,
  // no records.
  server.reset();
  TempDir otherDir;
  LocalServer other(otherDir.File("other.db"));
  other.Start();
  Client c(dataDir.Path(), other.Url());
  ASSERT_TRUE(c.Login("player-one"));
  ASSERT_EQ(c.Account(), account);
  EXPECT_TRUE(c.Load().empty()) << "the local copies are the player's data";
  for (UserDataType t : StartupList()) EXPECT_GE(c.rig->store->GetRecord(t)->Version, versions.at(t));
  ASSERT_TRUE(c.SyncAll());
  for (UserDataType t : StartupList()) {
    auto onServer = other.Record(account, t);
    ASSERT_TRUE(onServer) << game::UserDataTypeName(t);
    EXPECT_GE(VersionOf(*onServer), versions.at(t));
  }
}

// ---------------------------------------------------------------- a killed process

// The child: the game data layer of a running game, saving the player profile
// every frame and reporting each version once it is on disk, until it is
// killed. The frame hands its writes to the store's writer thread; a version
// counts as on disk once the commit that carried it has come back.
TEST(RecordsChild, RunsUntilKilled) {
  const char* dir = std::getenv("SL_RECORDS_CHILD_DIR");
  const char* url = std::getenv("SL_RECORDS_CHILD_URL");
  const char* fd = std::getenv("SL_RECORDS_CHILD_FD");
  if (!dir || !url || !fd) GTEST_SKIP() << "runs only as the child of the killed-process test";
  sl::Log::SetConsoleEnabled(false);
  const int out = std::atoi(fd);
  Client c(dir, url);
  ASSERT_TRUE(c.Login("player-one"));
  c.Load();
  c.rig->store->StartSyncData();
  auto* player = c.Get<game::PlayerProfile>(UserDataType::PlayerProfile);
  const sl::KeyValueStore& kv = *c.rig->kv;
  int64_t commits = kv.Stats().commits;
  int64_t handOvers = kv.Stats().handedOver;
  std::string handed;  // what the commit under way carries
  for (int frame = 1;; ++frame) {
    player->ChangeIntValue(IdType::StarNum, frame, true, false);
    c.rig->Step();  // the frame's writes go to the writer at its end
    if (kv.Stats().commits != commits) {
      commits = kv.Stats().commits;
      if (!handed.empty() && ::write(out, handed.data(), handed.size()) < 0) return;
    }
    if (kv.Stats().handedOver != handOvers) {
      handOvers = kv.Stats().handedOver;
      handed = std::to_string(player->Version) + " " + std::to_string(frame) + " " +
               std::to_string(c.rig->store->UploadsInFlight()) + "\n";
    }
    usleep(2000);
  }
}

TEST_F(RecordsLifecycleTest, AKilledProcessLosesNothingThatWasOnDisk) {
  const auto versions = NewPlayer();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    ::setenv("SL_RECORDS_CHILD_DIR", dataDir.Path().c_str(), 1);
    ::setenv("SL_RECORDS_CHILD_URL", server->Url().c_str(), 1);
    ::setenv("SL_RECORDS_CHILD_FD", std::to_string(pipeFds[1]).c_str(), 1);
    char filter[] = "--gtest_filter=RecordsChild.RunsUntilKilled";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter, nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // Let it run past its first uploads (6 s of game time is 360 frames), then kill it mid-frame.
  FILE* in = ::fdopen(pipeFds[0], "r");
  ASSERT_NE(in, nullptr);
  int version = 0, frame = 0, inFlight = 0, lastVersion = 0, lastFrame = 0;
  while (std::fscanf(in, "%d %d %d", &version, &frame, &inFlight) == 3) {
    lastVersion = version;
    lastFrame = frame;
    if (frame >= 700) break;
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::fclose(in);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
  ASSERT_GE(lastFrame, 700) << "the child stopped reporting early";

  const int onServer = VersionOf(*server->Record(account, UserDataType::PlayerProfile));
  Client c(dataDir.Path(), server->Url());
  ASSERT_TRUE(c.Login("player-one"));
  EXPECT_TRUE(c.Load().empty()) << "nothing is created anew after a kill";
  auto* player = c.Get<game::PlayerProfile>(UserDataType::PlayerProfile);
  EXPECT_GE(player->Version, lastVersion) << "every save that was reported on disk is there";
  EXPECT_GE(player->GetIntValue(IdType::StarNum), lastFrame);
  EXPECT_GT(player->Version, onServer) << "the local copy is ahead of the last upload";
  for (UserDataType t : StartupList()) EXPECT_GE(c.rig->store->GetRecord(t)->Version, versions.at(t));
  ASSERT_TRUE(c.SyncAll());
  EXPECT_GE(VersionOf(*server->Record(account, UserDataType::PlayerProfile)), lastVersion);
}

}  // namespace
