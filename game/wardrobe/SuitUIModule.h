#pragma once
// The suit module: fragments held, lookups over the suit tables, and the
// level-up of a suit.
//
// Every `level` argument of -1 means the suit's current level. Fragment
// types are looked up as suit types where a threshold is needed (the
// shipped tables number a suit's fragments like the suit).
#include <optional>
#include <string>

#include "game/shell/BaseModule.h"
#include "game/tools/OrderedDictionary.h"

namespace game {

class SuitPrototype;
class SuitPlusPrototype;
class SuitProfile;
class PlayerProfile;

// Why a level-up did or did not happen.
enum class SuitLevelUpResult : int {
  LevelledUp = 0,
  AtMaxLevel = 1,         // nothing happens, no dialog
  NotEnoughFragments = 2, // the "碎片不足" dialog was opened
  NoRecord = 3,           // the suit record is missing; nothing changes
};

class SuitUIModule : public BaseModule {
 public:
  // The ad-reward form reads and spends fragments through this module from
  // its registration on, so both keep one count; released, the form falls
  // back to the record.
  void OnLoad() override;
  void Release() override;

  // Adds (negative: spends) fragments of one type. False and nothing changed
  // when the count would fall below 0. Lights red dot 8 when the count
  // reaches the next level's cost.
  bool AddSuitDebrisCount(int type, int count);
  // Fragments held of a type; a type never seen is entered with 0 (saved).
  int GetSuitDebrisCountByType(int type);
  // Piece / PieceType of the suit's row of level + 1; -1 when none.
  int GetSuitDebrisUpLineByType(int type, int level);
  int GetSuitPieceTypeBySuitTypeAndLevel(int type, int level);
  // The suit's first row of that level; null when absent.
  const SuitPrototype* GetSuitItemDataByType(int type, int level);
  // Describe of that row; empty when absent.
  std::string GetSuitItemMessageByType(int type, int level);
  // From list position `level` on, the first row whose Icon is not "0".
  const SuitPrototype* GetNextSuitItemDataByType(int type, int level);
  // The suit's highest level (its row count).
  int GetSuitLevelCountByType(int type) const;
  // The player's level of suit `type` (0 without a suit record).
  int CurrentLevel(int type) const;
  std::string GetSuitNameByType(int type) const;
  std::string GetSuitIconByType(int type, bool isBig) const;
  std::string GetSuitDebrisIconByType(int type) const;
  // Whether some suit can level now with the fragments held.
  bool CheckSuitCanLevelUp();
  // The bonus the suit's current level adds over its last bonus level below.
  int GetSuitItemAddCoinSubByType(int type);

  // The suit detail form's level-up button: spends the fragments, raises
  // the level, grants the bonus, tells the clothes and the main form.
  SuitLevelUpResult SuitLevelUp(int type);

  // Fragment type to count, in first-seen order; absent until first use.
  const OrderedDictionary<int, int>* Debris() const { return SuitDebrisDic_ ? &*SuitDebrisDic_ : nullptr; }

 private:
  void LoadDebris();
  void StoreDebris();
  const SuitPrototype* RowOfLevel(int type, int level) const;
  const SuitPlusPrototype* PlusRow(int type) const;
  static SuitProfile* Suits();
  static PlayerProfile* Player();

  std::optional<OrderedDictionary<int, int>> SuitDebrisDic_;
};

}  // namespace game
