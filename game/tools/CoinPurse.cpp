/*
 * Earn and Pay follow one path: read the stored floats, let Base choose between them and the
 * carried exact value, then hand the result to Commit, which writes the floats and remembers what
 * it wrote.
 */
#include "game/tools/CoinPurse.h"

#include "platform/core/Log.h"

namespace game {

void CoinPurse::SetStore(ICoinStore* store) {
  store_ = store;
  carrying_ = false;
}

CoinAmount CoinPurse::Current() const { return store_ ? store_->GetPurse().Normalized() : CoinAmount(); }

WideCoin CoinPurse::Exact() const { return store_ ? Base(store_->GetPurse()) : WideCoin(); }

WideCoin CoinPurse::Base(const CoinAmount& stored) const {
  if (carrying_ && stored.SameStoredForm(written_)) return exact_;
  return stored.ToWide();
}

// Callers have already checked that store_ is not null. The three fields change together, because
// Base trusts exact_ only while written_ matches the store.
void CoinPurse::Commit(const CoinAmount& stored, const WideCoin& next) {
  const CoinAmount out = CoinAmount::FromWide(next);
  // Nothing to save when the floats stay as they are (an amount below their
  // resolution, now carried).
  if (!out.SameStoredForm(stored)) store_->SetPurse(out);
  written_ = out;
  exact_ = next;
  carrying_ = true;
}

CoinPurse::Result CoinPurse::Earn(const CoinAmount& amount) {
  if (!store_) {
    sl::Log::Error("Coins cannot be earned: no purse is connected");
    return Result::Rejected;
  }
  const WideCoin wide = amount.ToWide();
  if (wide.IsNegative()) {
    sl::Log::Error("A negative amount of coins cannot be earned; nothing is changed");
    return Result::Rejected;
  }
  const CoinAmount stored = store_->GetPurse();
  Commit(stored, Base(stored) + wide);
  return Result::Done;
}

CoinPurse::Result CoinPurse::Pay(const CoinAmount& cost) {
  if (!store_) {
    sl::Log::Error("Coins cannot be paid: no purse is connected");
    return Result::Rejected;
  }
  const WideCoin wide = cost.ToWide();
  if (wide.IsNegative()) {
    sl::Log::Error("A negative cost cannot be paid; nothing is changed");
    return Result::Rejected;
  }
  const CoinAmount stored = store_->GetPurse();
  // Against what the player holds and sees, so a cost equal to the purse is paid.
  if (wide > stored.ToWide()) return Result::Refused;
  WideCoin next = Base(stored) - wide;
  // The floats may have been rounded up, so a cost they cover can exceed the exact value. An exact
  // 999.99999 is stored as 1000; paying 1000 leaves -0.00001, which becomes zero.
  if (next.IsNegative()) next = WideCoin();
  Commit(stored, next);
  return Result::Done;
}

}  // namespace game
