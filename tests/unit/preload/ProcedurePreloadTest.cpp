// The start-up preloading over the shipped content: tables through the
// framework's data tables, the cell templates into the cell pool, the two
// font descriptors; modules registered only once everything has loaded; a
// failing load named in the log and reported to the loading screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MainFonts.h"
#include "game/boot/PreloadEvents.h"
#include "game/boot/ProcedureLogin.h"
#include "game/boot/ProcedurePreload.h"
#include "game/data/SharedRows.h"
#include "game/data/TableLoaders.h"
#include "game/data/ToolsRows.h"
#include "game/shell/AssetUtility.h"
#include "game/uikit/CellPool.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ProcedureManager.h"
#include "tests/unit/preload/PreloadTestSupport.h"

namespace {

using game::MainGame;

// Runs the preload procedure inside a content runtime and watches it through the current
// procedure, the module registration and the failure events gathered in failures. The constructor
// registers both procedures and subscribes before a test can start anything, so an early failure
// is not lost. Tests then set holds or injected failures on the resources, call Start and step
// frames until the outcome can be read. The destructor body unsubscribes while the members still
// exist, because the handler captures this and writes to failures. The parameterised subclasses
// repeat one scenario over a small table of loads.
class Preload : public ::testing::Test {
 protected:
  Preload() {
    auto* procedures = MainGame::Procedure();
    procedures->AddProcedure<game::ProcedurePreload>();
    procedures->AddProcedure<game::ProcedureLogin>();
    procedures->Initialize();
    MainGame::Event()->Subscribe(game::PreloadFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      failures.push_back(static_cast<const game::PreloadFailureEventArgs&>(e));
    });
  }
  ~Preload() override {
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  }
  // A failed ASSERT returns from Start only, not from the calling test, which then goes on to its
  // own checks.
  void Start() { ASSERT_TRUE(MainGame::Procedure()->StartProcedure<game::ProcedurePreload>()); }
  bool InPreload() const {
    return dynamic_cast<game::ProcedurePreload*>(MainGame::Procedure()->CurrentProcedure()) != nullptr;
  }
  bool InLogin() const {
    return dynamic_cast<game::ProcedureLogin*>(MainGame::Procedure()->CurrentProcedure()) != nullptr;
  }
  bool ModulesRegistered() const { return MainGame::Module()->AllModulesRegistered(); }
  // The text of every captured line holding `fragment`, in order.
  static std::vector<std::string> Lines(const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& m : sl::Log::Captured())
      if (m.text.find(fragment) != std::string::npos) out.push_back(m.text);
    return out;
  }

  preloadtest::ContentRuntime game;
  std::vector<game::PreloadFailureEventArgs> failures;
};

