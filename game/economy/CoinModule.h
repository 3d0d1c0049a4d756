#pragma once
// The coin module: the idle income. The purse grows every second by the
// income per second, which is the sum of what the six upgrade items yield at
// their levels (row level + 1 of the ClothesLevel table), each raised by the
// suit bonus of that item. Rewards anywhere in the game are counted in
// seconds of income and paid through AddCoin.
//
// All money goes through the tools component (exact arithmetic, the purse's
// carried remainder, the refusal rules); this module only decides how much.
// The income is stored in SecondCoin1/SecondCoin2 and recomputed only by
// CoinAddChange, so between recomputations the ticker and every reward use
// the stored value.
//
// Levels beyond the table: an item whose row level + 1 is missing yields the
// income of the table's last row (logged once per item), so a record from a
// longer table never drops the income to nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "game/data/EconomyRows.h"
#include "game/data/ToolsRows.h"
#include "game/economy/UpClothesType.h"
#include "game/shell/BaseModule.h"
#include "game/tools/CoinAmount.h"
#include "platform/framework/DataTable.h"

namespace sl {
class DataTableManager;
}

namespace game {

class PlayerProfile;
class SuitProfile;
class ToolsComponent;

class CoinModule : public BaseModule {
 public:
  // Binds the player and suit records and the level and unit tables of
  // MainGame. Also captures the exit time the offline income is paid from
  // (the data store overwrites it every few seconds while playing) and
  // connects the tools component's reward texts to GetCoinString.
  void Init();
  // The same with explicit sources (tests, tools). `tools` may be null: then
  // MainGame's is used at each call.
  void Init(const sl::DataTableManager& tables, PlayerProfile* profile, SuitProfile* suit,
            ToolsComponent* tools = nullptr);
  void Release() override;

  // Opens the offline income panel when the tutorial is past step 11, pays
  // one second at once and starts the one-second ticker. A second call
  // restarts the ticker instead of running two.
  void CoinRun();
  // One tick: the income per second into the purse.
  void ChangeCoin();
  // Recomputes and stores the income per second, then tells the main form
  // (refresh commands 2 and 1).
  void CoinAddChange();
  // A copy of the stored income per second.
  CoinAmount GetCoinAddCount() const;
  // Earns `seconds` of income; nothing for 0 or fewer seconds (logged when negative).
  void AddCoin(int seconds);
  // The income of `seconds` as a money text ("7.2|K"); fewer than 0 count as 0.
  std::string GetAddCoinStr(int seconds) const;
  // The income of `seconds` as a display text ("7.2K"); fewer than 0 count as 0.
  std::string GetCoinString(int seconds) const;
  // Ends the ticker.
  void CoinStop();

  // ---- the parts of the income ----
  // The level row an item at `level` reads (row level + 1; the last row for a
  // level beyond the table, row 1 for a negative one), or null without rows.
  const ClothesLevelPrototype* LevelRow(int level) const;
  // What one item yields per second at its current level, with its suit bonus.
  CoinAmount ItemIncome(UpClothesType type) const;
  // One item's income cell of `row`, raised by `bonus` (0.5 for +50 %).
  CoinAmount ItemIncome(const ClothesLevelPrototype& row, UpClothesType type, float bonus) const;
  // The suit bonus of an item's level attribute, as a fraction.
  float SuitBonus(IdType levelId) const;
  // The bonus of `type` in a suit record's list ("ClothesLevel,30|..."): the
  // first entry naming it, / 100; 0 without one. Entries that do not read are
  // skipped.
  static float GetSuitItemAddCoinByType(const SuitProfile* suit, IdType type);

  // The exit time of the last run as it was at main-game entry, once: the
  // offline income panel takes it on its first opening. Nothing when it was
  // not recorded or has been taken.
  std::optional<int64_t> TakeExitTimeAtEntry();

  const std::string& TaskId() const { return task; }
  const sl::DataTable<ClothesLevelPrototype>* Table() const { return Prototypes; }
  PlayerProfile* Profile() const { return PlayerProfile_; }

 private:
  ToolsComponent* Tools() const;
  void PostIncomeRefresh(const CoinAmount& income) const;
  void PostCoinRefresh() const;
  std::optional<std::string> UnitOf(float exponent) const;

  PlayerProfile* PlayerProfile_ = nullptr;
  const sl::DataTable<ClothesLevelPrototype>* Prototypes = nullptr;
  const sl::DataTable<NumberConversionPrototype>* PrototypesNumber = nullptr;
  SuitProfile* SuitProfile_ = nullptr;
  ToolsComponent* tools_ = nullptr;
  std::string task;
  std::optional<int64_t> exitTimeAtEntry_;
  mutable bool warnedBeyondTable_[kUpClothesCount] = {};
};

}  // namespace game
