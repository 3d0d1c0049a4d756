#pragma once
// Rows read by the tools component: money units, NPCs, fragment bands,
// attribute texts, gift packs, invented viewer names, tuning constants and the
// shown-fans formula.
#include <map>
#include <string>
#include <string_view>

#include "game/data/DataRowBase.h"

namespace game {

// One money unit: the text written after a number and the decimal exponent
// it stands for.
class NumberConversionPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "NumberConversion";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string characterstring;  // may be empty
  int StfCountingMethod = 0;

 private:
  int id_ = 0;
};

// One NPC; NPC type t has NPCID t + 1.
class NpcTypeConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "NpcTypeConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int NPCID = 0;
  std::string NpaName;
  std::string NpcIcon;
  std::string NpcDrawImage;  // empty when the NPC has no full drawing
  std::string NPCName;

 private:
  int id_ = 0;
};

// A band of star-exchange counts and the fragment type it grants.
class PiecePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Piece";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int LimitDown = 0;
  int LimitUp = 0;  // inclusive
  int type = 0;
  std::string name;

 private:
  int id_ = 0;
};

// The shown name of one attribute and the tip shown when it is too low.
class AttributePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Attribute";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int ID = 0;  // the IdType number
  std::string Option;
  std::string PointOut;

 private:
  int id_ = 0;
};

// A gift pack (redeem-code reward).
class LiBaoRewardPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "LiBaoReward";

  // IdType -> (integer key -> text), ordered by IdType and key.
  using RewardMap = std::map<IdType, std::map<int, std::string>>;

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  // Entries "IdType,key,text" joined by "|"; the text may be empty but its
  // "," is always there. A later entry of the same IdType and key replaces
  // the text. Throws CellParseError on a malformed entry.
  static RewardMap ParseReward(std::string_view text);

  std::string Name;
  std::string Reward;
  std::string Describe;

  const RewardMap& RewardList() const { return rewardList; }

 private:
  int id_ = 0;
  RewardMap rewardList;
};

// The first part of an invented viewer name.
class FakeUserFirstNamePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "FakeUserFirstName";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string FakeUserFirstName;

 private:
  int id_ = 0;
};

// The second part of an invented viewer name.
class FakeUserLastNamePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "FakeUserLastName";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string FakeUserLastName;

 private:
  int id_ = 0;
};

// A named tuning constant, read by id.
class TipsPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Tips";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string name;
  int number = 0;
  std::string formal;  // a formula or a text constant

 private:
  int id_ = 0;
};

// A public-praise bracket of the shown fans number, or (the last four rows)
// an attribute weight.
class FansFormulaPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "FansFormula";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string Name;
  int Wom1 = 0;  // lowest public praise of the bracket, inclusive
  int wom2 = 0;  // highest, inclusive
  float Magnification = 0;

 private:
  int id_ = 0;
};

}  // namespace game
