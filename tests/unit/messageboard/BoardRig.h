/*
 * Builds a running game around the message board in the constructor and takes it down in the
 * destructor, so a test declares a Rig and then works with Step, Run and the click helpers.
 * Construction goes from clock and runtime through services, UI, tables, components and player
 * record to the cell pool and finally the board, and later stages use what earlier ones
 * registered. Time moves only through Step, which the click driver calls as well. MainGame and
 * MessageBoardServices are reached through static calls, so only one Rig should be alive at a
 * time.
 */
#pragma once
// The message board on a hand-driven clock: the framework over the shipped
// content (tables, dialog and toast layouts, the MessageCell template), the
// scene and form layer, the task scheduler, the player-data store on disk,
// the tools component, the popularity module, the list-cell pool, and the
// board test layout of this folder instantiated as a stand-in main form. Clicks go through the real
// pointer input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/boot/GameRecords.h"
#include "game/data/EconomyRows.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/data/UserDataType.h"
#include "game/economy/RenQiModule.h"
#include "game/messageboard/FansTask.h"
#include "game/messageboard/MessageBoardServices.h"
#include "game/messageboard/MessageBoardUI.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/WebRequestEventBridge.h"
#include "game/tools/ToolsComponent.h"
#include "game/boot/FormTypes.h"
#include "game/boot/FormWiring.h"
#include "game/ui/TipsEvents.h"
#include "game/ui/UIExtension.h"
#include "game/uikit/CellPool.h"
#include "game/uikit/TipUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/ResourceManager.h"
#include "platform/net/FakeWebTransport.h"
#include "platform/net/WebRequestManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"
#include "platform/uimanager/SceneUIFormHelper.h"
#include "platform/uimanager/UIManager.h"
#include "tests/support/TestFiles.h"

namespace boardtest {

using sltest::ReadFile;

// Rooted at the source directory given by the build, so tests do not depend on the working
// directory.
inline std::filesystem::path Tables() {
  return std::filesystem::path(SL_SOURCE_DIR) / "content/Assets/GameResources/DataTables";
}

using TempDir = sltest::TempDir;

// Header-less FansTask rows: Id, RequestMessage, Time, ConditionType,
// Condition, RewardType, Reward, RefreshTime1, RefreshTime2.
inline std::string FansRow(int id, int time, int conditionType, int condition, int reward, int refresh1,
                           int refresh2) {
  std::ostringstream s;
  // The leading tab leaves the first column empty, and the reward type is fixed at 1003.
  // FansRow(1, 60, 2, 5, 10, 30, 40) gives the columns 1, 请求1, 60, 2, 5, 1003, 10, 30, 40. Each
  // row ends its own line, so rows can simply be joined into a table.
  s << "\t" << id << "\t请求" << id << "\t" << time << "\t" << conditionType << "\t" << condition << "\t1003\t" << reward
    << "\t" << refresh1 << "\t" << refresh2 << "\n";
  return s.str();
}

// Read while the Rig is built, so later changes to its copy do not rebuild anything. To carry a
// record from one Rig to the next, give both the same dataDir and set startAsNewPlayer to false on
// the second.
struct RigOptions {
  std::string dataDir;               // a fresh temporary one when empty
  std::string fansTaskText;          // the shipped FansTask table when empty
  std::string bulletChatText;        // the shipped BulletChat table when empty
  bool instantiateBoard = true;
  bool startAsNewPlayer = true;      // a new record, else the one on disk
  int datasNum = 5;
  // Draws off-screen at 720 x 1280 (fonts and sprites from the content).
  bool render = false;
};

class Rig {
 public:
  // Seconds per frame, 20 frames to the second. It is both the clock's step and the runtime's
  // fixed delta; if the two differed, real time and game time would drift apart.
  static constexpr double kFrame = 0.05;
  static constexpr int kAccount = 7301;