TEST_F(Preload, LoadsEveryTableTemplateAndFontThenRegistersModulesAndGoesToLogin) {
  // Hold everything so the queue shows what was asked for, in order.
  game.resources().HoldAllLoads(true);
  Start();
  const auto& names = game::DataTableExtension::PreloadTableNames();
  // The count is asserted fatally first, since front and back on an empty list would be undefined.
  ASSERT_EQ(names.size(), 53u);
  EXPECT_EQ(names.front(), "PlotConfig");
  EXPECT_EQ(names.back(), "ChangeClothesPlus");
  // With the loads held, 53 tables, 30 cell templates and 2 fonts make 85 requests, so this proves
  // that preloading asks for them all at once on entry rather than one after another.
  EXPECT_EQ(game.resources().PendingCount(), 53u + 30u + 2u);
  game.Step(5);
  EXPECT_TRUE(InPreload());
  EXPECT_FALSE(ModulesRegistered());

  game.resources().HoldAllLoads(false);
  // The loop stops as soon as the procedure changes; the limit of 20 frames turns a preload that
  // never ends into a failed check instead of a hang.
  for (int i = 0; i < 20 && InPreload(); ++i) game.Step();
  // The streamed text is evaluated only when the assertion fails, so front is not called on an
  // empty vector.
  ASSERT_TRUE(failures.empty()) << failures.front().Name << ": " << failures.front().Reason;
  EXPECT_TRUE(InLogin());
  EXPECT_TRUE(ModulesRegistered());
  // Every table, template and font is well formed: nothing was logged as an error.
  for (const auto& m : sl::Log::Captured()) {
    // This check is limited to error lines that mention Preload, while the next one rejects a cell
    // template line at whatever level it was logged.
    if (m.level >= sl::LogLevel::Error && m.text.find("Preload") != std::string::npos) ADD_FAILURE() << m.text;
    if (m.text.find("Cell template ") != std::string::npos) ADD_FAILURE() << m.text;
  }

  // Tables completed in the order they were asked for, the fonts after them.
  std::vector<std::string> expected;
  for (const auto& n : names)
    expected.push_back("Load data table '" + game::AssetUtility::GetDataTableAsset(n, false) + "' OK.");
  // Comparing the whole vectors catches a missing, repeated or out-of-order table in one step.
  EXPECT_EQ(Lines("Load data table '"), expected);
  auto all = sl::Log::Captured();
  // The size of the log stands for "no font line seen yet". If no font loaded, the comparison
  // below would still pass, which is why the two font lines are counted separately after it.
  size_t lastTable = 0, firstFont = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].text.find("Load data table '") != std::string::npos) lastTable = i;
    if (all[i].text == "字体加载成功！" && firstFont == all.size()) firstFont = i;
  }
  EXPECT_LT(lastTable, firstFont);
  EXPECT_EQ(Lines("字体加载成功！").size(), 2u);

  // The game reads the rows by class through the framework's data tables.
  auto* tables = MainGame::DataTable();
  ASSERT_NE(tables->GetDataTable<game::TipsPrototype>(), nullptr);
  ASSERT_NE(tables->GetDataTable<game::NumberConversionPrototype>(), nullptr);
  EXPECT_EQ(tables->Count(), 53u);

  auto* pool = game::ResourceManager::Instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(pool->IsLoadEnd());
  EXPECT_EQ(pool->LoadCount(), 30);
  for (const auto& n : game::ProcedurePreload::PoolNames()) {
    auto* t = pool->GetTemplate(n);
    ASSERT_NE(t, nullptr) << n;
    EXPECT_EQ(t->Name(), n);
  }
  ASSERT_NE(game::MainFonts::MainFont(), nullptr);
  ASSERT_NE(game::MainFonts::MainTMPFont(), nullptr);
  EXPECT_FALSE(game::MainFonts::MainFont()->Face.empty());
}

class PreloadHeld : public Preload, public ::testing::WithParamInterface<int> {};

// The held paths are the first and the last table, one cell template and one font, so the wait is
// proved for the three kinds of load and for both ends of the table queue.
TEST_P(PreloadHeld, WaitsForTheLastLoadWhateverFinishesFirst) {
  // Each case holds back one load while all the others finish.
  const std::string heldPaths[] = {
      game::AssetUtility::GetDataTableAsset("PlotConfig", false),
      game::AssetUtility::GetDataTableAsset("ChangeClothesPlus", false),
      game::AssetUtility::GetScrollCellAsset("ADSuitCell"),
      game::AssetUtility::GetTMPAsset("MainFont_TMP"),
  };
  const std::string& held = heldPaths[GetParam()];
  // The hold has to be in place before Start, because entering the procedure already sends out the
  // requests.
  game.resources().HoldPath(held);
  Start();
  game.Step(30);
  EXPECT_TRUE(InPreload());
  EXPECT_FALSE(ModulesRegistered());
  game.resources().ReleasePath(held);
  game.Step(3);
  EXPECT_TRUE(InLogin());
  EXPECT_TRUE(ModulesRegistered());
  EXPECT_TRUE(failures.empty());
}

// Range excludes its upper bound, giving indices 0 to 3 for the four held paths. A new path needs
// a larger bound, and a bound beyond the array would read past its end.
INSTANTIATE_TEST_SUITE_P(Each, PreloadHeld, ::testing::Range(0, 4));

// One injected failure: kind and name are what the event and the log must report, and path is the
// asset that is made to fail.
struct FailCase {
  const char* kind;
  std::string name;
  std::string path;
};

class PreloadFailure : public Preload, public ::testing::WithParamInterface<int> {};

