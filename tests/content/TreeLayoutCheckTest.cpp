// The ending trees draw their nodes apart: overlapping nodes and nodes
// outside the tree are reported with their row.
#include <gtest/gtest.h>

#include <string>

#include "game/data/SharedRows.h"
#include "tests/content/TreeLayoutCheck.h"

namespace {

// The parse check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
game::CoordinatePrototype Row(const std::string& line) {
  game::CoordinatePrototype row;
  std::string error;
  EXPECT_TRUE(row.ParseDataRow(line, error)) << error;
  return row;
}

TEST(TreeLayout, NodesThatOverlapOrLeaveTheTreeAreReported) {
  struct Case {
    const char* name;
    std::string line;
    content::TreeKind kind;
    std::set<int> finalEnds;
    // The exact messages in order, so an extra problem fails the case as much as a missing one.
    std::vector<std::string> found;
  };
  // In the second case choice 1103 spans x from -302 to 62 and choice 1104 from 16 to 224, so they
  // share 16 to 62. The third and fourth cases use the same row and final end; only the kind
  // differs, which shows that the final-ending node belongs to works trees alone. In the last case
  // a Length of 1280 gives a height of 853, and a section centred at depth 900 is past it.
  const std::vector<Case> cases = {
      {"apart",
       "t\t7\t6001|1\t1,11,0,-70\t1105,a,-130,-320|1106,b,130,-320\t1103,x,-175,-200,240|1104,y,175,-200,240\t\t700",
       content::TreeKind::Works, {1105, 1106}, {}},
      {"a wide choice runs into its neighbour",
       "t\t7\t6001|1\t1,11,0,-70\t1105,a,0,-320\t1103,x,-120,-200,364|1104,y,120,-200,208\t\t700",
       content::TreeKind::Works, {}, {"Coordinate row 7, column BarCoordinates: choice 1103 overlaps choice 1104"}},
      {"a final-ending node under its end runs into the next section",
       "t\t7\t6001|1\t1,11,0,-70|2,12,0,-420\t1105,a,0,-320\t\t\t1280",
       content::TreeKind::Works, {1105},
       {"Coordinate row 7, column BarCoordinates: section 12 overlaps final-ending node of 1105"}},
      {"the story map has no final-ending nodes",
       "t\t7\t7001|2\t1,11,0,-70|2,12,0,-420\t1105,a,0,-320\t\t\t1280",
       content::TreeKind::StoryMap, {1105}, {}},
      {"a node below the tree's length",
       "t\t7\t7001|2\t1,11,0,-70|2,12,0,-900\t\t\t\t1280",
       content::TreeKind::StoryMap, {},
       {"Coordinate row 7, column Length: section 12 lies outside the tree (700 x 853)"}},
  };
  for (const auto& c : cases) {
    content::Problems p;
    content::CheckTreeLayout(Row(c.line), c.kind, c.finalEnds, p);
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    EXPECT_EQ(p.List(), c.found) << c.name;
  }
}

}  // namespace
