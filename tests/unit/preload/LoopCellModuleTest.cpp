// The list-cell data registry: add rules per list, clearing, and gets
// outside a list answered with nothing and a log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/uikit/CellDataList.h"
#include "game/uikit/LoopCellModule.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

struct Label {
  int id = 0;
  std::string text;
};

// Runs the same records through three lists with different rules: by record identity, by a key,
// and with no check at all.
TEST(CellDataList, AddRulesKeepIdentityOrKeyAsAsked) {
  shelltest::LogCapture log;
  game::CellDataList<Label> byRecord("byRecord");
  auto a = std::make_shared<Label>(Label{1, "x"});
  auto twin = std::make_shared<Label>(Label{1, "x"});
  byRecord.AddUnlessSameRecord(a);
  byRecord.AddUnlessSameRecord(a);
  byRecord.AddUnlessSameRecord(twin);  // equal contents, another record
  ASSERT_EQ(byRecord.Count(), 2u);
  // Shared pointers compare by address, so this tells a from twin although their contents are
  // equal.
  EXPECT_EQ(byRecord.Get(0), a);
  EXPECT_EQ(byRecord.Get(1), twin);

  game::CellDataList<Label> byId("byId");
  auto other = std::make_shared<Label>(Label{2, "y"});
  auto sameId = std::make_shared<Label>(Label{1, "z"});
  // The ids arrive as 1, 1, 2, 1. The second and fourth are refused because id 1 is already held,
  // which leaves a and other.
  for (const auto& l : {a, sameId, other, a}) byId.AddUnlessSameKey(l, [](const Label& e) { return e.id; });
  ASSERT_EQ(byId.Count(), 2u);
  EXPECT_EQ(byId.Get(0), a);  // the first of an id stays
  EXPECT_EQ(byId.Get(1), other);

  game::CellDataList<Label> plain("plain");
  plain.Add(a);
  plain.Add(a);
  EXPECT_EQ(plain.Count(), 2u);
  plain.Clear();
  EXPECT_EQ(plain.Count(), 0u);
  EXPECT_EQ(a->text, "x");  // the records live on for their other holders
  // The plain list held two more references until Clear released them, and the copies in the
  // loop's braced list ended with the loop.
  EXPECT_EQ(a.use_count(), 3);  // here, in byRecord and in byId
}

TEST(CellDataList, GetOutsideTheListGivesNothingAndLogs) {
  shelltest::LogCapture log;
  game::CellDataList<Label> list("SuitCellUICellDatasList");
  list.Add(std::make_shared<Label>(Label{5, "five"}));
  // With one entry only index 0 is valid, so these cover just below the range, the first index
  // past it, and beyond.
  const int outside[] = {-1, 1, 2, 1000000};
  for (int i : outside) {
    SCOPED_TRACE(i);
    // Cleared on each pass so the check can only match the warning from this Get.
    sl::Log::ClearCaptured();
    EXPECT_EQ(list.Get(i), nullptr);
    EXPECT_TRUE(log.Has("SuitCellUICellDatasList has no entry " + std::to_string(i), sl::LogLevel::Warning));
  }
  ASSERT_NE(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(0)->id, 5);
}

// Before Init a get warns with the name of the module's method, and the bulk calls answer with
// empty results. After Init the warning comes from the list itself and gives its name and the
// index asked for.
TEST(LoopCellModule, GetsBeforeInitAndOutOfRangeGiveNothingWithALog) {
  shelltest::LogCapture log;
  game::LoopCellModule module;
  EXPECT_EQ(module.GetADSuitCellData(0), nullptr);
  EXPECT_TRUE(log.Has("LoopCellModule.GetADSuitCellData", sl::LogLevel::Warning));
  EXPECT_TRUE(module.GetAllMoneyCellData().empty());
  EXPECT_EQ(module.ChangeCommentCellDataCount(), 0u);

  module.Init();
  EXPECT_TRUE(module.IsInit());
  sl::Log::ClearCaptured();
  EXPECT_EQ(module.GetADSuitCellData(5), nullptr);
  // Init leaves this list empty, so even index 0 is out of range.
  EXPECT_EQ(module.GetGetMoneyCellData(0), nullptr);
  EXPECT_EQ(module.GetClickCellList(-1), nullptr);
  EXPECT_EQ(module.GetSampleReelsData(3), nullptr);
  EXPECT_TRUE(log.Has("ADSuitCellDatasList has no entry 5", sl::LogLevel::Warning));
  EXPECT_TRUE(log.Has("GetMoneyCellDatasList has no entry 0", sl::LogLevel::Warning));
  EXPECT_TRUE(log.Has("ClickCellList has no entry -1", sl::LogLevel::Warning));
  EXPECT_TRUE(log.Has("SampleReelsCellDataList has no entry 3", sl::LogLevel::Warning));
}

}  // namespace
