// The money operations of the tools component on a purse: earning, paying,
// refusals, the refresh of the main form, the gift rewards and the profile
// adapter.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "game/tools/ToolsComponent.h"
#include "platform/core/Random.h"
#include "ToolsTestSupport.h"

namespace {

using game::CoinAmount;
using toolstest::Value;

// The gap between 1.0f and the next float, 2^-23 or about 1.2e-7. A purse mantissa is a float, so
// tolerances below scale this by the value instead of using a fixed number of coins.
constexpr double kFloatEps = 1.0 / (1 << 23);

// Connects a ToolsComponent to a fake purse and a fake form layer. The component is handed plain
// pointers to them, so both are declared before it and outlive it. Googletest builds a new fixture
// for each test, so no purse carries over.
class ToolsMoney : public ::testing::Test {
 protected:
  void SetUp() override {
    tools.SetUnits(toolstest::FixtureUnits());
    tools.SetCoinStore(&store);
    tools.SetMoneyNotices(&notices);
  }
  toolstest::FakeStore store;
  toolstest::FakeNotices notices;
  game::ToolsComponent tools;
};

TEST_F(ToolsMoney, EarnsAndPaysByValueAcrossAnyExponents) {
  struct Case {
    const char* what;
    CoinAmount purse;
    bool isAdd;
    CoinAmount amount;
    bool ok;
    double want;  // the purse's value afterwards
    // The unit the form refresh must carry. It is empty for results below 1000, such as 700, and
    // is not compared in the refused rows.
    std::optional<std::string> unit;
  };
  const std::optional<std::string> none;
  // An amount is mantissa times ten to the exponent: {999, 3} plus {2, 3} is 1001 thousand, stored
  // as 1.001e6 with unit M. For refused rows the wanted value is the untouched purse.
  for (const Case& c : {
           Case{"renormalises", {500, 0}, true, {600, 0}, true, 1100, "K"},
           Case{"carries into the next unit", {999, 3}, true, {2, 3}, true, 1.001e6, "M"},
           Case{"two steps below still counts", {5, 6}, true, {100, 0}, true, 5.0001e6, "M"},
           Case{"a far larger amount", {5, 0}, true, {2, 9}, true, 2.000000005e9, "B"},
           Case{"a huge mantissa is fully normalised", {1, 3}, true, {1800000, 3}, true, 1.800001e9, "B"},
           Case{"pays down a unit", {1.25f, 3}, false, {250, 0}, true, 1000, "K"},
           Case{"pays below one unit", {1.2f, 3}, false, {500, 0}, true, 700, none},
           Case{"pays below one coin", {1.5f, 0}, false, {1, 0}, true, 0.5, none},
           Case{"pays exactly the purse", {7, 6}, false, {7, 6}, true, 0, none},
           Case{"a small cost is charged", {1, 6}, false, {500, 0}, true, 999500, "K"},
           Case{"an unnormalised purse covers its value", {1500, 3}, false, {1.2f, 6}, true, 300000, "K"},
           Case{"refused when the cost is larger", {999, 3}, false, {1, 6}, false, 999000, none},
           Case{"refused from an empty purse", {0, 0}, false, {0.01f, 0}, false, 0, none},
           Case{"nothing from nothing", {0, 0}, false, {0, 0}, true, 0, none},
       }) {
    SCOPED_TRACE(c.what);
    // The fakes are shared by the rows, so purse, counter and lists are reset first. Otherwise an
    // earlier row's write or tip would be counted against this one.
    store.purse = c.purse;
    store.writes = 0;
    notices.tips.clear();
    notices.refreshes.clear();
    EXPECT_EQ(tools.ChangePlayerCoin(c.isAdd, c.amount), c.ok);
    // The tolerance is relative, so it shrinks to zero when the wanted value is 0: paying exactly
    // the purse must leave nothing at all.
    EXPECT_NEAR(Value(store.purse), c.want, c.want * 2 * kFloatEps);
    EXPECT_FALSE(store.purse.IsNegative());
    if (c.ok) {
      EXPECT_TRUE(notices.tips.empty());
      // An assertion that stops the test, because the next line reads the first element.
      ASSERT_EQ(notices.refreshes.size(), 1u);
      EXPECT_EQ(notices.refreshes[0], c.unit);
    } else {
      EXPECT_EQ(notices.tips, std::vector<std::string>{"金币不足"});
      EXPECT_TRUE(notices.refreshes.empty());
      EXPECT_EQ(store.writes, 0);
      // Equal value is not enough here: a refusal must leave mantissa and exponent as they were,
      // without even rewriting them in another form.
      EXPECT_TRUE(store.purse.SameStoredForm(c.purse));
    }
  }
}

TEST_F(ToolsMoney, RefusesExactlyWhenTheCostExceedsThePurse) {
  sl::Random rng(9001);
  for (int i = 0; i < 3000; ++i) {
    // Whole-number ranges include both ends, so exponents run in steps of 3 from 0 to 300. The
    // largest purse, just under 1e303, still fits a double.
    const CoinAmount purse(static_cast<float>(rng.Range(1.0, 999.99)), static_cast<float>(3 * rng.Range(0, 100)));
    // The closest costs a float can express on either side of the purse. A comparison with any
    // tolerance would accept the first one or refuse the second.
    const CoinAmount above(std::nextafter(purse.Mantissa, 1000.0f), purse.Exponent);
    const CoinAmount below(std::nextafter(purse.Mantissa, 0.0f), purse.Exponent);
    // The same value written another way (mantissa x 1000, one unit lower).
    const CoinAmount sameValue(purse.Mantissa * 1000.0f, purse.Exponent - 3);

    store.purse = purse;
    ASSERT_FALSE(tools.ChangePlayerCoin(false, above));
    ASSERT_TRUE(store.purse.SameStoredForm(purse));

    ASSERT_TRUE(tools.ChangePlayerCoin(false, below));
    ASSERT_FALSE(store.purse.IsNegative());
    // Paying one float step less than the purse leaves that step behind, at most 2^-23 of the
    // value. The factor 2 leaves room for rounding.
    ASSERT_LE(Value(store.purse), Value(purse) * 2 * kFloatEps);

    // The payment before emptied the purse to almost nothing, so it is filled again before the
    // next one.
    store.purse = purse;
    ASSERT_TRUE(tools.ChangePlayerCoin(false, purse));
    ASSERT_TRUE(store.purse.SameStoredForm(CoinAmount(0, 0)));

    store.purse = purse;
    // Multiplying the mantissa by 1000 rounds to a float, so the rewritten amount can land
    // slightly above or below the purse. The expected answer is therefore taken from the two
    // values and not fixed in advance.
    if (Value(sameValue) <= Value(purse)) {
      ASSERT_TRUE(tools.ChangePlayerCoin(false, sameValue));
    } else {
      ASSERT_FALSE(tools.ChangePlayerCoin(false, sameValue));
    }
    ASSERT_FALSE(store.purse.IsNegative());
  }
}

TEST_F(ToolsMoney, ThePurseNeverGoesNegative) {
  sl::Random rng(5);
  store.purse = CoinAmount(100, 3);
  for (int i = 0; i < 20000; ++i) {
    // Read before the call, since the call changes the purse and the verdict depends on what was
    // held. With 200 held, the amounts drawn run from 0.2 to 400. The floor of 1.0 in the next
    // step keeps amounts above zero once the purse is empty.
    const double held = Value(store.purse);
    // Amounts from a thousandth to twice the purse.
    const double amount = std::max(held, 1.0) * rng.Range(0.001, 2.0);
    // Conversion rounds to a float mantissa, so the check below compares the value of this amount
    // and not the double it came from.
    const CoinAmount a = CoinAmount::FromDouble(amount);
    // The draw is 0, 1 or 2, so two calls in three are payments.
    const bool pay = rng.Range(0, 2) != 0;  // pay more often than earn
    const bool ok = tools.ChangePlayerCoin(!pay, a);
    // Earning must succeed every time, and paying exactly when the cost is at most the purse, with
    // no tolerance at the border.
    ASSERT_EQ(ok, !pay || Value(a) <= held) << held << " " << Value(a);
    ASSERT_FALSE(store.purse.IsNegative());
  }
}

TEST_F(ToolsMoney, MoneyTextsAreReadWithTheUnitTable) {
  toolstest::LogCapture log;
  store.purse = CoinAmount(1, 3);
  EXPECT_TRUE(tools.ChangePlayerCoin(true, "5|K"));
  EXPECT_EQ(store.purse, CoinAmount(6, 3));
  // The fixture gives 千 the same exponent as K, so this takes 2000 from 6000. It also passes a
  // std::string where the line above passed a literal.
  EXPECT_TRUE(tools.ChangePlayerCoin(false, std::string("2|千")));
  EXPECT_EQ(store.purse, CoinAmount(4, 3));
  EXPECT_TRUE(log.Empty());

  // Drops the refreshes of the two good calls, so the final check sees just those a bad text might
  // cause.
  notices.refreshes.clear();
  // In turn: no text, a unit that is not in the table, no number, and one separator too many.
  for (const char* bad : {"", "5|Q", "abc", "1|K|M"}) {
    EXPECT_FALSE(tools.ChangePlayerCoin(true, bad)) << bad;
    EXPECT_FALSE(tools.ChangePlayerCoin(false, bad)) << bad;
  }
  EXPECT_TRUE(log.Has("unknown unit 'Q'", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("Money text is empty", sl::LogLevel::Error));
  // These texts hold readable numbers but are refused in both directions. Otherwise earning a
  // negative amount would take coins, and paying one would add them.
  for (const char* negative : {"-5|K", "-0.01"}) {
    EXPECT_FALSE(tools.ChangePlayerCoin(true, negative));
    EXPECT_FALSE(tools.ChangePlayerCoin(false, negative));
  }
  EXPECT_TRUE(log.Has("negative amount", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("negative cost", sl::LogLevel::Error));
  EXPECT_EQ(store.purse, CoinAmount(4, 3));
  // Unreadable text is a data error, not a shortage of coins, so the player gets no tip about it.
  EXPECT_TRUE(notices.tips.empty());
  EXPECT_TRUE(notices.refreshes.empty());

  EXPECT_EQ(tools.ChangeCoinType("12.5|M"), CoinAmount(12.5f, 6));
  // Unreadable text comes back as zero here, while the Try form below gives an empty optional and
  // lets a caller tell the two apart.
  EXPECT_TRUE(tools.ChangeCoinType("12.5|Q").IsZero());
  EXPECT_FALSE(tools.TryChangeCoinType("").has_value());
}

TEST_F(ToolsMoney, WithoutAPurseNothingChanges) {
  toolstest::LogCapture log;
  tools.SetCoinStore(nullptr);
  EXPECT_FALSE(tools.ChangePlayerCoin(true, CoinAmount(5, 3)));
  EXPECT_FALSE(tools.ChangePlayerCoin(false, CoinAmount(5, 3)));
  // The display falls back to "0" instead of failing when there is no purse to read.
  EXPECT_EQ(tools.GetPlayerCoin(), "0");
  EXPECT_TRUE(log.Has("no purse is connected", sl::LogLevel::Error));
  EXPECT_TRUE(notices.refreshes.empty());
  EXPECT_TRUE(notices.tips.empty());
}

TEST_F(ToolsMoney, ARefusalWithoutFormLayerIsStillARefusal) {
  toolstest::LogCapture log;
  tools.SetMoneyNotices(nullptr);
  store.purse = CoinAmount(1, 0);
  EXPECT_FALSE(tools.ChangePlayerCoin(false, CoinAmount(2, 0)));
  // Has is called without a level, so it asks for a warning. With no form layer to show the tip,
  // the log is where the refusal appears.
  EXPECT_TRUE(log.Has("refused"));
  EXPECT_TRUE(tools.ChangePlayerCoin(true, CoinAmount(2, 0)));
  EXPECT_EQ(store.purse, CoinAmount(3, 0));
}

TEST_F(ToolsMoney, ShowsThePurse) {
  // Shown texts round to two decimals and drop trailing zeros. 5e15 becomes 5000T because T, at
  // 12, is the highest unit the fixture offers.
  for (auto [purse, want] : {std::pair{CoinAmount(12.345f, 3), "12.35K"}, std::pair{CoinAmount(500, -3), "0.5"},
                             std::pair{CoinAmount(1500, 3), "1.5M"}, std::pair{CoinAmount(5, 15), "5000T"},
                             std::pair{CoinAmount(0, 0), "0"}}) {
    store.purse = purse;
    EXPECT_EQ(tools.GetPlayerCoin(), want);
  }
  EXPECT_EQ(tools.GetNumberCount(1000), CoinAmount(1, 3));
  EXPECT_EQ(tools.GetNumberCount(999.9).Exponent, 0.0f);
  // This form keeps both decimals, "1.50K", where the purse text for the same kind of value would
  // drop the zero.
  EXPECT_EQ(tools.ChangeIntToString(1500, 0), "1.50K");
  EXPECT_NEAR(Value(tools.AddCoin(CoinAmount(1, 0), CoinAmount(1, 9))), 1e9, 1e9 * kFloatEps);
  // With the flag set, number and unit are split by a bar, which is the form ChangePlayerCoin
  // reads back.
  EXPECT_EQ(tools.ChangeCoinTypeToString(CoinAmount(12.345f, 3), true), "12.35|K");
}

TEST_F(ToolsMoney, IncomeTicksAddNTimesTheIncome) {
  tools.SetMoneyNotices(nullptr);  // a tick's refresh is the caller's; keep the loop lean
  struct Case {
    double ratio;  // income / purse
    int ticks;
  };
  sl::Random rng(31337);
  // At a ratio of 1e-9 one tick is about a hundredth of a float step, yet a million of them add
  // 0.1 percent. Adding plain floats would lose them all, so the purse has to carry the remainder
  // between calls.
  for (Case c : {Case{1, 1000}, Case{1e-3, 10000}, Case{1e-6, 100000}, Case{1e-8, 300000}, Case{1e-9, 1000000}}) {
    const CoinAmount start(static_cast<float>(rng.Range(1.0, 999.99)), static_cast<float>(3 * rng.Range(0, 90)));
    const CoinAmount income = CoinAmount::FromWide(start.ToWide().Times(c.ratio));
    store.purse = start;
    for (int i = 0; i < c.ticks; ++i) ASSERT_TRUE(tools.ChangePlayerCoin(true, income));
    // Built with one multiplication from the rounded income, so the reference does not gather an
    // error of its own over the ticks.
    const double want = Value(start) + c.ticks * Value(income);
    EXPECT_NEAR(Value(store.purse), want, want * kFloatEps) << "ratio " << c.ratio;
    EXPECT_GT(Value(store.purse), Value(start)) << "ratio " << c.ratio;
  }
}

TEST_F(ToolsMoney, EarningThenPayingRestoresThePurse) {
  sl::Random rng(1234);
  for (int i = 0; i < 5000; ++i) {
    const CoinAmount purse(static_cast<float>(rng.Range(1.0, 999.99)), static_cast<float>(3 * rng.Range(0, 100)));
    const CoinAmount amount(static_cast<float>(rng.Range(1.0, 999.99)), static_cast<float>(3 * rng.Range(0, 100)));
    store.purse = purse;
    ASSERT_TRUE(tools.ChangePlayerCoin(true, amount));
    // The payment must be accepted even when the earlier purse was too small to show in the sum. A
    // total rounded below the amount would be refused.
    ASSERT_TRUE(tools.ChangePlayerCoin(false, amount));
    // The purse keeps what the floats cannot, so only double rounding of the
    // larger amount and float rounding of the purse remain.
    const double p = Value(purse);
    // With 5 coins held and 1e20 earned, the second term allows an error of 1e5, so the small
    // purse may vanish in the larger amount. For amounts of similar size the first term decides.
    ASSERT_NEAR(Value(store.purse), p, p * kFloatEps + (p + Value(amount)) * 1e-15) << p << " " << Value(amount);
  }
}

TEST_F(ToolsMoney, AWriteByAnyoneElseIsTakenAsItIs) {
  // Works on the store directly, without the component, so that the exact total can be read beside
  // the stored floats.
  game::CoinPurse purse(&store);
  store.purse = CoinAmount(1, 9);
  for (int i = 0; i < 1000; ++i) purse.Earn(CoinAmount(10, 0));  // below float resolution each
  EXPECT_NEAR(*purse.Exact().ToDouble(), 1e9 + 1e4, 1e-3);
  // Near 1e9 the stored mantissa moves in steps of about 119 coins, so rounding can be off by
  // about 60. The exact total above is held to a thousandth.
  EXPECT_NEAR(Value(store.purse), 1e9 + 1e4, 64);
  // A loaded record replaces the purse: the carried remainder is not added to it.
  store.purse = CoinAmount(2, 3);
  // Earning nothing still makes the purse look at the store, where it must notice that the
  // contents were replaced.
  purse.Earn(CoinAmount(0, 0));
  EXPECT_TRUE(store.purse.SameStoredForm(CoinAmount(2, 3)));
  EXPECT_EQ(*purse.Exact().ToDouble(), 2000);
}

TEST_F(ToolsMoney, GiftRewardsScaleTheIncomeByADrawnWholeNumber) {
  sl::Random draws(77);
  tools.SetRandom(&draws);
  game::ZhiBoJianLiWuPrototype gift;
  // Equal limits make the draw certain, so 2.5K is always tripled and the texts below can be
  // fixed.
  gift.rewarddown = 3;
  gift.rewardup = 3;
  store.income = CoinAmount(2.5f, 3);
  EXPECT_EQ(tools.ChangeCoinTypeToString(gift), "7.5|K");
  EXPECT_EQ(tools.ChangeCoinTypeToString2(gift), "7.5K");
  // The toast shows what is paid, with two decimals like every other money text.
  store.income = CoinAmount(1.125f, 3);
  // 1.125 times 3 is 3.375, which rounds to 3.38 in both forms.
  EXPECT_EQ(tools.ChangeCoinTypeToString(gift), "3.38|K");
  EXPECT_EQ(tools.ChangeCoinTypeToString2(gift), "3.38K");
  store.income = CoinAmount(2.5f, 3);
  // 1000 of a unit is one of the next.
  gift.rewarddown = gift.rewardup = 400;
  // 2.5K times 400 is 1000K, which moves up to 1M.
  EXPECT_EQ(tools.ChangeCoinTypeToString(gift), "1|M");
  // Without a unit row for the exponent the line is still written, and reads back.
  store.income = CoinAmount(2, 0);
  gift.rewarddown = gift.rewardup = 3;
  const std::string text = tools.ChangeCoinTypeToString(gift);
  EXPECT_EQ(text, "6|");
  store.purse = CoinAmount(1, 0);
  EXPECT_TRUE(tools.ChangePlayerCoin(true, text));
  EXPECT_EQ(store.purse, CoinAmount(7, 0));
  // The given amount is scaled in place.
  CoinAmount add(5, 6);
  // The amount is passed by reference and multiplied by 3, so a second call with the same variable
  // would scale it again.
  EXPECT_EQ(tools.ChangeCoinTypeToString2(gift, add), "15M");
  EXPECT_EQ(add, CoinAmount(15, 6));

  // Each call draws once, from the range both ends included.
  gift.rewarddown = 1;
  gift.rewardup = 4;
  store.income = CoinAmount(1, 0);
  sl::Random same(99);
  // Two generators with one seed give the same sequence. If a call drew twice or not at all, its
  // text would no longer match the number drawn beside it.
  tools.SetRandom(&same);
  sl::Random expect(99);
  std::map<std::string, int> seen;
  for (int i = 0; i < 400; ++i) {
    const std::string got = tools.ChangeCoinTypeToString2(gift);
    ASSERT_EQ(got, std::to_string(expect.Range(1, 4)));
    ++seen[got];
  }
  // All four values turned up, so both limits can be drawn.
  EXPECT_EQ(seen.size(), 4u);
}

// Derives from no interface: ProfileCoinStore is a template and takes the profile type as its
// argument. Writes are kept in order together with their flags.
struct FakeProfile {
  std::map<game::IdType, float> floats;
  struct Write {
    game::IdType key;
    float value;
    bool isSave, isNotifyChange;
  };
  std::vector<Write> writes;
  float GetFloatValue(game::IdType key) const {
    auto it = floats.find(key);
    return it == floats.end() ? 0.0f : it->second;
  }
  void ChangeFloatValue(game::IdType key, float value, bool isSave, bool isNotifyChange) {
    floats[key] = value;
    writes.push_back(Write{key, value, isSave, isNotifyChange});
  }
};

TEST(ProfileCoinStore, KeepsThePurseInTheFourFloatAttributes) {
  FakeProfile profile;
  // Coin1 and Coin2 hold the purse's mantissa and exponent, and the SecondCoin pair holds the
  // income in the same way. 999K plus 2K is therefore expected as 1.001 and 6.
  profile.floats[game::IdType::Coin1] = 999;
  profile.floats[game::IdType::Coin2] = 3;
  profile.floats[game::IdType::SecondCoin1] = 2;
  profile.floats[game::IdType::SecondCoin2] = 3;
  game::ProfileCoinStore<FakeProfile> store(profile);
  game::ToolsComponent tools;
  tools.SetUnits(toolstest::FixtureUnits());
  tools.SetCoinStore(&store);
  game::ZhiBoJianLiWuPrototype gift;
  gift.rewarddown = gift.rewardup = 1;
  // The whole path of a reward: income times 1 becomes a text, the text is read back as an amount,
  // and the amount is earned.
  ASSERT_TRUE(tools.ChangePlayerCoin(true, tools.ChangeCoinType(tools.ChangeCoinTypeToString(gift))));
  EXPECT_FLOAT_EQ(profile.floats[game::IdType::Coin1], 1.001f);
  EXPECT_EQ(profile.floats[game::IdType::Coin2], 6.0f);
  // One change of the purse is two float writes, mantissa first. Both ask for a save and neither
  // for a change notice.
  ASSERT_EQ(profile.writes.size(), 2u);
  for (const auto& w : profile.writes) {
    EXPECT_TRUE(w.isSave);
    EXPECT_FALSE(w.isNotifyChange);
  }
  EXPECT_EQ(profile.writes[0].key, game::IdType::Coin1);
  EXPECT_EQ(profile.writes[1].key, game::IdType::Coin2);
}

}  // namespace
