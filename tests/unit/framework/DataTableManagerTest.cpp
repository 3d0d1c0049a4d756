/*
 * Checks how text tables are loaded through the resource manager, parsed into rows and kept by row
 * class. The fixture writes table files into a temporary content folder, asks for a load, and
 * steps the runtime once so that the read, the callback and the event all happen. Success and
 * failure events are copied into two lists that the tests inspect afterwards. Other tests parse
 * text directly without a step, or destroy the manager while its load is still queued. A recurring
 * rule is that a table is taken whole or not at all: one bad line rejects the load and leaves an
 * earlier table in place.
 */
#include <gtest/gtest.h>

#include <any>
#include <charconv>
#include <string>
#include <vector>

#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

// A row with the tables' usual shape: note, id, name, amount.
class ItemRow : public sl::IDataRow {
 public:
  int Id() const override { return id_; }
  // Splits at every tab and keeps empty fields, so the id is the second field even when the note
  // is missing. For "\t2\tticket\t3" the fields are "", "2", "ticket" and "3". A false return may
  // leave the id already set, so a rejected row must not be used.
  bool ParseDataRow(std::string_view line, std::string& error) override {
    std::vector<std::string_view> f;
    size_t start = 0;
    while (true) {
      size_t tab = line.find('\t', start);
      // The last field has no tab after it and runs to the end of the line; the others stop just
      // before their tab.
      f.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    if (f.size() < 4) {
      error = "expected 4 fields, found " + std::to_string(f.size());
      return false;
    }
    if (!ToInt(f[1], id_) || !ToInt(f[3], amount)) {
      error = "bad number";
      return false;
    }
    // Gives the tests a row that throws, to show that an exception is reported like a parse error,
    // with its line number.
    if (f[2] == "boom") throw std::runtime_error("row exploded");
    name = std::string(f[2]);
    return true;
  }
  std::string name;
  int amount = 0;

 private:
  // The number must fill the whole field: "3x" parses as 3 but stops before the x and is refused,
  // and an empty field fails too.
  static bool ToInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
  int id_ = 0;
};

// Parses just as ItemRow does, but is a type of its own and so gets a separate table.
struct OtherRow : ItemRow {};

// Mixes the line endings "\r\n", "\n" and a lone "\r", has blank lines and a comment between rows,
// and ends without a line break. The lone "\r" after -1 must end the line; otherwise the amount
// field would read "-1\r#" and fail as a number. The first "#" also has bytes in front of it, and
// that line must still count as a comment.
const char* kGoodTable =
    "\xEF\xBB\xBF#\tItem table\r\n"
    "#\tId\tName\tAmount\r\n"
    "#\tint\tstring\tint\r\n"
    "\r\n"
    "note\t5\t\xE9\x87\x91\xE5\xB8\x81\t100\r\n"
    "\t2\tticket\t3\n"
    "\n"
    "\t9\tstar\t-1\r"
    "#\ttrailing comment\n"
    "\t7\tlast\t0";

constexpr const char* kAsset = "Assets/GameResources/DataTables/Item.txt";

class DataTableManagerTest : public ::testing::Test {
 protected:
  DataTableManagerTest() {
    sl::ResourceOptions o;
    o.contentRoot = dir.File("content");
    o.mode = sl::ResourceMode::Editor;
    events = &mr.rt().Emplace<sl::EventPool>(mr.rt());
    resources = &mr.rt().Emplace<sl::ResourceManager>(mr.rt(), o);
    tables = &mr.rt().Emplace<sl::DataTableManager>(mr.rt());
    // The event is copied because the tests read it after delivery is over. The cast relies on the
    // subscription being for this event id alone.
    events->Subscribe(sl::LoadDataTableSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      successes.push_back(static_cast<const sl::LoadDataTableSuccessEventArgs&>(e));
    });
    events->Subscribe(sl::LoadDataTableFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      failures.push_back(static_cast<const sl::LoadDataTableFailureEventArgs&>(e));
    });
  }
  // Asset names are relative to the content root set in the constructor, hence the "content/"
  // prefix.
  void WriteTable(const std::string& text, const std::string& asset = kAsset) { dir.Write("content/" + asset, text); }
  static std::vector<int> Ids(const sl::DataTable<ItemRow>& t) {
    std::vector<int> ids;
    for (const ItemRow* r : t) ids.push_back(r->Id());
    return ids;
  }

  // Declared before the runtime, so the folder outlives the managers that read from it.
  fwtest::TempDir dir;
  fwtest::ManualRuntime mr{0.1};
  sl::EventPool* events = nullptr;
  sl::ResourceManager* resources = nullptr;
  sl::DataTableManager* tables = nullptr;
  std::vector<sl::LoadDataTableSuccessEventArgs> successes;
  std::vector<sl::LoadDataTableFailureEventArgs> failures;
};

