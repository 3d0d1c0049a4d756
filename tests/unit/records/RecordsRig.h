#pragma once
// A headless game data layer for the tests: a runtime on a hand-driven
// clock, the framework, web requests (scripted in-process, or real HTTP),
// the local key-value store in a temporary folder, and the game's task,
// time, platform and player-data components.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/boot/GameRecords.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/WebRequestEventBridge.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/net/FakeWebTransport.h"
#include "platform/net/WebRequestManager.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/NetWait.h"
#include "tests/support/TestFiles.h"

namespace recordstest {

using TempDir = sltest::TempDir;

// Row 1 of PlayerInit and the first NPC favour rows, in the shipped format.
inline constexpr const char* kPlayerInitText =
    "\t1\t新人\t7\t3\t1\t2\t30\t300\t500\t0\t0\t1\t0\t0\t0\t0\t100\t1|11|41|51\t101|201|501|601\n";
inline constexpr const char* kNpcFavourText =
    "\t1\t1\t林姐\t20\n"
    "\t2\t4\t穆青禾\t15\n"
    "\t3\t5\t苏晴\t10\n";

struct RigOptions {
  // Real HTTP (libcurl) instead of the scripted transport.
  bool realNet = false;
  // The data directory (install secret, local store); a fresh temporary one when empty.
  std::string dataDir;
  bool withTables = true;
  double frameSeconds = 1.0 / 60.0;
  int64_t startUtcMs = 1767225600000LL;  // 2026-01-01 00:00 UTC
};

class Rig {
 public:
  explicit Rig(RigOptions options = {}) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
      ownDir_ = std::make_unique<TempDir>();
      options_.dataDir = ownDir_->Path();
    }
    time = std::make_shared<sl::ManualTimeSource>(0.0, options_.startUtcMs);
    sl::RuntimeOptions ro;
    ro.monotonic = time;
    ro.wall = time;
    ro.timeZoneOffsetMinutes = 480;
    ro.fixedDelta = options_.frameSeconds;
    runtime = std::make_unique<sl::Runtime>(ro);
    sl::FrameworkOptions fo;
    fo.settingsPath = options_.dataDir + "/settings.json";
    fo.loadSettings = false;
    fo.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    sl::InstallFramework(*runtime, fo);
    std::unique_ptr<sl::WebTransport> transport;
    if (!options_.realNet) {
      auto f = std::make_unique<sl::FakeWebTransport>();
      fake = f.get();
      transport = std::move(f);
    }
    runtime->Emplace<sl::WebRequestManager>(*runtime, std::move(transport));
    runtime->Emplace<game::WebRequestEventBridge>(*runtime);
    kv = &runtime->Emplace<sl::KeyValueStore>(*runtime, options_.dataDir + "/playerdata.db");
    game::MainGame::Bind(*runtime);
    if (options_.withTables) {
      auto& tables = runtime->Get<sl::DataTableManager>();
      EXPECT_NE(tables.CreateDataTableFromText<game::PlayerInitPrototype>("PlayerInit", kPlayerInitText), nullptr);
      EXPECT_NE(tables.CreateDataTableFromText<game::NPCHaoGanDuPrototype>("NPCHaoGanDu", kNpcFavourText), nullptr);
    }
    auto& registry = runtime->Get<sl::ComponentRegistry>();
    tasks = &registry.Add<game::TaskComponent>();
    platform = &registry.Add<game::MainGamePlatform>();
    clock = &registry.Add<game::TimeComponent>();
    game::GetSvrDataOptions so;
    so.dataDirectory = options_.dataDir;
    game::GameRecords::RegisterAll();
    store = &registry.Add<game::GetSvrDataComponent>(so);
    Step();
  }

  ~Rig() {
    // The components go first, while every service they use is still there.
    runtime->Get<sl::ComponentRegistry>().ShutdownAll();
    runtime.reset();
    game::MainGame::Bind(nullptr);
  }

  const std::string& DataDir() const { return options_.dataDir; }
  sl::EventPool& Events() { return runtime->Get<sl::EventPool>(); }
  sl::WebRequestManager& Web() { return runtime->Get<sl::WebRequestManager>(); }

  // One frame: the clock moves by one frame, then the runtime steps.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      time->Advance(options_.frameSeconds);
      runtime->Step();
    }
  }
  void StepFor(double seconds) { Step(static_cast<int>(seconds / options_.frameSeconds + 0.5)); }

  // Steps until `done` holds; false when `frames` frames pass first. With
  // real HTTP a frame waits for the requests on the wire (NetWait).
  bool StepUntil(const std::function<bool()>& done, int frames = 20000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      if (options_.realNet) netWait_.ForTheWire(*runtime, done);
      if (done()) return true;
      Step();
    }
    return done();
  }

  std::shared_ptr<sl::ManualTimeSource> time;
  std::unique_ptr<sl::Runtime> runtime;
  sl::FakeWebTransport* fake = nullptr;
  sl::KeyValueStore* kv = nullptr;
  game::TaskComponent* tasks = nullptr;
  game::MainGamePlatform* platform = nullptr;
  game::TimeComponent* clock = nullptr;
  game::GetSvrDataComponent* store = nullptr;

 private:
  RigOptions options_;
  std::unique_ptr<TempDir> ownDir_;
  sltest::NetWait netWait_;
};

// Every event of type E delivered from the moment it is made.
template <class E>
class EventLog {
 public:
  explicit EventLog(sl::EventPool& pool) : pool_(pool) {
    pool_.Subscribe(E::EventId(), this, [this](const sl::GameEventArgs& e) { events.push_back(static_cast<const E&>(e)); });
  }
  ~EventLog() { pool_.UnsubscribeOwner(this); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  size_t Count() const { return events.size(); }
  std::vector<E> events;

 private:
  sl::EventPool& pool_;
};

}  // namespace recordstest
