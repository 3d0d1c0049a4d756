/*
 * Compares the feature and core table lists with the preload list and parses a whole table text.
 * Together the two lists must cover the preload names without repeats, and each must follow the
 * preload order. Table parsing returns all rows or none, with the error giving line and column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/data/CoreTables.h"
#include "game/data/FeatureTables.h"
#include "game/data/TableLoaders.h"

namespace {

// The tables that preloading loads, in its order: the list start-up itself uses.
const std::vector<std::string>& kPreloadOrder = game::DataTableExtension::PreloadTableNames();

std::vector<std::string> Names(const std::vector<game::TableInfo>& tables) {
  std::vector<std::string> names;
  for (const auto& t : tables) names.push_back(t.Name);
  return names;
}

TEST(FeatureTables, TogetherWithTheCoreTablesTheyAreThePreloadListInItsOrder) {
  std::vector<std::string> feature = Names(game::FeatureTables());
  std::vector<std::string> core = Names(game::CoreTables());
  std::set<std::string> seen;
  // Both loops fill the same set, so a table present in both lists is caught as well.
  for (const auto& n : feature) EXPECT_TRUE(seen.insert(n).second) << n << " listed twice";
  for (const auto& n : core) EXPECT_TRUE(seen.insert(n).second) << n << " listed twice";
  EXPECT_EQ(seen, std::set<std::string>(kPreloadOrder.begin(), kPreloadOrder.end()));

  // Each list keeps the preloading order, so merging them gives the whole list.
  auto inOrder = [](const std::vector<std::string>& names) {
    // Walks the preload list and picks out the given names, producing them in the order they ought
    // to have.
    std::vector<std::string> sub;
    for (const auto& n : kPreloadOrder) {
      if (std::find(names.begin(), names.end(), n) != names.end()) sub.push_back(n);
    }
    return sub;
  };
  EXPECT_EQ(feature, inOrder(feature));
  EXPECT_EQ(core, inOrder(core));
}

TEST(FeatureTables, ATableTextFailsWholeOnOneBadCellAndNamesTheLine) {
  for (const auto& table : game::FeatureTables()) {
    if (table.Name != "NPCScheduleConfig") continue;
    std::string error;
    auto rows = table.Parse(
        "#\tNPC通告表\r\n\t1\t5\t1\t90140000\t30\t90140001\r\n\r\n\t2\t6\t2\t90140002\t30|x\t90140003\n", error);
    EXPECT_FALSE(rows.has_value());
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    EXPECT_NE(error.find("column Favors"), std::string::npos) << error;

    rows = table.Parse("#\tNPC通告表\r\n\t1\t5\t1\t90140000\t30\t90140001\r\n", error);
    ASSERT_TRUE(rows.has_value()) << error;
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->Id(), 1);
    // Leaving here keeps the failure below for the case where the table is not found.
    return;
  }
  FAIL() << "NPCScheduleConfig is not among the feature tables";
}

}  // namespace