TEST_F(DataTableManagerTest, LoadSkipsCommentsAndBlankLinesAndKeepsFileOrder) {
  WriteTable(kGoodTable);
  std::string callbackTable;
  sl::LoadDataTableCallbacks cb;
  cb.Success = [&](const std::string& table, const std::string&, double, const std::any&) { callbackTable = table; };
  tables->LoadDataTable<ItemRow>("Item", kAsset, std::string("preload"), 100, cb);
  // The load is only queued here; the table appears during the next step.
  EXPECT_FALSE(tables->HasDataTable<ItemRow>());
  mr.Step();

  const auto* t = tables->GetDataTable<ItemRow>();
  ASSERT_NE(t, nullptr);
  // Rows are iterated in the order of the file, not sorted by id.
  EXPECT_EQ(Ids(*t), (std::vector<int>{5, 2, 9, 7}));
  EXPECT_EQ(t->Count(), 4);
  EXPECT_EQ(t->GetDataRow(5)->name, "\xE9\x87\x91\xE5\xB8\x81");
  EXPECT_EQ(t->GetDataRow(9)->amount, -1);
  EXPECT_EQ(t->GetDataRow(7)->name, "last");
  // An unknown id gives a null row, not an error, so callers must check before they use the
  // result.
  EXPECT_EQ(t->GetDataRow(4), nullptr);
  EXPECT_FALSE(t->HasDataRow(4));
  // The smallest and largest go by id, not position: the file starts with 5 and ends with 7, yet
  // the answers are 2 and 9.
  EXPECT_EQ(t->MinIdDataRow()->Id(), 2);
  EXPECT_EQ(t->MaxIdDataRow()->Id(), 9);
  EXPECT_EQ(t->GetAllDataRows().front()->Id(), 5);
  EXPECT_EQ(t->Name(), "Item");
  EXPECT_EQ(t->AssetName(), kAsset);

  EXPECT_EQ(callbackTable, "Item");
  ASSERT_EQ(successes.size(), 1u);  // the event arrives in the same step, after the callback
  EXPECT_EQ(successes[0].DataTableName, "Item");
  EXPECT_EQ(successes[0].DataTableAssetName, kAsset);
  EXPECT_EQ(std::any_cast<std::string>(successes[0].UserData), "preload");
  // The request was made before the step and finished in it, so it lasted one step of 0.1.
  EXPECT_NEAR(successes[0].Duration, 0.1, 1e-9);
  EXPECT_TRUE(failures.empty());
  EXPECT_FALSE(resources->IsCached(kAsset));  // the text is not kept once parsed
}

struct BadCase {
  const char* label;
  std::string text;
  std::vector<std::string> fragments;
};

TEST_F(DataTableManagerTest, ABadLineOrADuplicateIdFailsTheWholeTableNamingTheLine) {
  fwtest::LogCapture log;
  const std::vector<BadCase> cases = {
      {"bad number", "#\tId\n\t1\ta\t1\n\t2\tb\tlots\n", {kAsset, "line 3", "bad number"}},
      {"too few fields", "\t1\ta\t1\r\n#\tnote\r\n\r\n\t2\tb\r\n", {"line 4", "expected 4 fields"}},
      {"duplicate id", "\t3\ta\t1\n#\n\t4\tb\t1\n\t3\tc\t1\n", {"line 4", "duplicate id 3", "first on line 1"}},
      {"throwing row", "\t1\tboom\t1\n", {"line 1", "row exploded"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The fixture's list collects across loads, so it is emptied for the check of exactly one
    // failure per case.
    failures.clear();
    WriteTable(c.text);
    std::string callbackError;
    sl::LoadDataTableCallbacks cb;
    cb.Failure = [&](const std::string&, const std::string&, const std::string& e, const std::any&) {
      callbackError = e;
    };
    tables->LoadDataTable<ItemRow>("Item", kAsset, std::string(c.label), 100, cb);
    mr.Step();
    // Holds even where good rows came before the bad line: no partial table is kept.
    EXPECT_FALSE(tables->HasDataTable<ItemRow>());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].DataTableName, "Item");
    EXPECT_EQ(failures[0].DataTableAssetName, kAsset);
    EXPECT_EQ(std::any_cast<std::string>(failures[0].UserData), c.label);
    // The callback and the event must carry the same message, so the fragments need checking in
    // only one of them.
    EXPECT_EQ(failures[0].ErrorMessage, callbackError);
    for (const auto& f : c.fragments) EXPECT_NE(callbackError.find(f), std::string::npos) << callbackError;
  }
  EXPECT_TRUE(successes.empty());
}

TEST_F(DataTableManagerTest, AnAssetThatCannotBeReadFailsWithItsStatus) {
  fwtest::LogCapture log;
  tables->LoadDataTable<ItemRow>("Item", "Assets/GameResources/DataTables/Missing.txt");
  // This path climbs out of the content root and is refused for that, with a different message
  // from a file that does not exist.
  tables->LoadDataTable<OtherRow>("Other", "../outside.txt");
  mr.Step();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].ErrorMessage.find("NotExist"), std::string::npos);
  EXPECT_NE(failures[0].ErrorMessage.find("Missing.txt"), std::string::npos);
  EXPECT_NE(failures[1].ErrorMessage.find("not a safe path"), std::string::npos);
  EXPECT_EQ(tables->Count(), 0u);
}

