#pragma once
// Rows of the tutorial steps and of the guide task chain with its awards.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// One tutorial step; the id is also the target id of the element it points at.
class GuidePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Guide";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string Desc;       // empty hides the bubble
  std::string Condition;  // "0", or "IdType|minimum"
  int NextId = 0;
  int MaskType = 0;       // 1 rect, 2 circle, 3 circle + click area, 4 full, 5 rect + click area
  int Type = 0;           // 3 a click outside goes on, 4 it closes when the condition holds
  std::string position;   // "x,y" of the bubble
  std::string Size;       // "w,h" of the bubble

  // `Condition` as numbers: [0] for none, else [IdType, minimum].
  std::vector<int> ConditionList;
  std::vector<float> PositionList;  // two numbers
  std::vector<float> SizeList;      // two numbers

  // True when the step names an attribute and a minimum.
  bool HasCondition() const { return ConditionList.size() == 2; }

 private:
  int id_ = 0;
};

// One task of the guide task chain.
class TaskPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Task";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string TaskName;
  std::string TaskDescribe;
  int Type = 0;   // 1: progress is measured when the task becomes current
  int Stype = 0;  // a GameTaskType
  int Aid = 0;    // progress needed
  int Conditions = 0;
  int AncillaryConditions = 0;
  int RewardID = 0;         // AwardConfig row paid at the claim
  double RewardTime = 0;    // multiplier of the award amounts; 0 pays them unscaled
  int NextID = 0;           // 0 ends the chain

 private:
  int id_ = 0;
};

// The award of a task: attribute amounts, coins as seconds of income, NPC favour.
class AwardConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "AwardConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int AwardID = 0;
  std::string AwardListStr;

  std::map<IdType, int> AwardList;

 private:
  int id_ = 0;
};

}  // namespace game
