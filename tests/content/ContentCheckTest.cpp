#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/CoreTables.h"
#include "tests/content/ContentTables.h"
#include "platform/json/Json.h"
#include "tests/content/CoreContentCheck.h"

namespace {

std::string FixtureRoot(const char* name) { return std::string(SL_SOURCE_DIR) + "/tests/fixtures/content/" + name; }

TEST(CoreContent, ShippedTablesLoadAndAgree) {
  auto result = content::CheckCoreContent(content::ShippedRoot());
  EXPECT_TRUE(result.Found.Empty()) << result.Found.Text();
  std::string skipped;
  for (const auto& name : result.NotChecked) skipped += name + " ";
  EXPECT_TRUE(result.NotChecked.empty()) << "references into these tables were not checked: " << skipped;
}

TEST(CoreContent, EveryPreloadedTableReadsThroughItsTableInfo) {
  // The same generic path preloading takes: name -> file -> rows.
  for (const auto& info : game::CoreTables()) {
    std::string text;
    ASSERT_TRUE(content::ReadWholeFile(content::TablePath(content::ShippedRoot(), info.Name), text)) << info.Name;
    std::string error;
    auto rows = info.Parse(text, error);
    ASSERT_TRUE(rows.has_value()) << info.Name << ": " << error;
    EXPECT_FALSE(rows->empty()) << info.Name;
  }
}

// Expects exactly the `expected` findings, apart from the tables that the
// fixture leaves out.
void ExpectExactly(const content::Problems& found, const std::vector<std::string>& expected) {
  for (const auto& line : expected) EXPECT_TRUE(found.Contains(line)) << "not reported: " << line << "\n" << found.Text();
  for (const auto& line : found.List()) {
    bool known = line.find("missing table file") != std::string::npos;
    for (const auto& e : expected) known = known || line.find(e) != std::string::npos;
    if (!known) ADD_FAILURE() << "unexpected: " << line;
  }
}

// The shipped content with the main form's layout stripped of its tutorial
// targets: the first step of a new player points at nothing and is reported
// (the tutorial would stop there); the upgrade anchors the cells place at run
// time and the steps of forms not built yet are not.
TEST(CoreContent, ATutorialStepWithoutItsTargetInTheFormsLayoutIsReported) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("sl_guide_targets_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(content::ShippedRoot(), root, fs::copy_options::recursive);
  const fs::path layout = root / "Assets/GameResources/UI/UIPanel/MainUI.json";
  std::ifstream in(layout, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  auto json = sl::json::Parse(text.str());
  std::function<void(sl::json::Json&)> strip = [&](sl::json::Json& node) {
    if (auto comps = node.find("components"); comps != node.end()) {
      sl::json::Json kept = sl::json::Json::array();
      for (auto& comp : *comps) {
        if (comp.value("type", std::string()) != "GuideTarget") kept.push_back(comp);
      }
      *comps = kept;
    }
    if (auto children = node.find("children"); children != node.end()) {
      for (auto& child : *children) strip(child);
    }
  };
  strip(json);
  std::ofstream(layout, std::ios::binary) << json.dump(1);
  auto result = content::CheckCoreContent(root.string());
  fs::remove_all(root);
  ExpectExactly(result.Found, {
      "Guide row 1, column Id: no layout of 主界面 carries GuideTarget 1",
      "Guide row 12, column Id: no layout of 主界面 carries GuideTarget 12",
  });
}

// The fixture holds one table of every kind of fault the check looks for;
// each must be reported at its place, and nothing else may be.
TEST(CoreContent, BrokenFixtureIsReportedAtEachPlace) {
  auto result = content::CheckCoreContent(FixtureRoot("broken"));
  ExpectExactly(result.Found, {
      "Task row 2, column RewardID: award 99 has no AwardConfig row",
      "Task row 3, column Id: the chain from task 1 never reaches this task",
      "Guide row 2, column NextId: step 7 does not exist",
      "Guide row 2, column NextId: must be 3 or 0",
      "Guide row 3, column Id: the chain from step 1 never reaches this step",
      "Guide row 3, column Condition: a type 4 step needs an IdType and a minimum",
      "ImpressionLable: does not load: line 5: column unlockreward: bad cell '1001|x'",
      "ZhiBoJianlevel row 2, column dianzanxiaxian: must equal dianzanshangxian of row 1",
      "ZhiBoJianlevel row 3, column dianzanshangxian: must be above dianzanxiaxian",
      "FansFormula row 2, column Wom1: must be 50 to follow the bracket before",
      "NumberConversion row 3, column StfCountingMethod: 10 must be 9 (three times the row id)",
  });
}

// A new player's first upgrades give too few likes for the live-room level
// that the second upgrade of every item asks for: the items can never pass
// level 1, whatever the coins.
TEST(CoreContent, UpgradeGateThatLikesCannotOpenIsReported) {
  auto result = content::CheckCoreContent(FixtureRoot("stuck_upgrades"));
  std::vector<std::string> expected = {"ClothesLevel: needs at least 101 rows"};
  for (const char* column : {"fashijiesuo", "yifujiesuo", "erhuanjiesuo", "xianglianjiesuo", "changjingjiesuo", "guangxiaojiesuo"}) {
    expected.push_back(std::string("ClothesLevel row 2, column ") + column +
                       ": upgrades alone never meet it: with every item upgraded as far as it goes, the likes reach 6, "
                       "live-room level 1 and popularity level 1 (1018|2)");
  }
  ExpectExactly(result.Found, expected);
}

}  // namespace
