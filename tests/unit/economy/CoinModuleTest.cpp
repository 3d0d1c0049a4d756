// The coin income against the shipped level and unit tables: what the items
// yield, seconds of income paid as rewards, the one-second ticker and what
// the main form is told.
#include <gtest/gtest.h>

#include <cmath>

#include "EconomyRig.h"
#include "platform/core/Log.h"

namespace economytest {
namespace {

using game::CoinAmount;
using game::UIType;

class CoinModuleTest : public ::testing::Test {
 protected:
  CoinModuleTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    e.EnterMainGame();
  }
  ~CoinModuleTest() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  void ExpectPurse(double expected) {
    const double got = EconomyRig::Value(e.Purse());
    EXPECT_NEAR(got, expected, std::fabs(expected) * 1e-6 + 1e-9) << "purse " << e.Purse().Mantissa << "e"
                                                                   << e.Purse().Exponent;
  }

  EconomyRig e;
};

// Row 2 of the shipped table: hair 40, clothes 500, earrings 1, necklace 8,
// scene 6K, lighting 90K.
constexpr double kLevelOneIncome = 40 + 500 + 1 + 8 + 6000 + 90000;

TEST_F(CoinModuleTest, IncomeIsTheSumOfTheItemsAtTheirLevelsWithTheirSuitBonuses) {
  e.SetLevels(0, 0, 0, 0, 0, 0);
  e.coins->CoinAddChange();
  EXPECT_EQ(EconomyRig::Value(e.Income()), 0.0) << "row 1 yields nothing for any item";

  e.SetLevels(1, 1, 1, 1, 1, 1);
  e.coins->CoinAddChange();
  EXPECT_FLOAT_EQ(e.Income().Mantissa, 96.549f);
  EXPECT_EQ(e.Income().Exponent, 3.0f);

  // +50 % on the clothes (500 -> 750); an entry for another item changes nothing else.
  e.suit->SuitItemAddCoin = "ClothesLevel,50|HairLevel,0";
  e.coins->CoinAddChange();
  EXPECT_NEAR(EconomyRig::Value(e.Income()), kLevelOneIncome + 250, 1e-2);

  // Levels are read anew at every recomputation, the stored income only then.
  e.player->ChangeIntValue(IdType::LightingLevel, 10, true, false);
  EXPECT_NEAR(EconomyRig::Value(e.Income()), kLevelOneIncome + 250, 1e-2);
  e.coins->CoinAddChange();
  // Row 11 lighting: 1.8M.
  EXPECT_NEAR(EconomyRig::Value(e.Income()), kLevelOneIncome + 250 - 90000 + 1.8e6, 1.0);
}

TEST_F(CoinModuleTest, SuitBonusEntriesAreReadByItemName) {
  struct Case {
    const char* list;
    IdType item;
    float bonus;
  } cases[] = {
      {"", IdType::HairLevel, 0.0f},
      {"ClothesLevel,30", IdType::ClothesLevel, 0.3f},
      {"ClothesLevel,30", IdType::HairLevel, 0.0f},
      {"HairLevel,20|HairLevel,70", IdType::HairLevel, 0.2f},  // the first entry counts
      {"junk|SceneLevel,x|SceneLevel,15", IdType::SceneLevel, 0.15f},
      {"1029,40", IdType::LightingLevel, 0.4f},
  };
  for (const auto& c : cases) {
    e.suit->SuitItemAddCoin = c.list;
    EXPECT_FLOAT_EQ(game::CoinModule::GetSuitItemAddCoinByType(e.suit, c.item), c.bonus) << c.list;
  }
  EXPECT_EQ(game::CoinModule::GetSuitItemAddCoinByType(nullptr, IdType::HairLevel), 0.0f);
}

TEST_F(CoinModuleTest, RewardsPayExactlyTheirSecondsOfIncome) {
  e.SetLevels(1, 1, 1, 1, 1, 1);
  e.coins->CoinAddChange();
  for (int seconds : {1, 60, 3600, 28800}) {
    e.SetPurse(500, 0);
    e.coins->AddCoin(seconds);
    ExpectPurse(500 + seconds * kLevelOneIncome);
  }
  // Nothing for no time, and a negative count never takes coins.
  e.SetPurse(500, 0);
  e.coins->AddCoin(0);
  e.coins->AddCoin(-3600);
  ExpectPurse(500);
}

TEST_F(CoinModuleTest, IncomeTextsOfSeconds) {
  e.player->ChangeFloatValue(IdType::SecondCoin1, 20, true, false);
  e.player->ChangeFloatValue(IdType::SecondCoin2, 0, true, false);
  EXPECT_EQ(e.coins->GetCoinString(60), "1.2K");
  EXPECT_EQ(e.coins->GetAddCoinStr(60), "1.2|K");
  EXPECT_EQ(e.coins->GetCoinString(-5), "0");

  e.player->ChangeFloatValue(IdType::SecondCoin1, 2, true, false);
  e.player->ChangeFloatValue(IdType::SecondCoin2, 3, true, false);
  e.SetPurse(0, 0);
  e.coins->AddCoin(3600);
  EXPECT_FLOAT_EQ(e.Purse().Mantissa, 7.2f);
  EXPECT_EQ(e.Purse().Exponent, 6.0f);
  // The reward texts of the tools component are the same amounts.
  EXPECT_EQ(e.coins->GetCoinString(3600), "7.2M");

  // Far beyond the float range the text still ends, at the last unit.
  e.player->ChangeFloatValue(IdType::SecondCoin1, 999, true, false);
  e.player->ChangeFloatValue(IdType::SecondCoin2, 297, true, false);
  const std::string huge = e.coins->GetCoinString(28800);
  EXPECT_NE(huge.find("dr"), std::string::npos) << huge;
}

TEST_F(CoinModuleTest, TheTickerPaysOneSecondOfIncomePerSecondAndStops) {
  e.SetLevels(1, 1, 1, 1, 1, 1);
  e.coins->CoinAddChange();
  e.SetPurse(0, 0);
  e.coins->CoinRun();
  ExpectPurse(kLevelOneIncome);  // one second at once
  e.StepFor(10.0);
  ExpectPurse(11 * kLevelOneIncome);

  // Starting it again replaces the ticker rather than running two.
  e.coins->CoinRun();
  e.StepFor(5.0);
  ExpectPurse(17 * kLevelOneIncome);

  e.coins->CoinStop();
  e.StepFor(5.0);
  ExpectPurse(17 * kLevelOneIncome);
  EXPECT_FALSE(e.FormOpen(UIType::OffLineUiPanel)) << "a tutorial at step 0 gets no offline panel";
}

TEST_F(CoinModuleTest, TheMainFormIsToldTheIncomeAndThePurseWithTheirUnits) {
  MainUiRefreshes seen(e.rig->Events());
  e.SetLevels(1, 1, 1, 1, 1, 1);
  e.SetPurse(999, 0);
  e.coins->CoinAddChange();
  e.Step();
  auto income = seen.Of(2);
  ASSERT_EQ(income.size(), 1u);
  EXPECT_FLOAT_EQ(std::any_cast<float>(income[0][1]), 96.549f);
  EXPECT_EQ(UnitArg(income[0], 2), "K");
  auto coins = seen.Of(1);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(UnitArg(coins[0], 1), std::nullopt) << "no unit row has exponent 0";

  // One tick moves 999 to 97.548K: the command carries the new unit.
  seen.Clear();
  e.coins->ChangeCoin();
  e.Step();
  coins = seen.Of(1);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(UnitArg(coins[0], 1), "K");
  EXPECT_EQ(e.Purse().Exponent, 3.0f);
}

TEST_F(CoinModuleTest, ALevelBeyondTheTableYieldsTheLastRow) {
  const auto* table = e.coins->Table();
  ASSERT_NE(table, nullptr);
  const int last = table->MaxIdDataRow()->Id();
  e.SetLevels(0, 0, 0, 0, 0, last + 50);
  e.coins->CoinAddChange();
  const CoinAmount expected = e.tools->ChangeCoinType(*table->MaxIdDataRow()->Item(5).Income);
  EXPECT_GT(EconomyRig::Value(expected), 0.0);
  EXPECT_EQ(e.Income(), expected);
  EXPECT_TRUE(sl::Log::CapturedContains("lighting is at level", sl::LogLevel::Warning));
}

TEST_F(CoinModuleTest, WithoutLevelRowsTheStoredIncomeStays) {
  e.player->ChangeFloatValue(IdType::SecondCoin1, 5, true, false);
  e.player->ChangeFloatValue(IdType::SecondCoin2, 3, true, false);
  e.rig->runtime->Get<sl::DataTableManager>().DestroyDataTable<game::ClothesLevelPrototype>();
  e.coins->Init();
  e.coins->CoinAddChange();
  EXPECT_EQ(e.Income(), CoinAmount(5, 3));
}

}  // namespace
}  // namespace economytest
