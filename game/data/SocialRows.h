#pragma once
// Rows of the fans' feed (posts and their scripted replies) and of the works
// and roles shown on the portfolio timeline. Ids run from 1 without gaps.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// One fan post about a schedule, due at a section or at an ending.
class BigEventsPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "BigEvents";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int nameid = 0;    // schedule id
  int subid = 0;     // section that makes it a section post
  int endingid = 0;  // point that makes it an ending post
  int type = 0;
  std::string message;
  int Massage = 0;   // comment count shown
  int Thumbsup = 0;  // like count shown
  std::string BigeventsPlus;
  int Activitedown = 0;
  int Activiteup = 0;

  std::vector<int> BigeventsPlusList;  // reply ids

 private:
  int id_ = 0;
};

// One scripted reply under a fan post.
class BigEventsPlusPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "BigEventsPlus";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string name;
  std::string massage;
  int Thumbsup = 0;

 private:
  int id_ = 0;
};

// The work and the role of a schedule.
class ScheduleRolePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ScheduleRole";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int TongGaoid = 0;
  std::string TongGaoName;
  std::string Role;

 private:
  int id_ = 0;
};

}  // namespace game
