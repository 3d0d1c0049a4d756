/*
 * Loads shipped tables into a test runtime, creates a player record over them and runs two modules
 * that react to changes in that record. A test writes attributes through the fixture, calls a
 * module directly or steps the rig, then checks the record, the values recorded by the hooks, or a
 * Timeline of delivered events. Events have to be stepped through before their effects are
 * checked, sometimes over several steps when one handler posts further events. The hooks and log
 * settings are static state shared between tests, so the fixture resets them on the way in and on
 * the way out.
 */
#pragma once
// The data layer of the records tests with the shipped popularity, live-room,
// title, fans and player-initial tables, the form layer, the module registry
// with the popularity and player modules set up, and one player record.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/records/RecordsRig.h"
#include "game/data/EconomyRows.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/player/PlayerModule.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/economy/RenQiModule.h"
#include "game/popularity/PopularityLvUpEventArgs.h"
#include "game/reddot/RedDotEvents.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/boot/FormTypes.h"
#include "game/boot/FormWiring.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"
#include "platform/uimanager/UIManager.h"

namespace poptest {

// A file that can't be opened leaves the text empty just as an empty file does, so the one check
// catches both. It records a failure without stopping, and the caller still gets the empty string.
inline std::string ShippedTable(const std::string& name) {
  std::ifstream in(std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/DataTables/" + name + ".txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// A table that fails to load is reported with its name and the loader's error, and the setup
// carries on with the next one. Later failures in the same test may only be consequences of the
// first.
template <class TRow>
void LoadShipped(sl::DataTableManager& tables, const std::string& name) {
  std::string error;
  EXPECT_NE(tables.CreateDataTableFromText<TRow>(name, ShippedTable(name), &error), nullptr) << name << ": " << error;
}

// Everything delivered, in one order, as short labels: "attr:1019",
// "popularityUp", "task:3", "redDot:1", "refresh:4".
class Timeline {
 public:
  // The handlers capture this, so a Timeline must stay at one address and be destroyed before the
  // pool. It records only what is delivered during its lifetime; create it before the change under
  // test.
  explicit Timeline(sl::EventPool& pool) : pool_(pool) {
    Listen<game::PlayerAttributeChangeEventArgs>(
        [](const game::PlayerAttributeChangeEventArgs& e) { return "attr:" + std::to_string(static_cast<int>(e.ChangeType)); });
    Listen<game::PopularityLvUpEventArgs>([](const game::PopularityLvUpEventArgs&) { return std::string("popularityUp"); });
    Listen<game::GameTaskFinishEventArgs>(
        [](const game::GameTaskFinishEventArgs& e) { return "task:" + std::to_string(static_cast<int>(e.taskType)); });
    Listen<game::RedDotOpenEventArgs>(
        [](const game::RedDotOpenEventArgs& e) { return "redDot:" + std::to_string(e.RedDotId); });
    Listen<game::UiRefreshDataEventArgs>([](const game::UiRefreshDataEventArgs& e) {
      // The pointer form of any_cast gives null on a type mismatch instead of throwing. An event
      // with no arguments, or whose first one is not an int, is therefore labelled "refresh:-1".
      const int* n = e.args.empty() ? nullptr : std::any_cast<int>(&e.args[0]);
      return "refresh:" + std::to_string(n ? *n : -1);
    });
  }
  ~Timeline() { pool_.UnsubscribeOwner(this); }
  size_t Count(const std::string& label) const {
    size_t n = 0;
    for (const auto& l : labels) n += l == label ? 1 : 0;
    return n;
  }
  // Index of the first label, or -1.
  int IndexOf(const std::string& label) const {
    // The -1 for a missing label is below every real index, so a check that one label comes before
    // another passes when the first never arrived. Check Count as well.
    for (size_t i = 0; i < labels.size(); ++i) {
      if (labels[i] == label) return static_cast<int>(i);
    }
    return -1;
  }
  void Clear() { labels.clear(); }
  std::vector<std::string> labels;

 private:
  // The label function is captured by value because the handler outlives the constructor that
  // passed it in. Subscribing under E's own id is what makes the downcast to E valid.
  template <class E, class F>
  void Listen(F label) {
    pool_.Subscribe(E::EventId(), this, [this, label](const sl::GameEventArgs& e) { labels.push_back(label(static_cast<const E&>(e))); });
  }
  sl::EventPool& pool_;
};

class PopularityTest : public ::testing::Test {
 protected:
  explicit PopularityTest(recordstest::RigOptions options = {}) : rig(std::move(options)) {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // Handlers left from an earlier test could point at a fixture that no longer exists, so they
    // are dropped before anything here can call them.
    game::PlayerProfile::GetHooks() = {};
    game::PlayerModule::GetHooks() = {};
    game::RenQiModule::GetHooks() = {};
    sl::RegisterWidgetTypes();
    game::RegisterFormTypes();
    auto& tables = rig.runtime->Get<sl::DataTableManager>();
    // The tables go in before the record is created and the modules are initialised, so rows
    // looked up during those steps are already present.
    LoadShipped<game::PlayerInitPrototype>(tables, "PlayerInit");
    LoadShipped<game::RenQiDengJiPrototype>(tables, "RenQiDengJi");
    LoadShipped<game::ZhiBoJianlevelPrototype>(tables, "ZhiBoJianlevel");
    LoadShipped<game::ImpressionLablePrototype>(tables, "ImpressionLable");
    LoadShipped<game::FansFormulaPrototype>(tables, "FansFormula");
    LoadShipped<game::FansTaskPrototype>(tables, "FansTask");
    rig.runtime->Get<sl::ResourceManager>().SetMode(sl::ResourceMode::Editor);
    scene = &rig.runtime->Emplace<sl::Scene>(*rig.runtime);
    game::InstallFormLayer(*rig.runtime);
    ui = &rig.runtime->Get<sl::UIManager>();
    rig.store->AccountId = 42;
    profile = rig.store->New<game::PlayerProfile>();
    schedule = rig.store->New(game::UserDataType::ScheduleProfile);
    modules = &rig.runtime->Get<sl::ComponentRegistry>().Add<game::ModuleComponent>();
    rig.Step();
    renqi = modules->loadModule<game::RenQiModule>();
    player = modules->loadModule<game::PlayerModule>();
    // Both hooks are set before Init, so calls made during it are recorded too. They capture this
    // and must be cleared before the fixture goes away.
    game::RenQiModule::GetHooks().ShowUpLevelEff = [this](int level) { effects.push_back(level); };
    game::PlayerModule::GetHooks().AddCoin = [this](int seconds) { coinSeconds.push_back(seconds); };
    renqi->Init();
    player->Init();
    driver = std::make_unique<sl::UITestDriver>(*scene);
    // The driver advances time through the rig, so waiting on the UI also moves the rest of the
    // runtime forward.
    driver->SetStepper([this] { rig.Step(); });
  }
  // This body runs while the rig and its runtime are still alive, which the UI shutdown needs
  // because ui points into that runtime.
  ~PopularityTest() override {
    ui->Shutdown();
    game::UIExtension::SetUseNativeDialog({});
    game::UIExtension::SetNativeDialogHandler({});
    game::UIExtension::TakePendingTips();
    game::PlayerProfile::GetHooks() = {};
    game::PlayerModule::GetHooks() = {};
    game::RenQiModule::GetHooks() = {};
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  int Attr(game::IdType id) const { return profile->GetIntValue(id); }
  // Neither saved nor announced, so a test can put the record in a starting state without setting
  // off the player module's reaction.
  void Set(game::IdType id, int v) { profile->ChangeIntValue(id, v, false, false); }
  // A change as a feature makes it: saved and announced.
  void Announce(game::IdType id, int v) { profile->ChangeIntValue(id, v, true, true); }
  // Useful as a difference between two reads: three levels gained should move it by three. Without
  // a record both reads give -1 and the difference is zero.
  int ScheduleVersion() const { return schedule ? schedule->Version : -1; }

  // Declared first and so destroyed last, after the driver that refers to its scene.
  recordstest::Rig rig;
  sl::Scene* scene = nullptr;
  sl::UIManager* ui = nullptr;
  game::PlayerProfile* profile = nullptr;
  game::BaseUserData* schedule = nullptr;
  game::ModuleComponent* modules = nullptr;
  game::RenQiModule* renqi = nullptr;
  game::PlayerModule* player = nullptr;
  // The level passed to each effect call, in call order: going from level 1 to 3 leaves {2, 3}.
  std::vector<int> effects;
  std::vector<int> coinSeconds;
  std::unique_ptr<sl::UITestDriver> driver;
};

}  // namespace poptest
