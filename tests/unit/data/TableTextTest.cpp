/*
 * Runs whole table texts through ParseTableText with a small row class and checks which lines
 * become rows, in which order, and how a bad line is reported. A parse gives either the complete
 * table or no table and an error with the line number. The last test goes through MakeTableInfo,
 * which offers the same parse with rows typed as the base class.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/TableText.h"

namespace {

// A two-column row; a name of "throw" makes the parse raise, as a buggy row
// class might.
struct NameRow : game::DataRowBase {
  int id = 0;
  std::string Name;
  int Id() const override { return id; }
  void SetId(int v) override { id = v; }
  bool ParseDataRow(std::string_view line, std::string& error) override {
    game::RowReader r(line);
    // A cell that cannot be read does not stop the chain; the failure comes out through Finish.
    r.Int(id, "Id").Text(Name, "Name");
    // Thrown after the cells are read but before Finish, so the parser gets no return value and
    // has to turn the exception into an error itself.
    if (Name == "throw") throw std::runtime_error("boom");
    return r.Finish(error);
  }
  static constexpr const char* kTableName = "Names";
};

// A refused table and an empty one both come back as an empty list, so callers compare with a list
// that has rows.
std::vector<std::pair<int, std::string>> Read(std::string_view text, std::string& error) {
  std::vector<std::pair<int, std::string>> out;
  auto rows = game::ParseTableText<NameRow>(text, error);
  if (!rows) return out;
  for (const auto& row : *rows) out.emplace_back(row->Id(), row->Name);
  return out;
}

TEST(TableText, LineEndsBlankAndCommentLinesYieldOnlyDataRowsInFileOrder) {
  using Rows = std::vector<std::pair<int, std::string>>;
  // The ids are deliberately unsorted, and the last row has an empty name, which is valid.
  const Rows expected = {{3, "丙"}, {1, "甲"}, {2, ""}};
  struct Case {
    const char* what;
    std::string text;
  };
  // Only a leading # makes a comment. The line starting with 备注 has text in its first cell and
  // still yields row 2.
  for (const Case& c : {
           Case{"CRLF with header", "#\t名字表\r\n#\tId\tName\r\n\t3\t丙\r\n\r\n\t1\t甲\r\n备注\t2\t\r\n"},
           Case{"LF, no final newline", "\t3\t丙\n\n\n#\tnote\n\t1\t甲\n\t2\t"},
           Case{"CR only", "#\tx\r\t3\t丙\r\r\t1\t甲\r\t2\t\r"},
           Case{"mixed", "\t3\t丙\r\n#c\n\t1\t甲\r\t2\t\n"},
       }) {
    std::string error;
    EXPECT_EQ(Read(c.text, error), expected) << c.what << ": " << error;
  }
}

TEST(TableText, AnyBadLineFailsTheWholeTableNamingTheLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string errorPart;
  };
  for (const Case& c : {
           // Lines are counted over the whole text, comments and blank lines included.
           Case{"short line", "#\thead\r\n\t1\t甲\r\n\r\n\t2\r\n\t3\t丙\r\n", "line 4: column Name"},
           Case{"duplicate id", "\t1\t甲\n\t2\t乙\n\t1\t又是甲\n", "line 3: duplicate id 1"},
           Case{"bad id", "\t1\t甲\n\tx\t乙\n", "line 2: column Id"},
           Case{"parse throws", "\t1\t甲\n\t2\tthrow\n", "line 2: error while parsing: boom"},
           // A line of blanks is not an empty line: it is a row without an id.
           Case{"blank line with a space", "\t1\t甲\n \n", "line 2: column Id"},
       }) {
    std::string error;
    auto rows = game::ParseTableText<NameRow>(c.text, error);
    EXPECT_FALSE(rows.has_value()) << c.what;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
  }
}

TEST(TableText, EmptyTextIsAnEmptyTable) {
  // The old text must be gone afterwards: success clears the error.
  std::string error = "stale";
  auto rows = game::ParseTableText<NameRow>("#\tonly a header\r\n\r\n", error);
  ASSERT_TRUE(rows.has_value());
  EXPECT_TRUE(rows->empty());
  EXPECT_TRUE(error.empty());
}

TEST(TableText, TableInfoReadsRowsAsTheBaseClass) {
  auto info = game::MakeTableInfo<NameRow>();
  EXPECT_EQ(info.Name, "Names");
  std::string error;
  auto rows = info.Parse("\t5\t戊\n\t6\t己\n", error);
  ASSERT_TRUE(rows.has_value()) << error;
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[1]->Id(), 6);
  // The cast holds because this info was made for NameRow, so its parse creates NameRow objects
  // behind the base pointers.
  EXPECT_EQ(static_cast<const NameRow&>(*(*rows)[0]).Name, "戊");
  EXPECT_FALSE(info.Parse("\t5\t戊\n\t5\t己\n", error).has_value());
  EXPECT_NE(error.find("duplicate id 5"), std::string::npos) << error;
}

}  // namespace
