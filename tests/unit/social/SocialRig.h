#pragma once
// Players of the social tests, one at a time, against the real local game
// server on loopback: a client logs in with its own data directory, loads its
// records and starts the friend and rank services as the main game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/integration/records/RecordsHarness.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/RankListComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/ComponentRegistry.h"

namespace socialtest {

using recordsit::Client;
using recordsit::LocalServer;
using recordstest::EventLog;
using recordstest::TempDir;

struct Player {
  Player(const std::string& dataDir, const std::string& url) : client(dataDir, url) {}

  // Logs in, loads (creating a new player named `nick`) and syncs.
  bool Enter(const std::string& user, const std::string& nick) {
    if (!client.Login(user)) return false;
    client.Load(nick);
    return client.SyncAll();
  }
  game::FriendSystemComponent& Friends() {
    auto& reg = client.rig->runtime->Get<sl::ComponentRegistry>();
    if (!reg.Has<game::FriendSystemComponent>()) {
      reg.Add<game::FriendSystemComponent>();
      client.rig->Step();
    }
    return *reg.Find<game::FriendSystemComponent>();
  }
  game::RankListComponent& Rank() {
    auto& reg = client.rig->runtime->Get<sl::ComponentRegistry>();
    if (!reg.Has<game::RankListComponent>()) {
      reg.Add<game::RankListComponent>();
      client.rig->Step();
    }
    return *reg.Find<game::RankListComponent>();
  }
  bool Until(const std::function<bool()>& done) { return client.rig->StepUntil(done); }
  int Id() const { return client.Account(); }

  Client client;
};

inline bool HasUid(const std::vector<game::PlayerProfile>& list, int uid) {
  return std::any_of(list.begin(), list.end(),
                     [&](const game::PlayerProfile& p) { return game::FriendSystemComponent::UidOf(p) == uid; });
}

inline int CountLog(std::string_view fragment, sl::LogLevel level) {
  int n = 0;
  for (const auto& m : sl::Log::Captured()) {
    if (m.level >= level && m.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace socialtest
