#pragma once
// The game's services on a headless runtime: the framework over the shipped
// content (its 53 tables loaded the way start-up loads them, its layouts),
// the form layer with real pointer input, the local store in a temporary
// folder, the scripted publisher and share SDKs, the game's components and
// modules, and the player's records. Web requests go over real HTTP; a test
// that needs the game server starts the local one on loopback and logs in.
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

#include "game/boot/GameModules.h"
#include "game/boot/GameSetup.h"
#include "game/boot/LoginEvents.h"
#include "game/boot/LoginModule.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TableLoaders.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/uikit/LoopCellModule.h"
#include "game/uikit/TipUI.h"
#include "game/uikit/TipsUI.h"
#include "game/wardrobe/SuitProfile.h"
#include "game/player/PlayerModule.h"
#include "game/economy/RenQiModule.h"
#include "game/uikit/CellPool.h"
#include "gameserver/GameStore.h"
#include "gameserver/GameServer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/ScriptedPublisherSdk.h"
#include "platform/sdk/ScriptedShareSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UITestDriver.h"
#include "platform/uimanager/UIManager.h"
#include "tests/support/NetWait.h"
#include "tests/support/TestFiles.h"
#include "tests/support/LogCapture.h"

namespace servicestest {

using TempDir = sltest::TempDir;

using LogCapture = sltest::LogCapture;

class Rig {
 public:
  // `dataDir` empty: a fresh temporary folder of the rig's own.
  explicit Rig(std::string dataDir = {}) {
    sl::Log::SetConsoleEnabled(false);
    if (dataDir.empty()) {
      own_ = std::make_unique<TempDir>();
      dataDir = own_->Path();
    }
    dir_ = dataDir;
    time = std::make_shared<sl::ManualTimeSource>(0.0, 1767225600000LL);
    sl::RuntimeOptions ro;
    ro.monotonic = time;
    ro.wall = time;
    ro.timeZoneOffsetMinutes = 480;
    ro.fixedDelta = kFrame;
    runtime = std::make_unique<sl::Runtime>(ro);
    sl::FrameworkOptions fo;
    fo.settingsPath = dir_ + "/settings.json";
    fo.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    fo.resources.mode = sl::ResourceMode::Editor;
    sl::InstallFramework(*runtime, fo);
    runtime->Emplace<sl::Screen>(720, 1280);
    scene = &runtime->Emplace<sl::Scene>(*runtime);
    runtime->Emplace<sl::UIInput>(*runtime, *scene);
    kv = &runtime->Emplace<sl::KeyValueStore>(*runtime, dir_ + "/playerdata.db");
    runtime->Emplace<sl::WebRequestManager>(*runtime);
    sdk = &runtime->Emplace<sl::sdk::ScriptedPublisherSdk>(*runtime);
    runtime->Provide<sl::sdk::PublisherSdk>(sdk);
    share = &runtime->Emplace<sl::sdk::ScriptedShareSdk>(*runtime);
    runtime->Provide<sl::sdk::ShareSdk>(share);
    game::GameSetup::Install(*runtime, {dir_});
    Step();
    platform = game::MainGame::Resolve<game::MainGamePlatform>();
    store = game::MainGame::GetSvrData();
    ui = game::MainGame::UI();
    driver = std::make_unique<sl::UITestDriver>(*scene);
    LoadTables();
    if (auto* tools = game::MainGame::Tools()) tools->Init();
    modules = game::MainGame::Module();
    game::GameModules::RegisterAll(*modules);
    if (auto* cells = modules->GetModule<game::LoopCellModule>()) cells->Init();
    store->AccountId = 4242;
    store->New(game::UserDataType::PlayerProfile);
    store->New(game::UserDataType::SuitProfile);
    Step();
  }

  ~Rig() {
    game::UIExtension::TakePendingTips();
    game::PlatformUtil::ResetCache();
    game::GameSetup::Shutdown(*runtime);
    // The web client goes first: a connection it keeps open would hold the
    // server's stop until the connection times out.
    runtime.reset();
    if (server) server->Stop();
    sl::Log::SetConsoleEnabled(true);
  }