  // Checks in here are EXPECT, because the ASSERT macros return from the function and cannot be
  // used in a constructor. Steps that need ASSERT are in void methods.
  explicit Rig(RigOptions o = {}) : options(std::move(o)) {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // Clears what an earlier test may have left in the static services before anything here uses
    // them.
    game::MessageBoardServices::Reset();
    if (options.dataDir.empty()) {
      own = std::make_unique<TempDir>();
      // Written back into the options, so everything below reads one path whether the caller gave
      // it or not.
      options.dataDir = own->Path();
    }
    // Both readings start at fixed values and the zone offset below is fixed at 480 minutes, so
    // results that depend on the day do not change with the machine or the date.
    time = std::make_shared<sl::ManualTimeSource>(0.0, 1767225600000LL);
    sl::RuntimeOptions ro;
    ro.monotonic = time;
    ro.wall = time;
    ro.timeZoneOffsetMinutes = 480;
    ro.fixedDelta = kFrame;
    runtime = std::make_unique<sl::Runtime>(ro);
    sl::FrameworkOptions fo;
    fo.settingsPath = options.dataDir + "/settings.json";
    fo.loadSettings = false;
    fo.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    fo.resources.mode = sl::ResourceMode::Editor;
    sl::InstallFramework(*runtime, fo);
    sl::LayoutLoader::RegisterDecoder(runtime->Get<sl::ResourceManager>());
    // With the fake transport, web requests stay inside the process.
    runtime->Emplace<sl::WebRequestManager>(*runtime, std::make_unique<sl::FakeWebTransport>());
    runtime->Emplace<game::WebRequestEventBridge>(*runtime);
    kv = &runtime->Emplace<sl::KeyValueStore>(*runtime, options.dataDir + "/playerdata.db");
    if (options.render) {
      // Set before the renderer is created, so that SDL picks its dummy drivers and needs neither
      // a display nor a sound device. The variables stay set for the rest of the process.
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      sl::render::RendererOptions renderOptions;
      renderOptions.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
      renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
      EXPECT_NE(renderer, nullptr);
      auto& screen = runtime->Emplace<sl::Screen>(720, 1280);
      if (renderer) {
        renderer->ApplyToScreen(screen);
        // The runtime gets a plain pointer; the Rig keeps ownership and must release the renderer
        // after the runtime.
        runtime->Provide<sl::render::Renderer>(renderer.get());
      }
    }
    scene = &runtime->Emplace<sl::Scene>(runtime_ref());
    runtime->Emplace<sl::TweenManager>(runtime_ref());
    ui = &runtime->Emplace<sl::UIManager>(runtime_ref());
    // Widget and form types must be known before MakeBoard turns a layout that uses them into
    // objects.
    sl::RegisterWidgetTypes();
    game::RegisterFormTypes();
    auto helper = std::make_unique<sl::SceneUIFormHelper>(*scene);
    // The logics are registered while the helper is still held here; after the move below the
    // local pointer is empty.
    game::RegisterFormLogics(*helper);
    ui->SetUIFormHelper(std::move(helper));
    game::AddUIGroups(*ui);
    game::MainGame::Bind(*runtime);
    driver = std::make_unique<sl::UITestDriver>(*scene);
    // Frames the driver needs for a click also advance the clock. Capturing this is sound because
    // a Rig can be neither copied nor moved.
    driver->SetStepper([this] { Step(); });

    LoadTables();

    auto& registry = runtime->Get<sl::ComponentRegistry>();
    tasks = &registry.Add<game::TaskComponent>();
    registry.Add<game::MainGamePlatform>();
    registry.Add<game::TimeComponent>();
    game::GetSvrDataOptions so;
    so.dataDirectory = options.dataDir;
    // Record types are registered before the store component that works with them is added.
    game::GameRecords::RegisterAll();
    store = &registry.Add<game::GetSvrDataComponent>(so);
    tools = &registry.Add<game::ToolsComponent>();
    Step();
    // Set before the record is created or loaded, because records on disk are keyed by account.
    store->AccountId = kAccount;
    if (options.startAsNewPlayer) {
      EXPECT_NE(store->New(game::UserDataType::PlayerProfile), nullptr);
      // Whatever New filled in, tests start from these amounts: an empty purse, and 10 in the
      // first SecondCoin field.
      Profile().ChangeFloatValue(game::IdType::SecondCoin1, 10.0f, false, false);
      Profile().ChangeFloatValue(game::IdType::SecondCoin2, 0.0f, false, false);
      Profile().ChangeFloatValue(game::IdType::Coin1, 0.0f, false, false);
      Profile().ChangeFloatValue(game::IdType::Coin2, 0.0f, false, false);
      Profile().ChangeStringValue(game::IdType::Name, "小星", true, false);
    } else {
      LoadProfileFromDisk();
    }
    tools->Init();
    // A seeded generator makes the gift draws repeat from run to run.
    tools->SetRandom(&giftRandom);
    modules = &registry.Add<game::ModuleComponent>();
    renqi = modules->loadModule<game::RenQiModule>();
    renqi->Init();

    auto* pool = game::ResourceManager::Instance();
    pool->InitCellPool({"MessageCell"});
    // Loading the cell template may take several frames. The limit of 20 frames, one second on
    // this clock, turns a load that does not finish into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 20 && !pool->IsLoadEnd(); ++i) Step();
    EXPECT_TRUE(pool->IsLoadEnd());
    // Needs the loaded template, so it comes after the wait.
    pool->InitPool("MessageCell", 3, game::PoolInflationType::INCREMENT);

    if (options.instantiateBoard) MakeBoard();
  }

