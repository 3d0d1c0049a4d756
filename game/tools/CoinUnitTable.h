#pragma once
// Money texts: the unit names of the NumberConversion table and the ways an
// amount is written and read with them.
//
//   money text    mantissa, "|", unit          "12.5|K"   (tables, rewards)
//   display text  mantissa and unit together   "12.5K"
//
// Writing rounds the mantissa to two decimals, halves to even, and takes the
// unit of the first row with the amount's exponent. An exponent that no row
// names (below one coin, a gap in the table, beyond its last unit) is written
// at the nearest exponent that can be read back instead, the largest one
// below it when there is one (5 at 10^15 with units up to 10^12 is "5000T"),
// so a written amount never silently changes its size. A number without unit
// reads at the exponent of the last row whose unit is empty, else at 0.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ToolsRows.h"
#include "game/tools/CoinAmount.h"

namespace game {

struct CoinUnit {
  int Id = 0;
  std::string Unit;  // may be empty
  int Exponent = 0;
};

class CoinUnitTable {
 public:
  CoinUnitTable() = default;
  // Units in the order the table is scanned (ids 1, 2, ...).
  explicit CoinUnitTable(std::vector<CoinUnit> units);

  // The NumberConversion rows, read by id from 1 up to the row count; the
  // first missing id ends the scan. `rows` holds pointers (raw or owning) to
  // the rows, in any order.
  template <class Rows>
  static CoinUnitTable FromRows(const Rows& rows) {
    std::map<int, const NumberConversionPrototype*> byId;
    size_t count = 0;
    for (const auto& row : rows) {
      if (!row) continue;
      byId.emplace(row->Id(), &*row);
      ++count;
    }
    std::vector<CoinUnit> units;
    for (int id = 1; static_cast<size_t>(id) <= count; ++id) {
      auto it = byId.find(id);
      if (it == byId.end()) break;
      units.push_back(CoinUnit{id, it->second->characterstring, it->second->StfCountingMethod});
    }
    return CoinUnitTable(std::move(units));
  }

  const std::vector<CoinUnit>& Units() const { return units_; }
  bool Empty() const { return units_.empty(); }

  // The unit of the first row with that exponent, or null.
  const std::string* UnitOfExponent(int64_t exponent) const;
  // The unit of the row with that id, or null.
  const std::string* UnitOfId(int id) const;
  // The exponent a unit text stands for (the last row with that text wins);
  // the empty text reads as the bare exponent; nothing for an unknown unit.
  std::optional<int64_t> ExponentOfUnit(std::string_view unit) const;
  int64_t BareExponent() const { return bareExponent_; }

  // A money text as an amount. An empty text, a mantissa that is not a finite
  // number, more than one "|" or an unknown unit log an error and give nothing.
  std::optional<CoinAmount> Parse(std::string_view money) const;

  // Two-decimal text; with addLine the money form ("|" before the unit),
  // without it the display form. An amount written at an exponent without a
  // unit row gets no "|".
  std::string Format(const CoinAmount& amount, bool addLine) const;
  // The gift form: two decimals as Format; with addLine the "|" is always
  // written, also before an empty unit.
  std::string FormatGift(const CoinAmount& amount, bool addLine) const;
  // A plain count shortened by thousands: each step of 1000 raises `level`
  // by one, and the row whose id is the final level gives the unit (two fixed
  // decimals); without such a row the count is written as a float shows it.
  std::string FormatCount(float data, int level) const;

 private:
  struct Placement {
    double Mantissa = 0.0;
    const std::string* Unit = nullptr;  // null: a bare number
  };
  Placement Place(const WideCoin& value) const;

  std::vector<CoinUnit> units_;
  int64_t bareExponent_ = 0;
};

}  // namespace game