  static constexpr double kFrame = 1.0 / 60.0;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      time->Advance(kFrame);
      runtime->Step();
    }
  }
  // Steps until `done`; a frame waits for the requests on the wire (NetWait).
  bool StepUntil(const std::function<bool()>& done, int frames = 20000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      netWait_.ForTheWire(*runtime, done);
      if (done()) return true;
      Step();
    }
    return done();
  }
  sltest::NetWait netWait_;

  // The local game server on loopback with the shipped gift codes, and a
  // login to it; false when either fails.
  bool StartServerAndLogIn(bool giftCodesOpen = true, const std::string& name = "兑换测试") {
    gameserver::GameServerOptions o;
    o.databasePath = dir_ + "/gameserver.db";
    o.giftCodesPath = std::string(SL_SOURCE_DIR) + "/gameserver/codes.tsv";
    o.giftCodesOpen = giftCodesOpen;
    server = std::make_unique<gameserver::GameServer>(o);
    int port = server->Start("127.0.0.1", 0);
    if (port <= 0) return false;
    if (!platform->SetServerUrl(platform->Platform, "http://127.0.0.1:" + std::to_string(port) + "/")) return false;
    game::PlatformUtil::ResetCache();
    auto* login = modules->GetModule<game::LoginModule>();
    if (!login) return false;
    int successes = 0;
    int owner = 0;
    game::MainGame::Event()->Subscribe(game::LoLoginSuccessEventArgs::EventId(), &owner,
                                       [&](const sl::GameEventArgs&) { ++successes; });
    login->Login(name, "");
    bool ok = StepUntil([&] { return successes > 0; });
    game::MainGame::Event()->UnsubscribeOwner(&owner);
    return ok && store->AccountId > 0;
  }

  // The popularity and player modules, as main-game entry sets them up.
  void InitGameModules() {
    if (auto* renQi = modules->GetModule<game::RenQiModule>()) renQi->Init();
    if (auto* player = modules->GetModule<game::PlayerModule>()) player->Init();
  }
  // Loads the shipped list-cell templates of `names` into the game's pool.
  bool LoadCells(const std::vector<std::string>& names) {
    auto* pool = game::ResourceManager::Instance();
    if (!pool) return false;
    pool->InitCellPool(names);
    return StepUntil([&] { return pool->IsLoadEnd(); }, 2000) && pool->FailedTemplates().empty();
  }
  // The nickname the local game server holds for the account.
  std::string ServerNickname(int accountId) const {
    gameserver::GameStore db;
    db.Open(dir_ + "/gameserver.db");
    std::string name = db.Atomically([&] { return db.Nickname(accountId); });
    db.Close();
    return name;
  }

  game::PlayerProfile* Profile() const { return store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile); }
  game::SuitProfile* Suits() const { return store->Get<game::SuitProfile>(game::UserDataType::SuitProfile); }

  template <class T = game::UGUIForm>
  T* Form(game::UIType type) const {
    return dynamic_cast<T*>(game::UIExtension::GetUIForm(*ui, type));
  }
  template <class T = game::UGUIForm>
  T* OpenNow(game::UIType type) {
    auto id = game::UIExtension::OpenUIForm(*ui, type);
    EXPECT_TRUE(id.has_value()) << game::UITypeName(type);
    Step(2);
    return Form<T>(type);
  }
  bool Click(game::UGUIForm& form, const std::string& path) {
    sl::GameObject* go = form.Owner().Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go && driver->Click(go);
  }
  static std::string TextOf(game::UGUIForm& form, const std::string& path) {
    sl::GameObject* go = form.Owner().Find(path);
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string("<no text at " + path + ">");
  }
  // The open dialog's title and message, empty when none is open.
  std::pair<std::string, std::string> Dialog() const {
    auto* d = Form(game::UIType::DialogForm);
    if (!d) return {};
    return {TextOf(*d, "Title"), TextOf(*d, "Message")};
  }
  // The toasts on screen.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    auto* t = Form(game::UIType::TipsUI);
    sl::GameObject* root = t ? t->Owner().Find("TipsRoot") : nullptr;
    if (!root) return out;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
      sl::GameObject* tip = root->GetChild(i);
      if (!tip->ActiveSelf()) continue;
      auto* text = tip->GetChild(0) ? tip->GetChild(0)->GetComponent<sl::Text>() : nullptr;
      if (text) out.push_back(text->GetText());
    }
    return out;
  }

  const std::string& DataDir() const { return dir_; }

  std::shared_ptr<sl::ManualTimeSource> time;
  std::unique_ptr<sl::Runtime> runtime;
  sl::Scene* scene = nullptr;
  sl::KeyValueStore* kv = nullptr;
  sl::sdk::ScriptedPublisherSdk* sdk = nullptr;
  sl::sdk::ScriptedShareSdk* share = nullptr;
  game::MainGamePlatform* platform = nullptr;
  game::GetSvrDataComponent* store = nullptr;
  sl::UIManager* ui = nullptr;
  game::ModuleComponent* modules = nullptr;
  std::unique_ptr<sl::UITestDriver> driver;
  std::unique_ptr<gameserver::GameServer> server;

 private:
  void LoadTables() {
    auto* tables = game::MainGame::DataTable();
    ASSERT_NE(tables, nullptr);
    const auto& names = game::DataTableExtension::PreloadTableNames();
    for (const auto& name : names) {
      ASSERT_TRUE(game::DataTableExtension::LoadDataTable(tables, name, game::AssetUtility::GetDataTableAsset(name, false)))
          << name;
    }
    for (int i = 0; i < 2000 && tables->Count() < names.size(); ++i) Step();
    ASSERT_EQ(tables->Count(), names.size()) << "the shipped tables did not all load";
  }

  std::unique_ptr<TempDir> own_;
  std::string dir_;
};

}  // namespace servicestest