  ~Rig() {
    // Takes the tips still waiting and drops them, so they do not appear in the next test.
    game::UIExtension::TakePendingTips();
    // Comes before the shutdowns because it runs one more frame, which needs the UI, the
    // components and the runtime alive.
    DestroyBoard();
    ui->Shutdown();
    runtime->Get<sl::ComponentRegistry>().ShutdownAll();
    runtime.reset();
    renderer.reset();
    // Removes the static link to a runtime that no longer exists.
    game::MainGame::Bind(nullptr);
    game::MessageBoardServices::Reset();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  sl::Runtime& runtime_ref() { return *runtime; }

  // A table that fails to load is reported and the rest are still tried. Replacement text counts
  // only when it is not empty.
  void LoadTables() {
    auto& t = runtime->Get<sl::DataTableManager>();
    auto text = [](const char* name) { return ReadFile(Tables() / name); };
    EXPECT_NE(t.CreateDataTableFromText<game::PlayerInitPrototype>("PlayerInit", text("PlayerInit.txt")), nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::BulletChatPrototype>(
                  "BulletChat", options.bulletChatText.empty() ? text("BulletChat.txt") : options.bulletChatText),
              nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::ZhiBoJianLiWuPrototype>("ZhiBoJianLiWu", text("ZhiBoJianLiWu.txt")),
              nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::FansTaskPrototype>(
                  "FansTask", options.fansTaskText.empty() ? text("FansTask.txt") : options.fansTaskText),
              nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::RenQiDengJiPrototype>("RenQiDengJi", text("RenQiDengJi.txt")), nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::NumberConversionPrototype>("NumberConversion",
                                                                         text("NumberConversion.txt")),
              nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::FakeUserFirstNamePrototype>("FakeUserFirstName",
                                                                          text("FakeUserFirstName.txt")),
              nullptr);
    EXPECT_NE(t.CreateDataTableFromText<game::FakeUserLastNamePrototype>("FakeUserLastName",
                                                                         text("FakeUserLastName.txt")),
              nullptr);
  }

  // The record as the previous run left it on disk.
  void LoadProfileFromDisk() {
    // The key is made from the account and the record type, so the previous Rig must have saved
    // under the same account in the same directory.
    const std::string json = kv->GetString(game::GetSvrDataComponent::LocalKey(kAccount, game::UserDataType::PlayerProfile));
    ASSERT_FALSE(json.empty()) << "no record on disk";
    auto record = std::make_unique<game::PlayerProfile>();
    ASSERT_TRUE(record->FromSaveString(json));
    // The record is completed after parsing and before the store takes it over; from then on the
    // store owns it.
    record->AfterSerialize();
    record->NewData();
    store->add(std::move(record));
  }

  // Parses the layout, builds a template from it and instantiates that. With instantiateBoard off,
  // a test can call this later, after its own preparation. A failed ASSERT leaves this method
  // only, so form or board may still be null afterwards.
  void MakeBoard() {
    std::string error;
    auto desc = sl::LayoutLoader::Parse(
        ReadFile(std::filesystem::path(SL_SOURCE_DIR) / "tests/unit/messageboard/BoardTestLayout.json"),
        "BoardTestLayout.json", error);
    ASSERT_NE(desc, nullptr) << error;
    sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(*scene, *desc);
    ASSERT_NE(tmpl, nullptr);
    form = scene->Instantiate(tmpl);
    ASSERT_NE(form, nullptr);
    sl::GameObject* boardObj = form->FindChildRecursive("MessageBoard");
    ASSERT_NE(boardObj, nullptr);
    board = boardObj->GetComponent<game::MessageBoardUI>();
    ASSERT_NE(board, nullptr);
    // The cell count and the generator are set before the first frame, at the end of which the
    // board must have set itself up.
    board->datasNum = options.datasNum;
    board->SetRandom(&boardRandom);
    Step();
    ASSERT_TRUE(board->IsSetUp());
  }

  void DestroyBoard() {
    // Makes a second call harmless: the destructor comes here even when a test has already
    // destroyed the board or had none.
    if (!form) return;
    scene->Destroy(form);
    form = nullptr;
    board = nullptr;
    Step();
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the frame, so the frame already sees the new time.
      time->Advance(kFrame);
      runtime->Step();
    }
  }
  // Adding 0.5 rounds to the nearest whole frame, so a quotient just below a whole number does not
  // lose one. Run(0.12) gives 2 frames, and anything under half a frame gives none.
  void Run(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // Needs a record in the store; the result is dereferenced without a check.
  game::PlayerProfile& Profile() { return *store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile); }
  game::FansTask* Fans() { return board ? board->GetFansTask() : nullptr; }
  // Null when no dialog is open or when the open one is not a TipUI.
  game::TipUI* Dialog() { return dynamic_cast<game::TipUI*>(game::UIExtension::GetUIForm(*ui, game::UIType::DialogForm)); }
  bool Click(sl::GameObject* go) { return go && driver->Click(go); }
  // Searches the whole form by object name. A missing name fails the test and returns false
  // instead of clicking.
  bool ClickPath(const std::string& name) {
    sl::GameObject* go = form ? form->FindChildRecursive(name) : nullptr;
    EXPECT_NE(go, nullptr) << name;
    return Click(go);
  }
  // The purse as a plain number.
  double Purse() {
    auto v = game::CoinAmount(Profile().GetFloatValue(game::IdType::Coin1), Profile().GetFloatValue(game::IdType::Coin2))
                 .ToDouble();
    // -1 marks an amount that has no plain number, so it is not mistaken for an empty purse.
    return v.value_or(-1.0);
  }
  game::Pool* CellPool() { return game::ResourceManager::Instance()->GetPool("MessageCell"); }

