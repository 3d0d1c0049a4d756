#pragma once
// The game data layer of a whole player against the real local game server:
// the server in-process on a free loopback port with its database on disk,
// the client's data directory (install secret, local store) in a temporary
// folder that outlives one client, so a test can stop the game and start it
// again.
#include <gtest/gtest.h>

#include <iostream>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/records/RecordsRig.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/server/PlatformUtil.h"
#include "game/server/ServerEvents.h"
#include "game/shell/WebRequestEvents.h"
#include "gameserver/GameServer.h"
#include "gameserver/GameStore.h"
#include "platform/core/Base64.h"
#include "platform/json/Json.h"
#include "wire/ServerRecords.h"

namespace recordsit {

using game::UserDataType;
using recordstest::EventLog;
using recordstest::Rig;
using recordstest::RigOptions;
using recordstest::TempDir;

// The start-up's fetch list and the order in which it creates missing records.
inline const std::vector<UserDataType>& StartupList() {
  static const std::vector<UserDataType> list = {
      UserDataType::PlayerProfile,      UserDataType::AVGProfile,      UserDataType::MQHProfile,
      UserDataType::PlotPropsBPProfile, UserDataType::ScheduleProfile, UserDataType::TaskProfile,
      UserDataType::NPCFavorProfile,    UserDataType::SuitProfile,     UserDataType::FriendCircleProfile,
      UserDataType::FriendListProfile,
  };
  return list;
}

class LocalServer {
 public:
  explicit LocalServer(std::string databasePath) : db_(std::move(databasePath)) {}
  ~LocalServer() { Stop(); }

  void Start() {
    gameserver::GameServerOptions o;
    o.databasePath = db_;
    server_ = std::make_unique<gameserver::GameServer>(o);
    port_ = server_->Start("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
  }
  void Stop() {
    if (server_) server_->Stop();
    server_.reset();
  }
  gameserver::GameServer& Get() { return *server_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  const std::string& Database() const { return db_; }

  // The record as the server holds it (its JSON), read straight from the database.
  std::optional<std::string> Record(int accountId, UserDataType type) const {
    gameserver::GameStore store;
    store.Open(db_);
    auto content = store.Atomically([&] { return store.Record(accountId, game::UserDataTypeName(type)); });
    store.Close();
    if (!content) return std::nullopt;
    return sl::base64::Decode(*content).value_or("<not base64>");
  }
  void PutRecord(int accountId, UserDataType type, const std::string& json) const {
    gameserver::GameStore store;
    store.Open(db_);
    store.Atomically([&] { store.PutRecord(accountId, game::UserDataTypeName(type), sl::base64::Encode(json), 0, 0); });
    store.Close();
  }
  std::string Nickname(int accountId) const {
    gameserver::GameStore store;
    store.Open(db_);
    auto name = store.Atomically([&] { return store.Nickname(accountId); });
    store.Close();
    return name;
  }

 private:
  std::string db_;
  std::unique_ptr<gameserver::GameServer> server_;
  int port_ = 0;
};

inline int VersionOf(const std::string& json) {
  auto j = sl::json::Parse(json);
  return j.is_object() && j.contains("Version") && j["Version"].is_number_integer() ? j["Version"].get<int>() : -1;
}

// Logs in to the game server with this install's secret, as the login
// module does; true once the session is set.
inline bool LogIn(Rig& rig, const std::string& name) {
  EventLog<game::WebRequestSuccessEventArgs> ok(rig.Events());
  EventLog<game::WebRequestFailureEventArgs> failed(rig.Events());
  game::LoginData data;
  data.Platform = static_cast<int>(rig.platform->Platform);
  data.Username = name;
  data.Token = rig.store->InstallToken();
  const int id = game::PlatformUtil::PostRecord(game::PlatformUtil::LoginUrl(), data);
  auto answered = [&] {
    for (const auto& e : ok.events) {
      if (e.SerialId == id) return true;
    }
    for (const auto& e : failed.events) {
      if (e.SerialId == id) return true;
    }
    return false;
  };
  if (!rig.StepUntil(answered)) return false;
  for (const auto& e : ok.events) {
    if (e.SerialId != id) continue;
    game::LoginCallbackData reply;
    if (!sl::json::Read(e.WebResponseBytes, reply) || reply.Code != 1) return false;
    rig.store->SetLoginSession(reply.AccountId, reply.SessionToken);
    rig.store->Init();
    return true;
  }
  return false;
}

// Starts the sync and steps until everything queued is confirmed.
inline bool SyncAll(Rig& rig) {
  if (!rig.store->IsSyncStarted()) rig.store->StartSyncData();
  rig.StepFor(5.5);
  return rig.StepUntil([&] {
    return rig.store->ChangeList().empty() && rig.store->UploadsInFlight() == 0 && !rig.store->IsNamePending();
  }, 200000);
}

// A test that plays runs of the game against one local game server, with
// the log kept and shown when it fails.
class LocalServerTest : public ::testing::Test {
 protected:
  LocalServerTest() : server((dir.Path() + "/gameserver.db")) {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    server.Start();
  }
  ~LocalServerTest() override {
    if (HasFailure()) {
      for (const auto& m : sl::Log::Captured()) std::cerr << m.text << "\n";
    }
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  recordstest::TempDir dir;
  LocalServer server;
  std::string client = dir.Path() + "/client";
};

// One run of the game's data layer, from login to the running sync.
class Client {
 public:
  Client(const std::string& dataDir, const std::string& serverUrl) {
    RigOptions o;
    o.realNet = true;
    o.dataDir = dataDir;
    rig = std::make_unique<Rig>(o);
    EXPECT_TRUE(rig->platform->SetServerUrl(game::PlatformType::公司内网, serverUrl));
    game::PlatformUtil::ResetCache();
  }

  // Logs in with this install's secret, as the login module does.
  bool Login(const std::string& name) { return LogIn(*rig, name); }

  // Fetches the ten records and creates the missing ones, as the start-up
  // does; returns the types created anew.
  std::vector<UserDataType> Load(const std::string& newName = "测试玩家") {
    EventLog<game::GetDataSuccessEventArgs> done(rig->Events());
    rig->store->GetDataFromServer(StartupList());
    EXPECT_TRUE(rig->StepUntil([&] { return done.Count() > 0; }, 200000)) << "the records never all arrived";
    std::vector<UserDataType> created;
    for (UserDataType t : StartupList()) {
      if (rig->store->GetRecord(t)) continue;
      created.push_back(t);
      rig->store->New(t);
      if (t == UserDataType::PlayerProfile) {
        auto* p = rig->store->Get<game::PlayerProfile>(t);
        p->ChangeStringValue(game::IdType::Name, newName, true, true);
        rig->store->SaveName(newName);
      }
      rig->store->Save(t);
    }
    return created;
  }

  // Starts the sync and steps until everything queued is confirmed.
  bool SyncAll() { return recordsit::SyncAll(*rig); }

  int Account() const { return rig->store->AccountId; }
  template <class T>
  T* Get(UserDataType t) {
    return rig->store->Get<T>(t);
  }
  std::string LocalText(UserDataType t) const { return rig->kv->GetString(rig->store->LocalKey(t)); }

  std::unique_ptr<Rig> rig;
};

}  // namespace recordsit
