/*
 * Gives the economy tests one object that builds the services in the order they depend on each
 * other and offers short calls to set levels and purse, step time and read results. A test
 * constructs the rig, calls EnterMainGame to bind the modules to the records, changes values
 * through the player record and then triggers the coin module. Events and timers only move on with
 * Step or StepFor. MainUiRefreshes and UnitArg serve to inspect the commands sent to the main
 * form.
 */
#pragma once
// The game's data layer (records on disk, task scheduler, server time) with
// what the economy needs on top: the shipped level, unit, tips and attribute
// tables, the tools component, the scene with the form layer, and a module
// registry holding the coin module, the list-cell registry and the ad
// module. A player record and a suit record are made at once.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/records/RecordsRig.h"
#include "game/data/EconomyRows.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ToolsRows.h"
#include "game/economy/CoinModule.h"
#include "game/economy/EconomyTypes.h"
#include "game/services/AdModule.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/boot/FormTypes.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/boot/FormWiring.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"
#include "platform/uimanager/SceneUIFormHelper.h"
#include "platform/uimanager/UIManager.h"

namespace economytest {

using game::IdType;

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Shipped(const std::string& table) {
  return ReadFile(std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/DataTables/" + table + ".txt");
}

// The frame length inside rig has no effect here, because the EconomyRig constructor overwrites
// it.
struct EconomyOptions {
  recordstest::RigOptions rig;
  // Make a new player and suit record (false: the caller loads them).
  bool newRecords = true;
  int accountId = 7101;
};

// Owns the records rig and the UI driver; the scene, forms and modules are plain pointers to
// objects kept elsewhere. It cannot be copied or moved, which matters because the driver's stepper
// holds its address.
class EconomyRig {
 public:
  explicit EconomyRig(EconomyOptions options = {}) {
    // Has to be set before the records rig is built from these options. A quarter is exact in
    // binary, so four frames add up to exactly one second.
    options.rig.frameSeconds = 0.25;  // whole ticks of the one-second ticker
    rig = std::make_unique<recordstest::Rig>(options.rig);
    sl::Runtime& rt = *rig->runtime;
    auto& tables = rt.Get<sl::DataTableManager>();
    // EXPECT is used because the ASSERT macros return from the function and do not compile in a
    // constructor.
    EXPECT_NE(tables.CreateDataTableFromText<game::ClothesLevelPrototype>("ClothesLevel", Shipped("ClothesLevel")),
              nullptr);
    EXPECT_NE(tables.CreateDataTableFromText<game::NumberConversionPrototype>("NumberConversion",
                                                                               Shipped("NumberConversion")),
              nullptr);
    EXPECT_NE(tables.CreateDataTableFromText<game::TipsPrototype>("Tips", Shipped("Tips")), nullptr);
    EXPECT_NE(tables.CreateDataTableFromText<game::AttributePrototype>("Attribute", Shipped("Attribute")), nullptr);

    sl::RegisterWidgetTypes();
    game::RegisterFormTypes();
    scene = &rt.Emplace<sl::Scene>(rt);
    ui = &rt.Emplace<sl::UIManager>(rt);
    rt.Get<sl::ResourceManager>().SetMode(sl::ResourceMode::Editor);
    sl::LayoutLoader::RegisterDecoder(rt.Get<sl::ResourceManager>());
    // The form logics are registered while the helper is still held here; after the move this
    // pointer is empty.
    auto helper = std::make_unique<sl::SceneUIFormHelper>(*scene);
    game::RegisterFormLogics(*helper);
    ui->SetUIFormHelper(std::move(helper));
    game::AddUIGroups(*ui);
    driver = std::make_unique<sl::UITestDriver>(*scene);
    // Lets the driver advance the whole rig, clock and timers included, while it waits for the UI.
    driver->SetStepper([this] { Step(); });

    auto& registry = rt.Get<sl::ComponentRegistry>();
    tools = &registry.Add<game::ToolsComponent>();
    modules = &registry.Add<game::ModuleComponent>();
    coins = modules->loadModule<game::CoinModule>();
    cells = modules->loadModule<game::LoopCellModule>();
    ads = modules->loadModule<game::AdModule>();
    cells->Init();
    // Set before the records are made, so the store already knows the account when New runs.
    rig->store->AccountId = options.accountId;
    // Without new records, player and suit stay null until EnterMainGame fetches them, and
    // SetLevels, SetPurse and Purse must not be called before that.
    if (options.newRecords) {
      player = rig->store->New<game::PlayerProfile>();
      suit = rig->store->New<game::SuitProfile>();
    }
    Step();
  }

  ~EconomyRig() {
    // The pending tips are not part of the rig, so they are emptied here to keep them from the
    // next test.
    game::UIExtension::TakePendingTips();
    // Runs while the scene and runtime still exist, since members are destroyed only after this
    // body.
    ui->Shutdown();
  }

  // Binds tools and the coin module to the records as main-game entry does.
  void EnterMainGame() {
    // Fetched again because the records may have been loaded after the constructor ran.
    player = rig->store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile);
    suit = rig->store->Get<game::SuitProfile>(game::UserDataType::SuitProfile);
    tools->Init(rig->runtime->Get<sl::DataTableManager>());
    coins->Init();
  }

  void Step(int frames = 1) { rig->Step(frames); }
  void StepFor(double seconds) { rig->StepFor(seconds); }
  int64_t NowMs() const { return rig->clock->CurrentTimeStamp(); }

  void SetLevels(int hair, int clothes, int earrings, int necklace, int scene, int lighting) {
    // Both arrays must keep the same order. Levels count from zero, so level 1 reads row 2 of the
    // level table. The stored income follows only at the next CoinAddChange.
    const int levels[] = {hair, clothes, earrings, necklace, scene, lighting};
    const IdType ids[] = {IdType::HairLevel,     IdType::ClothesLevel, IdType::EarringsLevel,
                          IdType::NecklaceLevel, IdType::SceneLevel,   IdType::LightingLevel};
    for (int i = 0; i < 6; ++i) player->ChangeIntValue(ids[i], levels[i], true, false);
  }
  void SetPurse(float mantissa, float exponent) {
    // The amount is the mantissa times ten to the exponent: 12.5 and 6 make 12.5 million.
    player->ChangeFloatValue(IdType::Coin1, mantissa, true, false);
    player->ChangeFloatValue(IdType::Coin2, exponent, true, false);
  }
  game::CoinAmount Purse() const {
    return game::CoinAmount(player->GetFloatValue(IdType::Coin1), player->GetFloatValue(IdType::Coin2));
  }
  // The income as last stored; reading it does not recompute it.
  game::CoinAmount Income() const { return coins->GetCoinAddCount(); }
  // An amount that does not fit a double gives -1, which no real purse or income equals.
  static double Value(const game::CoinAmount& a) { return a.ToDouble().value_or(-1.0); }

  // Whether a toast with this text is waiting for or shown by the toast form.
  bool ToastShown(const std::string& text) {
    // Looking takes the waiting tips out, so ask once for each expected toast. A waiting tip must
    // match the text exactly, while a shown one only has to contain it.
    for (const auto& tip : game::UIExtension::TakePendingTips()) {
      // The pointer form of any_cast gives null for another type instead of throwing.
      const auto* t = tip.empty() ? nullptr : std::any_cast<std::string>(&tip[0]);
      if (t && *t == text) return true;
    }
    game::UGUIForm* toasts = game::UIExtension::GetUIForm(*ui, game::UIType::TipsUI);
    if (!toasts) return false;
    for (sl::Text* t : toasts->Owner().GetComponentsInChildren<sl::Text>(false))
      if (t->GetText().find(text) != std::string::npos) return true;
    return false;
  }

  bool FormOpen(game::UIType type) { return game::UIExtension::GetUIForm(*ui, type) != nullptr; }

  // Declared first and therefore destroyed last, after the driver that refers to its scene.
  std::unique_ptr<recordstest::Rig> rig;
  sl::Scene* scene = nullptr;
  sl::UIManager* ui = nullptr;
  std::unique_ptr<sl::UITestDriver> driver;
  game::ToolsComponent* tools = nullptr;
  game::ModuleComponent* modules = nullptr;
  game::CoinModule* coins = nullptr;
  game::LoopCellModule* cells = nullptr;
  game::AdModule* ads = nullptr;
  game::PlayerProfile* player = nullptr;
  game::SuitProfile* suit = nullptr;
};

// The arguments of every main-form refresh command delivered.
class MainUiRefreshes {
 public:
  // Create it before the action under test, as it records only what is delivered from then on.
  explicit MainUiRefreshes(sl::EventPool& pool) : log_(pool) {}
  // The commands with this number, in delivery order.
  std::vector<std::vector<std::any>> Of(int command) const {
    std::vector<std::vector<std::any>> out;
    for (const auto& e : log_.events) {
      if (e.uiType != game::UIType::MainUI || e.args.empty()) continue;
      // The first argument is the command number. The arguments are returned whole, so the payload
      // starts at index 1: for command 2 that is the mantissa, with the unit at index 2.
      if (const int* n = std::any_cast<int>(&e.args[0]); n && *n == command) out.push_back(e.args);
    }
    return out;
  }
  // Forgets what was seen so far, so the next call to Of covers only later commands.
  void Clear() { log_.events.clear(); }

 private:
  recordstest::EventLog<game::UiRefreshDataEventArgs> log_;
};

// The unit a refresh command carries at `index`, or nothing.
inline std::optional<std::string> UnitArg(const std::vector<std::any>& args, size_t index) {
  // A list that is too short and an argument that is not a string both count as no unit.
  if (args.size() <= index) return std::nullopt;
  if (const auto* s = std::any_cast<std::string>(&args[index])) return *s;
  return std::nullopt;
}

}  // namespace economytest
