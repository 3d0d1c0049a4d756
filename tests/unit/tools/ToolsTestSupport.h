#pragma once
// Shared pieces of the tools tests: the unit fixture read through the real
// table reader, and stand-ins for the purse, the form layer and the reward
// receivers.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/data/TableText.h"
#include "game/data/ToolsRows.h"
#include "game/tools/CoinUnitTable.h"
#include "game/tools/ToolsSeams.h"
#include "platform/core/Log.h"
#include "tests/support/LogCapture.h"

namespace toolstest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class TRow>
game::TableRows<TRow> ParseRows(std::string_view text) {
  std::string error;
  auto rows = game::ParseTableText<TRow>(text, error);
  EXPECT_TRUE(rows.has_value()) << error;
  return rows ? std::move(*rows) : game::TableRows<TRow>{};
}

// K 3, M 6, B 9, T 12, 千 3; row 6 is missing, so row 7 (X 21) is never read.
inline game::CoinUnitTable FixtureUnits() {
  static const auto rows = ParseRows<game::NumberConversionPrototype>(
      ReadFile(std::string(SL_SOURCE_DIR) + "/tests/fixtures/tools/NumberConversion.txt"));
  return game::CoinUnitTable::FromRows(rows);
}

// Units k = 1..100 for 10^(3k), as wide as the shipped table.
inline game::CoinUnitTable WideUnits() {
  std::vector<game::CoinUnit> units;
  for (int k = 1; k <= 100; ++k) units.push_back(game::CoinUnit{k, "u" + std::to_string(k), 3 * k});
  return game::CoinUnitTable(std::move(units));
}

struct FakeStore : game::ICoinStore {
  game::CoinAmount purse;
  game::CoinAmount income;
  int writes = 0;
  game::CoinAmount GetPurse() const override { return purse; }
  void SetPurse(const game::CoinAmount& p) override {
    purse = p;
    ++writes;
  }
  game::CoinAmount GetIncome() const override { return income; }
};

struct FakeNotices : game::IMoneyNotices {
  std::vector<std::string> tips;
  std::vector<std::optional<std::string>> refreshes;
  void OpenTips(std::string_view text) override { tips.emplace_back(text); }
  void RefreshCoin(const std::optional<std::string>& unit) override { refreshes.push_back(unit); }
};

struct FakeReceiver : game::IRewardReceiver {
  struct Add {
    game::IdType key;
    int value;
    bool isSave;
    bool isNotifyChange;
    bool operator==(const Add&) const = default;
  };
  std::vector<Add> adds;
  std::vector<int> stamina;
  std::vector<int> skins;
  void AddIntValue(game::IdType key, int value, bool isSave, bool isNotifyChange) override {
    adds.push_back(Add{key, value, isSave, isNotifyChange});
  }
  void ChangeStamina(int amount) override { stamina.push_back(amount); }
  void UnlockSkin(int clothesId) override { skins.push_back(clothesId); }
};

// Captures log lines for one test and silences the console.
// Tools tests ask about warnings unless they name another level.
class LogCapture : public sltest::LogCapture {
 public:
  LogCapture() : sltest::LogCapture(sl::LogLevel::Warning) {}
};

// The value of an amount as a double (amounts in the tests stay in range).
inline double Value(const game::CoinAmount& a) {
  auto v = a.ToDouble();
  EXPECT_TRUE(v.has_value());
  return v.value_or(0.0);
}

}  // namespace toolstest
