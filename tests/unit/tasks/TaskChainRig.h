/*
 * Builds a running game around the task chain and gives tests short calls to drive it. The
 * constructor works in a fixed order: log and hooks, screen and scene, form layer, tables,
 * components, records, and last the Init of each component. A test then changes records through
 * the accessors, fires events with Post, or opens forms and clicks in them, all on the one runtime
 * and clock held by the rig member. The log settings and hooks are global, so they are reset both
 * on the way in and on the way out.
 */
#pragma once
// The task chain and stamina on the real data layer: the records rig (store
// on disk, hand-driven clock) with every shipped table loaded through the
// start-up's table loader, the tools, stamina and task components, and the
// form layer with real clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/RecordsRig.h"
#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TableLoaders.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/shell/AssetUtility.h"
#include "game/stamina/AddStaminaUI.h"
#include "game/tools/StaminaManager.h"
#include "game/story/AVGProfile.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/tasks/TaskProfile.h"
#include "game/tools/ToolsComponent.h"
#include "game/boot/FormWiring.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"
#include "platform/uimanager/UIManager.h"

namespace taskstest {

// Use one at a time, because the hooks and the log capture are shared by the whole process. The
// raw pointers below are borrowed from the runtime and end with it.
class ChainRig {
 public:
  explicit ChainRig(recordstest::RigOptions options = {}) : rig(Options(options)) {
    sl::Log::SetConsoleEnabled(false);
    // Captured messages replace console output, and clearing them means a later search of the log
    // finds only what this rig caused.
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    game::PlayerProfile::GetHooks() = {};
    game::GameTaskComponent::GetHooks() = {};
    game::AddStaminaUI::RewardVideoHook() = nullptr;
    auto& runtime = *rig.runtime;
    // The game's logical screen, before the form layer stretches its groups over it.
    runtime.Emplace<sl::Screen>(720, 1280);
    scene = &runtime.Emplace<sl::Scene>(runtime);
    game::InstallFormLayer(runtime);
    ui = runtime.Find<sl::UIManager>();
    driver = std::make_unique<sl::UITestDriver>(*scene);
    // The driver moves time through the rig, so the frames a click needs run on the same clock and
    // event queue as the rest of the test.
    driver->SetStepper([this] { rig.Step(); });
    LoadShippedTables();
    auto& registry = runtime.Get<sl::ComponentRegistry>();
    tools = &registry.Add<game::ToolsComponent>();
    stamina = &registry.Add<game::StaminaManager>();
    tasks = &registry.Add<game::GameTaskComponent>();
    rig.Step();
    // The records have to exist before the Init calls below and before any accessor is used, since
    // the accessors dereference what the store returns.
    for (auto t : {game::UserDataType::PlayerProfile, game::UserDataType::AVGProfile, game::UserDataType::TaskProfile,
                   game::UserDataType::NPCFavorProfile}) {
      EXPECT_NE(rig.store->New(t), nullptr);
    }
    tools->Init();
    stamina->Init();
    tasks->Init();
  }
  // The forms are shut down first, while the scene, the components and the hooks are still in
  // place. Pending tips are taken and dropped so that they do not turn up in the next test.
  ~ChainRig() {
    if (ui) ui->Shutdown();
    game::PlayerProfile::GetHooks() = {};
    game::GameTaskComponent::GetHooks() = {};
    game::AddStaminaUI::RewardVideoHook() = nullptr;
    game::UIExtension::TakePendingTips();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  game::PlayerProfile& Player() { return *rig.store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile); }
  game::TaskProfile& Tasks() { return *rig.store->Get<game::TaskProfile>(game::UserDataType::TaskProfile); }
  game::AVGProfile& Story() { return *rig.store->Get<game::AVGProfile>(game::UserDataType::AVGProfile); }
  game::NPCFavorProfile& Favour() {
    return *rig.store->Get<game::NPCFavorProfile>(game::UserDataType::NPCFavorProfile);
  }
  // The task record as it is kept on disk now.
  std::string StoredTasks() const {
    // Goes to the key-value store and not to the record in memory, so a test can tell a saved
    // change from one that was only made.
    return rig.kv->GetString(rig.store->LocalKey(game::UserDataType::TaskProfile));
  }

