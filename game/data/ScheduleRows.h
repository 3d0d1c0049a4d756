#pragma once
// Rows of the schedule tables: schedules, their sections and points, the
// board's draw weights, the pity list, emergencies, NPC schedules and NPC
// favour, and the emoji of schedule points.
//
// Every list and map cell is parsed when the row is read, so a malformed cell
// fails its table at load instead of surfacing in the middle of a gig.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// One schedule (通告). Everything else names it by `PlotId`.
class ScheduleConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ScheduleConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int PlotId = 0;
  int Type = 0;  // an IdType kind, 6001 .. 6006
  int PSConsume = 0;
  std::string Name;
  std::string Brief;
  std::string Sections;
  std::string Condition;
  std::string Award;
  int StartSecId = 0;
  std::string GoodEndnums;

  std::vector<int> SectionList;
  // Minimums of a work schedule; the losses of a failed emergency.
  std::map<IdType, int> ConditonDic;
  // The same entries in the cell's order, for the texts that list them.
  std::vector<std::pair<IdType, int>> ConditonList;
  std::map<IdType, int> AwardDic;
  std::vector<int> GoodEndingList;

 private:
  int id_ = 0;
};

// One section of a schedule.
class ScheduleChapConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ScheduleChapConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int SecId = 0;
  int StartPoint = 0;
  std::string Name;
  std::string Brief;
  std::string Points;
  std::string GoodEndings;
  std::string NextSec;
  std::string endsID;
  std::string endsTip;
  std::string Award;
  std::string Condition;
  int PointFloor = 0;

  std::vector<int> PointsList;
  std::vector<int> GoodEndingList;
  std::vector<int> NextSecList;  // zeros dropped; empty for the last section
  std::vector<int> endsIDList;
  std::vector<std::string> endsTipList;
  std::map<IdType, int> AwardDic;
  std::map<IdType, int> ConditionList;

 private:
  int id_ = 0;
};

// One point of a schedule section.
class SchedulePointConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "SchedulePointConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int PointId = 0;
  std::string IsGoodEnd;  // "1" good ending, "0" rollback ending
  int BackGround = 0;
  int MusicID = 0;
  std::string NPCTalk;
  std::string NPCName;
  int nextSec = 0;
  std::string NextPoint;
  std::string PrePoint;
  std::string Option;
  std::string AddItem;
  std::string ItemFormula;
  std::string HasItemOpreatar;
  std::string jumpNextPoint;
  std::string Award;
  std::string endOption;
  int EndGrade = 0;
  int RollBackToPointId = 0;
  int CuteIcon = 0;
  std::string HasItem;

  std::vector<std::string> Talks;
  std::vector<int> NpcNames;  // speaker NPC type per line; 8 is the player
  std::vector<int> nextPointList;
  std::vector<int> PrePointList;
  std::map<int, std::string> OptionDic;
  std::vector<int> AddItemList;
  std::vector<std::string> ItemFormulaList;
  std::map<int, std::string> CheckItemIdFormulaDic;
  std::map<IdType, int> AwardList;
  std::map<int, int> CheckItemIdDic;

 private:
  int id_ = 0;
};

// A schedule the board may draw, with its band and weight formula.
class ScheduleRandomWeightPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ScheduleRandomWeight";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int LvLimit = 0;
  int ScheduleId = 0;
  int ScheduleIdType = 0;
  std::string ScheduleName;
  std::string RandomWeight;  // "{0}" is the number of work candidates

 private:
  int id_ = 0;
};

// A schedule that the pity rule may force into the pool.
class BaoDiPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "BaoDi";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string dengjiduan;
  int tonggaoid = 0;
  int tonggaoleixing = 0;
  std::string tonggaoname;
  std::string tonggaodengji;

 private:
  int id_ = 0;
};

// A timed emergency schedule.
class EmergencyPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Emergency";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int tufashijianid = 0;
  std::string tufashijianname;
  int Time = 0;  // seconds to respond

 private:
  int id_ = 0;
};

// The favour an NPC starts with.
class NPCHaoGanDuPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "NPCHaoGanDu";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int NPCid = 0;
  std::string NPCname;
  int HaoGanDu = 0;

 private:
  int id_ = 0;
};

// The emoji a schedule point shows.
class CuteExpressionIconPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "CuteExpressionIcon";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int IconID = 0;
  std::string IconPath;
  std::string IconName;

 private:
  int id_ = 0;
};

// An NPC's ordinary schedules and favour events.
class NPCScheduleConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "NPCScheduleConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int NPCid = 0;
  int Requirement = 0;  // popularity level from which the NPC is offered
  std::string CommonId;
  std::string Favors;
  std::string SpecialId;

  std::vector<int> CommonIdList;
  std::vector<int> FavorsList;
  std::vector<int> SpecialIdList;  // paired by position with FavorsList

 private:
  int id_ = 0;
};

// An NPC's attributes at one popularity rank level.
class NPCTypeConfigPlusPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "NPCTypeConfigPlus";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int NPCid = 0;
  int level = 0;
  std::string property;

  std::map<IdType, int> PropertyDic;

 private:
  int id_ = 0;
};

}  // namespace game