TEST_P(PreloadFailure, IsNamedInTheLogReportedAndNeverRegistersModules) {
  const FailCase cases[] = {
      {"table", "Task", game::AssetUtility::GetDataTableAsset("Task", false)},
      {"table", "PlotConfig", game::AssetUtility::GetDataTableAsset("PlotConfig", false)},
      {"cell", "FriendListCell", game::AssetUtility::GetScrollCellAsset("FriendListCell")},
      {"font", "MainFont", game::AssetUtility::GetFontAsset("MainFont")},
  };
  const FailCase& c = cases[GetParam()];
  game.resources().InjectFailure(c.path, sl::LoadResourceStatus::AssetError, "disk says no");
  Start();
  game.Step(30);
  EXPECT_TRUE(InPreload());
  EXPECT_FALSE(ModulesRegistered());
  // Exactly one event is expected even after 30 steps, so a failure must not be reported again on
  // later frames. The fatal check also protects the indexing below.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Kind, c.kind);
  EXPECT_EQ(failures[0].Name, c.name);
  EXPECT_EQ(failures[0].AssetName, c.path);
  EXPECT_NE(failures[0].Reason.find("disk says no"), std::string::npos) << failures[0].Reason;
  EXPECT_NE(failures[0].PlayerText().find(c.name), std::string::npos);
  EXPECT_TRUE(sl::Log::CapturedContains("the " + std::string(c.kind) + " '" + c.name + "'", sl::LogLevel::Error));
  // The literal is wrapped in a string so that the comparison is by content and not by pointer.
  // Only tables have this second log line, in which the asset path appears twice.
  if (std::string(c.kind) == "table") {
    EXPECT_TRUE(sl::Log::CapturedContains("Can not load data table '" + c.path + "' from '" + c.path +
                                              "' with error message '" + failures[0].Reason + "'.",
                                          sl::LogLevel::Error));
  }
}

INSTANTIATE_TEST_SUITE_P(Each, PreloadFailure, ::testing::Range(0, 4));

TEST_F(Preload, ReEntryStartsAFullReload) {
  game.resources().InjectFailure(game::AssetUtility::GetDataTableAsset("Tips", false),
                                 sl::LoadResourceStatus::NotExist, "gone");
  Start();
  game.Step(10);
  ASSERT_TRUE(InPreload());
  auto* preload = MainGame::Procedure()->GetProcedure<game::ProcedurePreload>();
  EXPECT_TRUE(preload->HasFailed());
  // Using at makes the test throw if the key is missing, so the failed table must still have its
  // entry, and that entry must be false.
  EXPECT_FALSE(preload->LoadedFlags().at(game::AssetUtility::GetDataTableAsset("Tips", false)));

  // Entering again clears every flag and asks for everything once more.
  game.resources().ClearInjectedFailure(game::AssetUtility::GetDataTableAsset("Tips", false));
  // Loads are held before re-entry so that the cleared flags can be seen; otherwise some might be
  // set again before the checks.
  game.resources().HoldAllLoads(true);
  // The state is left and entered by hand, without going through the procedure manager, so the
  // preload stays the current procedure throughout.
  preload->OnLeave(false);
  preload->OnEnter();
  EXPECT_FALSE(preload->HasFailed());
  for (const auto& [key, done] : preload->LoadedFlags()) EXPECT_FALSE(done) << key;
  // The flags cover 53 tables and 2 fonts, 55 in all; the 30 cell templates add no entries here.
  EXPECT_EQ(preload->LoadedFlags().size(), 53u + 2u);
  game.resources().HoldAllLoads(false);
  game.Step(5);
  EXPECT_TRUE(InLogin());
  EXPECT_TRUE(ModulesRegistered());
}

TEST(DataTableExtension, RefusesBadNamesAndReadsASecondNamePart) {
  preloadtest::ContentRuntime game;
  auto* tables = MainGame::DataTable();
  // One table name with the expected start result; a null warning means that no log line is
  // checked.
  struct Case {
    std::string name;
    bool started;
    const char* warning;
  };
  const Case cases[] = {
      {"", false, "Data table name is invalid."},
      {"Tips_a_b", false, "Data table name is invalid."},
      {"NoSuchThing", false, "Can not get data row type with class name 'NoSuchThingPrototype'."},
      {"Tips_Extra", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases expect the same warning, so without clearing the log the second could pass on the
    // line left by the first.
    sl::Log::ClearCaptured();
    // The asset path is the valid Tips table in each case, so a refusal can only come from the
    // name.
    EXPECT_EQ(game::DataTableExtension::LoadDataTable(tables, c.name, game::AssetUtility::GetDataTableAsset("Tips", false)),
              c.started);
    if (c.warning) {
      EXPECT_TRUE(sl::Log::CapturedContains(c.warning, sl::LogLevel::Warning));
    }
  }
  game.Step(3);
  // The lookup gives no second name part, yet it must find the table that was started as
  // Tips_Extra.
  EXPECT_NE(tables->GetDataTable<game::TipsPrototype>(), nullptr);
}

}  // namespace
