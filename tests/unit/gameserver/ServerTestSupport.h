#pragma once
// A game server on a free loopback port with a fresh database in a temporary
// folder, and a plain HTTP client that speaks the game's protocol to it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "gameserver/GameServer.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "wire/FriendRecords.h"
#include "wire/RankRecords.h"
#include "wire/ServerRecords.h"
#include "wire/WireProtocol.h"
#include "tests/support/TestFiles.h"

namespace gstest {

using TempDir = sltest::TempDir;

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Session {
  int accountId = 0;
  std::string token;
};

// A record body as the game would save it.
inline std::string RecordContent(const std::string& json) { return sl::base64::Encode(json); }

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    options.databasePath = dir.File("game.db");
    options.clockMs = [this] { return now.load(); };
    Configure(options);
    StartServer();
  }

  void TearDown() override {
    if (server) server->Stop();
    server.reset();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  // Tests change the options here before the first start.
  virtual void Configure(gameserver::GameServerOptions&) {}

  void StartServer() {
    server = std::make_unique<gameserver::GameServer>(options);
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
  }

  // A new server object on the same database, as after a process restart.
  void RestartServer() {
    server->Stop();
    server.reset();
    StartServer();
  }

  std::unique_ptr<httplib::Client> Client() {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(60, 0);
    client->set_connection_timeout(10, 0);
    return client;
  }

  // POST of a JSON body (or any text), with the session header when a token is given.
  httplib::Result Post(const std::string& path, const std::string& body, const std::string& token = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace(std::string(game::kSessionTokenHeader), token);
    return Client()->Post(path.c_str(), headers, body, std::string(game::kJsonContentType).c_str());
  }

  template <class R>
  httplib::Result PostRecord(const std::string& path, const R& record, const std::string& token = {}) {
    return Post(path, sl::json::Write(record), token);
  }

  template <class T>
  static T ReadReply(const httplib::Result& result) {
    T out;
    EXPECT_TRUE(result) << "no HTTP answer";
    if (result) {
      EXPECT_TRUE(sl::json::Read(result->body, out)) << result->body;
    }
    return out;
  }

  game::LoginCallbackData LoginReply(const std::string& name, const std::string& secret) {
    auto r = PostRecord("/login/login/", game::LoginData{-100, name, secret});
    EXPECT_TRUE(r && r->status == 200);
    return ReadReply<game::LoginCallbackData>(r);
  }

  Session Login(const std::string& name) {
    auto reply = LoginReply(name, "install-secret-of-" + name);
    EXPECT_EQ(reply.Code, 1) << reply.Msg;
    return Session{reply.AccountId, reply.SessionToken};
  }

  int SaveRecord(const Session& s, const std::string& key, const std::string& json) {
    auto r = PostRecord("/login/saveData/", game::SaveData{key, RecordContent(json), s.accountId}, s.token);
    return r ? r->status : -1;
  }

  // The record's JSON text as the server returns it; empty when it has none.
  std::string FetchRecord(const Session& asker, int accountId, const std::string& key) {
    auto r = PostRecord("/login/getData/", game::GetData{accountId, key}, asker.token);
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    return ReadReply<game::GetCallbackData>(r).GetDeBase64Content();
  }

  // A player profile that tells whose it is.
  static std::string ProfileOf(const std::string& who) {
    return R"({"Version":3,"StrInt":"1002,5","StrLong":"","StrFloat":"","StrString":"","Who":")" + who + R"("})";
  }

  TempDir dir;
  gameserver::GameServerOptions options;
  std::atomic<int64_t> now{1'700'000'000'000};
  std::unique_ptr<gameserver::GameServer> server;
  int port = 0;
};

// The "Who" marker of a profile that came back as Base64.
inline std::string WhoOf(const std::string& base64Profile) {
  auto json = sl::json::Parse(game::wiredetail::DecodeBase64Text(base64Profile));
  if (!json.is_object() || !json.contains("Who")) return "<unreadable>";
  return json["Who"].get<std::string>();
}

}  // namespace gstest