TEST_F(DataTableManagerTest, AFailedReloadKeepsTheEarlierTableAndAGoodOneReplacesIt) {
  fwtest::LogCapture log;
  WriteTable("\t1\ta\t1\n");
  tables->LoadDataTable<ItemRow>("Item", kAsset);
  mr.Step();
  // Id 1 appears twice, so this reload fails and the one-row table from the first load has to
  // survive.
  WriteTable("\t1\ta\t1\n\t1\tb\t2\n");
  tables->LoadDataTable<ItemRow>("Item", kAsset);
  mr.Step();
  ASSERT_EQ(failures.size(), 1u);
  ASSERT_NE(tables->GetDataTable<ItemRow>(), nullptr);
  EXPECT_EQ(tables->GetDataTable<ItemRow>()->Count(), 1);
  WriteTable("\t1\ta\t1\n\t2\tb\t2\n");
  tables->LoadDataTable<ItemRow>("Item", kAsset);
  mr.Step();
  EXPECT_EQ(tables->GetDataTable<ItemRow>()->Count(), 2);
  EXPECT_TRUE(tables->DestroyDataTable<ItemRow>());
  EXPECT_FALSE(tables->HasDataTable<ItemRow>());
  // The second destroy finds nothing and reports false.
  EXPECT_FALSE(tables->DestroyDataTable<ItemRow>());
}

TEST_F(DataTableManagerTest, TablesAreKeptPerRowClass) {
  WriteTable("\t1\ta\t1\n");
  WriteTable("\t8\tx\t1\n\t9\ty\t1\n", "Assets/Other.txt");
  tables->LoadDataTable<ItemRow>("Item", kAsset);
  // OtherRow derives from ItemRow, but the lookup goes by the exact class, so neither table
  // replaces the other.
  tables->LoadDataTable<OtherRow>("Other", "Assets/Other.txt");
  mr.Step();
  EXPECT_EQ(tables->Count(), 2u);
  EXPECT_EQ(tables->GetDataTable<ItemRow>()->Count(), 1);
  EXPECT_EQ(tables->GetDataTable<OtherRow>()->Count(), 2);
  EXPECT_EQ(tables->GetDataTable<OtherRow>()->Name(), "Other");
}

TEST_F(DataTableManagerTest, CreateFromTextIsSynchronousAndAllOrNothing) {
  fwtest::LogCapture log;
  const auto* t = tables->CreateDataTableFromText<ItemRow>("Item", kGoodTable);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Ids(*t), (std::vector<int>{5, 2, 9, 7}));
  // The returned pointer is the table the manager stores, not a separate copy.
  EXPECT_EQ(tables->GetDataTable<ItemRow>(), t);

  std::string error;
  EXPECT_EQ(tables->CreateDataTableFromText<OtherRow>("Other", "\t1\ta\t1\n\tx\tb\t1\n", &error), nullptr);
  EXPECT_NE(error.find("line 2"), std::string::npos);
  EXPECT_FALSE(tables->HasDataTable<OtherRow>());

  // Text without rows is valid and gives an empty table; only its smallest and largest rows are
  // null.
  const auto* empty = tables->CreateDataTableFromText<OtherRow>("Other", "#\tonly comments\n\n");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(empty->MinIdDataRow(), nullptr);
  EXPECT_EQ(empty->MaxIdDataRow(), nullptr);
}

TEST(DataTableManagerLifetime, ALoadStillQueuedWhenTheManagerGoesIsDropped) {
  fwtest::TempDir dir;
  dir.Write("content/Assets/t.txt", "\t1\ta\t1\n");
  fwtest::ManualRuntime mr;
  sl::ResourceOptions o;
  o.contentRoot = dir.File("content");
  o.mode = sl::ResourceMode::Editor;
  auto& resources = mr.rt().Emplace<sl::ResourceManager>(mr.rt(), o);
  bool called = false;
  {
    sl::DataTableManager tables(mr.rt());
    sl::LoadDataTableCallbacks cb;
    cb.Success = [&](const std::string&, const std::string&, double, const std::any&) { called = true; };
    tables.LoadDataTable<ItemRow>("T", "Assets/t.txt", {}, 0, cb);
  }
  // The queued request belongs to the resource manager and outlives the table manager. The step
  // still completes it, but must neither reach the destroyed manager nor run the callback.
  EXPECT_EQ(resources.PendingCount(), 1u);
  mr.Step();
  EXPECT_FALSE(called);
  EXPECT_EQ(resources.PendingCount(), 0u);
}

}  // namespace