  // Makes `taskid` current as the chain would: after the one before was claimed.
  void Take(int taskid) {
    auto& record = Tasks();
    // AddTask leaves a task in progress or unclaimed where it is, so without this reset a second
    // Take would change nothing.
    record.CurTask = game::BaseGameTask();
    record.AddTask(taskid);
  }

  template <class E, class... A>
  void Post(A&&... args) {
    // The event is fired first and the frame then lets its handlers run. Events that those
    // handlers fire in turn may need one more step, which is why some tests step again before
    // looking.
    rig.Events().Fire(std::make_shared<E>(std::forward<A>(args)...));
    rig.Step();
  }

  template <class T = game::UGUIForm>
  T* Form(game::UIType type) {
    // Gives null when the form is not open, and also when it is open but is not a T.
    return dynamic_cast<T*>(game::UIExtension::GetUIForm(*ui, type));
  }
  template <class T = game::UGUIForm>
  T* Open(game::UIType type) {
    // A refused open is recorded as a failure but does not stop the test, and the result can be
    // null, so callers assert on it before use.
    auto id = game::UIExtension::OpenUIForm(*ui, type);
    EXPECT_TRUE(id.has_value()) << game::UITypeName(type);
    rig.Step(2);
    return Form<T>(type);
  }
  bool Click(game::UGUIForm& form, const std::string& path) {
    // The path is relative to the form's own object. A wrong path fails the test here by name, and
    // the click then reports false.
    sl::GameObject* go = form.Owner().Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go && driver->Click(go);
  }
  bool IsOpen(game::UIType type) { return game::UIExtension::HasUIForm(*ui, type); }
  // The toasts on screen now.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    auto* tips = Form(game::UIType::TipsUI);
    sl::GameObject* root = tips ? tips->Owner().Find("TipsRoot") : nullptr;
    for (size_t i = 0; root && i < root->ChildCount(); ++i) {
      sl::GameObject* toast = root->GetChild(i);
      // Toasts that are switched off stay under the root and do not count as on screen. The text
      // is expected on the first child, so a toast without children is passed over.
      if (!toast->ActiveSelf() || toast->ChildCount() == 0) continue;
      if (auto* text = toast->GetChild(0)->GetComponent<sl::Text>()) out.push_back(text->GetText());
    }
    return out;
  }

  // Declared first and so destroyed last: the driver refers to the scene, which lives in this
  // rig's runtime.
  recordstest::Rig rig;
  sl::Scene* scene = nullptr;
  sl::UIManager* ui = nullptr;
  std::unique_ptr<sl::UITestDriver> driver;
  game::ToolsComponent* tools = nullptr;
  game::StaminaManager* stamina = nullptr;
  game::GameTaskComponent* tasks = nullptr;

 private:
  static recordstest::RigOptions Options(recordstest::RigOptions o) {
    // Overrides the caller's choice, because LoadShippedTables fills the tables itself.
    o.withTables = false;
    return o;
  }
  // Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
  // function, and the constructor carries on.
  void LoadShippedTables() {
    // Read straight from the content folder, as a development build does.
    rig.runtime->Get<sl::ResourceManager>().SetMode(sl::ResourceMode::Editor);
    auto& tables = rig.runtime->Get<sl::DataTableManager>();
    const auto& names = game::DataTableExtension::PreloadTableNames();
    for (const auto& name : names) {
      // Success here means only that the load was accepted. The wait below decides when the tables
      // are really there, by their number.
      ASSERT_TRUE(game::DataTableExtension::LoadDataTable(&tables, name, game::AssetUtility::GetDataTableAsset(name, false)))
          << name;
    }
    const bool loaded = rig.StepUntil([&] { return tables.Count() >= names.size(); }, 2000);
    if (!loaded) {
      // The console is off, so the captured warnings are copied into the test's output to show
      // which table failed and why.
      for (const auto& m : sl::Log::Captured()) {
        if (m.level >= sl::LogLevel::Warning) ADD_FAILURE() << m.text;
      }
    }
    ASSERT_TRUE(loaded) << "the shipped tables never loaded: " << tables.Count() << " of " << names.size();
  }
};

}  // namespace taskstest
