#pragma once
// Earning into and paying from the player's purse.
//
// The purse is stored as two floats, whose resolution is about seven digits:
// one second of income added to a purse ten million times larger would round
// away every time, and the purse would stop growing. The purse therefore
// keeps the exact value of its last write beside the stored one and goes on
// from it as long as the stored floats are still the ones it wrote; the part
// below float resolution is carried in memory instead of being dropped. A
// write by anyone else (a loaded record, another feature) is taken as it is.
//
// A payment is refused exactly when the cost exceeds the stored purse, and
// the purse never goes below zero.
#include "game/tools/CoinAmount.h"
#include "game/tools/ToolsSeams.h"

namespace game {

class CoinPurse {
 public:
  enum class Result {
    Done,      // earned or paid (possibly without a visible change)
    Refused,   // the cost exceeds the purse; nothing changed
    Rejected,  // no store, or a negative amount; logged, nothing changed
  };

  explicit CoinPurse(ICoinStore* store = nullptr) : store_(store) {}

  // Connecting another store forgets the carried remainder.
  void SetStore(ICoinStore* store);
  ICoinStore* Store() const { return store_; }

  // The stored purse in normal form (zero without a store).
  CoinAmount Current() const;
  // The purse with the remainder that the floats cannot hold.
  WideCoin Exact() const;

  Result Earn(const CoinAmount& amount);
  Result Pay(const CoinAmount& cost);

 private:
  WideCoin Base(const CoinAmount& stored) const;
  void Commit(const CoinAmount& stored, const WideCoin& next);

  ICoinStore* store_ = nullptr;
  bool carrying_ = false;
  CoinAmount written_;
  WideCoin exact_;
};

}  // namespace game
