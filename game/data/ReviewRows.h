#pragma once
// Rows of the audience comments on finished schedules and of the commenters'
// head icons. They are loaded with every other table.
#include <string>
#include <string_view>

#include "game/data/DataRowBase.h"

namespace game {

// Two comments written for one ending.
class ReviewMessagePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ReviewMessage";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int Nameid = 0;
  int Ending = 0;  // end point id
  std::string Message1;
  std::string Message2;

 private:
  int id_ = 0;
};

// Which comment rows an ending draws from, and how many of each kind.
class ReviewMessagePlusPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ReviewMessagePlus";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int downlim = 0;  // first ReviewMessage id of the range
  int uplim = 0;    // last ReviewMessage id of the range
  int endingid = 0;
  int message1number = 0;
  int message2number = 0;

 private:
  int id_ = 0;
};

// A commenter's head icon; "0" for none.
class headiconPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "headicon";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string path;

 private:
  int id_ = 0;
};

}  // namespace game
