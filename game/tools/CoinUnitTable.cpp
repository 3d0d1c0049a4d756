/*
 * Turns money texts into amounts and back, using a table that ties each unit to a decimal
 * exponent. Parse reads a number with an optional unit after '|'. Format and FormatGift both rely
 * on Place to pick a unit and restate the mantissa for it, and differ only in when they write the
 * separator. FormatCount stands apart: it steps through rows by Id, not by exponent.
 */
#include "game/tools/CoinUnitTable.h"

#include <climits>
#include <cmath>

#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace game {
namespace {

// How far below an exponent a text may still write it: the mantissa then
// holds at most 306 digits, which a double still carries.
constexpr int64_t kMaxShiftDown = 300;

}  // namespace

// An empty unit marks the exponent meant by a text without a unit. If several rows have one, the
// last wins.
CoinUnitTable::CoinUnitTable(std::vector<CoinUnit> units) : units_(std::move(units)) {
  for (const CoinUnit& u : units_) {
    if (u.Unit.empty()) bareExponent_ = u.Exponent;
  }
}

const std::string* CoinUnitTable::UnitOfExponent(int64_t exponent) const {
  for (const CoinUnit& u : units_) {
    if (u.Exponent == exponent) return &u.Unit;
  }
  return nullptr;
}

const std::string* CoinUnitTable::UnitOfId(int id) const {
  for (const CoinUnit& u : units_) {
    if (u.Id == id) return &u.Unit;
  }
  return nullptr;
}

// The last row wins when a unit is repeated, while UnitOfExponent returns the first row for a
// repeated exponent. Empty text never searches the rows; it means the bare exponent.
std::optional<int64_t> CoinUnitTable::ExponentOfUnit(std::string_view unit) const {
  if (unit.empty()) return bareExponent_;
  std::optional<int64_t> found;
  for (const CoinUnit& u : units_) {
    if (u.Unit == unit) found = u.Exponent;
  }
  return found;
}

// If a row gives K exponent 3, "1.5|K" becomes mantissa 1.5 at exponent 3, and a plain "12" is
// read at the bare exponent. Every failure is logged and returns nothing, so callers must check
// before using the result.
std::optional<CoinAmount> CoinUnitTable::Parse(std::string_view money) const {
  if (money.empty()) {
    sl::Log::Error("Money text is empty; nothing is changed");
    return std::nullopt;
  }
  const auto parts = TextCodec::Split(money, '|');
  if (parts.size() > 2) {
    sl::Log::Error("Money text '" + std::string(money) + "' has more than one '|'; nothing is changed");
    return std::nullopt;
  }
  const auto mantissa = sl::ParseDouble(parts[0]);
  if (!mantissa) {
    sl::Log::Error("Money text '" + std::string(money) + "' does not start with a number; nothing is changed");
    return std::nullopt;
  }
  const std::string_view unit = parts.size() == 2 ? parts[1] : std::string_view();
  const auto exponent = ExponentOfUnit(unit);
  if (!exponent) {
    sl::Log::Error("Money text '" + std::string(money) + "' has the unknown unit '" + std::string(unit) +
                   "'; nothing is changed");
    return std::nullopt;
  }
  return CoinAmount::FromWide(WideCoin::Make(*mantissa, *exponent));
}

CoinUnitTable::Placement CoinUnitTable::Place(const WideCoin& value) const {
  if (value.IsZero()) {
    const std::string* unit = UnitOfExponent(0);
    return Placement{0.0, unit ? unit : UnitOfExponent(bareExponent_)};
  }
  const int64_t e = value.Exponent();
  if (const std::string* unit = UnitOfExponent(e)) return Placement{value.Mantissa(), unit};
  if (e == bareExponent_) return Placement{value.Mantissa(), nullptr};

  // The exponents a text can carry: each row's, and the bare one.
  std::optional<int64_t> below;
  std::optional<int64_t> above;
  auto consider = [&](int64_t r) {
    if (r < e && e - r <= kMaxShiftDown && (!below || r > *below)) below = r;
    if (r > e && (!above || r < *above)) above = r;
  };
  for (const CoinUnit& u : units_) consider(u.Exponent);
  // The bare exponent need not have a row, so it is offered separately; if it is chosen without
  // one, the unit lookup below gives null.
  consider(bareExponent_);
  std::optional<int64_t> chosen = below ? below : above;
  if (!chosen) {
    // Only a unit far below remains: the amount is beyond anything a text can say.
    sl::Log::Error("Money amount at exponent " + std::to_string(e) + " is beyond the unit table; written without unit");
    return Placement{value.Mantissa(), nullptr};
  }
  const std::string* unit = UnitOfExponent(*chosen);
  return Placement{value.MantissaAt(*chosen), unit};
}

std::string CoinUnitTable::Format(const CoinAmount& amount, bool addLine) const {
  const Placement p = Place(amount.ToWide());
  std::string out = sl::DoubleToPlain(sl::RoundHalfEven(p.Mantissa, 2));
  if (p.Unit) {
    if (addLine) out.push_back('|');
    out += *p.Unit;
  }
  return out;
}

// With addLine the '|' is written even when there is no unit, whereas Format leaves it out in that
// case.
std::string CoinUnitTable::FormatGift(const CoinAmount& amount, bool addLine) const {
  const Placement p = Place(amount.ToWide());
  std::string out = sl::DoubleToPlain(sl::RoundHalfEven(p.Mantissa, 2));
  if (addLine) out.push_back('|');
  if (p.Unit) out += *p.Unit;
  return out;
}

std::string CoinUnitTable::FormatCount(float data, int level) const {
  if (!std::isfinite(data)) {
    sl::Log::Error("A count to shorten is not a finite number; shown as 0");
    return "0";
  }
  // A finite float is below 10^39, so this takes at most 13 steps.
  while (data >= 1000.0f && level < INT_MAX) {
    data /= 1000.0f;
    ++level;
  }
  if (const std::string* unit = UnitOfId(level)) return sl::FormatFixed(data, 2) + *unit;
  return sl::FormatGeneral(data, 7);
}

}  // namespace game
