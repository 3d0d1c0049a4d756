// A table the game reads rows of that arrives damaged — cut to nothing or to
// its header, or with bytes that are not UTF-8 — stops the start-up with
// its name, like a bad cell, instead of loading as an empty table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/boot/PreloadEvents.h"
#include "game/boot/ProcedureLogin.h"
#include "game/boot/ProcedurePreload.h"
#include "game/shell/AssetUtility.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ProcedureManager.h"
#include "tests/unit/preload/PreloadTestSupport.h"

namespace {

namespace fs = std::filesystem;
using game::MainGame;

// A copy of the shipped content in which one table's text is replaced.
class DamagedContent {
 public:
  // Works on a full copy, so the shipped files stay untouched. The damage function receives the
  // table's original text and returns the text that replaces it.
  DamagedContent(const std::string& table, const std::function<std::string(const std::string&)>& damage) {
    fs::copy(fs::path(SL_SOURCE_DIR) / "content", root_.path() / "content", fs::copy_options::recursive);
    file_ = root_.path() / "content" / game::AssetUtility::GetDataTableAsset(table, false);
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The text is already in memory; the file is closed before it is reopened for truncation, as
    // some platforms restrict writing to a file that is still open.
    in.close();
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << damage(text.str());
  }
  std::string Root() const { return (root_.path() / "content").string(); }

 private:
  shelltest::TempDir root_;
  fs::path file_;
};

// Keeps the leading run of '#' lines and stops at the first blank or other line, so a '#' line
// further down is dropped too. Each kept line ends in a newline even if the source lacked one.
std::string HeaderOnly(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line) && !line.empty() && line[0] == '#') out += line + "\n";
  return out;
}

TEST(DamagedTable, StopsTheStartUpWithTheTablesName) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    const char* reason;
  };
  // In the last case 0xC3 opens a two-byte sequence but 0x28 is no continuation byte, and 0xFF
  // never occurs in UTF-8. The bytes go into the middle, with all of the original text kept around
  // them.
  const Case cases[] = {
      {"cut to 0 bytes", [](const std::string&) { return std::string(); }, "has no rows"},
      {"cut to its header", HeaderOnly, "has no rows"},
      {"not UTF-8", [](const std::string& t) { return t.substr(0, t.size() / 2) + "\xC3\x28\xFF" + t.substr(t.size() / 2); },
       "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedContent content("Task", c.damage);
    preloadtest::ContentRuntime game(content.Root());
    auto* procedures = MainGame::Procedure();
    procedures->AddProcedure<game::ProcedurePreload>();
    // Registered so that preload has somewhere to go; staying in preload then shows that the
    // start-up was stopped.
    procedures->AddProcedure<game::ProcedureLogin>();
    procedures->Initialize();
    std::vector<game::PreloadFailureEventArgs> failures;
    // Only the address matters, as the key under which the subscription is later removed.
    int owner = 0;
    // Subscribed before the procedure starts, so a failure raised right away is not missed.
    MainGame::Event()->Subscribe(game::PreloadFailureEventArgs::EventId(), &owner, [&](const sl::GameEventArgs& e) {
      failures.push_back(static_cast<const game::PreloadFailureEventArgs&>(e));
    });
    ASSERT_TRUE(procedures->StartProcedure<game::ProcedurePreload>());
    // Sixty steps of 1/60 s make one second on the manual clock, without real waiting.
    game.Step(60);
    EXPECT_NE(dynamic_cast<game::ProcedurePreload*>(procedures->CurrentProcedure()), nullptr)
        << "the start-up went on with a damaged table";
    EXPECT_FALSE(MainGame::Module()->AllModulesRegistered());
    // Exactly one failure is expected, and the assertion also guards the indexing below.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Kind, "table");
    EXPECT_EQ(failures[0].Name, "Task");
    EXPECT_NE(failures[0].Reason.find(c.reason), std::string::npos) << failures[0].Reason;
    EXPECT_TRUE(sl::Log::CapturedContains("the table 'Task'", sl::LogLevel::Error));
    MainGame::Event()->UnsubscribeOwner(&owner);
  }
}

}  // namespace
