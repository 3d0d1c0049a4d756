#pragma once
// Rows of the wardrobe: suit levels and suits, single clothes and outfit
// sets.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// One level of a suit. The rows of a suit stand in ascending level order.
class SuitPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Suit";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  // The income bonus of a level: "0" for none (an empty list), otherwise an
  // upgrade item's level attribute and its total bonus in hundredths joined
  // by "|".
  static std::vector<int> ParseIncomeBonus(std::string_view text);

  int Type = 0;  // suit type, 1 .. 6
  int Level = 0;
  int Nextid = 0;
  std::string Describe;
  std::string Data;
  std::string Icon;      // "0" when the level unlocks nothing to show
  std::string IconMini;  // "0" for none
  int Piece = 0;         // fragments this level costs
  int PieceType = 0;     // fragment type spent

  std::vector<int> DataList;

 private:
  int id_ = 0;
};

// One suit.
class SuitPlusPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "SuitPlus";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int Type = 0;
  std::string Name;
  std::string Icon;
  std::string SuiPianIcon;
  int JiaChengType = 0;

 private:
  int id_ = 0;
};

// One piece of clothing (or a background, a light effect, a set piece).
class ChangeClothesPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ChangeClothes";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  // An unlock condition: integers joined by "|", the first the kind. A kind
  // the game knows must carry all the integers it reads: 0 free; 1024 ..
  // 1029 item level (kind, level); 9001 story (kind, plot, section); 1045
  // suit (kind, suit, level); 1057 video views (kind, count); 2001 and 2002
  // NPC favour (kind, NPC, 2002, level).
  static std::vector<int> ParseConditionCell(std::string_view text);

  std::string Type;  // a ChangeSkin part name: "Hair", "Clothes", ...
  std::string Name;  // skin name, or the asset path of a background or light
  std::string task;
  int Sort = 0;
  int CodeActivation = 0;  // 1: unlocked only by a reward
  std::string LockIcon;
  std::string icon;
  std::string describe;
  int Reddot = 0;

  std::vector<int> TaskList;

 private:
  int id_ = 0;
};

// One outfit set made of clothes rows.
class ChangeClothesPlusPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ChangeClothesPlus";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string Name;
  std::string NameId;  // ChangeClothes ids joined by "|"
  int sort = 0;
  std::string UnlockingConditions;  // "0" available from the start
  int Reddot = 0;
  std::string icon;
  std::string lockIcon;

  std::vector<int> NameIdList;
  std::vector<int> UnlockingConditionList;

 private:
  int id_ = 0;
};

}  // namespace game