  RigOptions options;
  // Set only when the Rig made its own directory. Members are destroyed in reverse order, so the
  // directory outlasts the runtime and the database inside it.
  std::unique_ptr<TempDir> own;
  std::shared_ptr<sl::ManualTimeSource> time;
  std::unique_ptr<sl::render::Renderer> renderer;  // outlives the runtime, which may draw with it
  std::unique_ptr<sl::Runtime> runtime;
  // This and the other plain pointers below own nothing; they point at objects kept by the
  // runtime, its registry or the scene, and are invalid once the runtime is reset.
  sl::KeyValueStore* kv = nullptr;
  sl::Scene* scene = nullptr;
  sl::UIManager* ui = nullptr;
  std::unique_ptr<sl::UITestDriver> driver;
  game::TaskComponent* tasks = nullptr;
  game::GetSvrDataComponent* store = nullptr;
  game::ToolsComponent* tools = nullptr;
  game::ModuleComponent* modules = nullptr;
  game::RenQiModule* renqi = nullptr;
  // Board and gifts draw from separate generators, so an extra draw on one side does not shift the
  // results of the other.
  sl::Random boardRandom{12345};
  sl::Random giftRandom{777};
  // Null until MakeBoard has succeeded and again after DestroyBoard; the click and fans helpers
  // allow for that.
  sl::GameObject* form = nullptr;
  game::MessageBoardUI* board = nullptr;
};

}  // namespace boardtest
