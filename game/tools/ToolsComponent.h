#pragma once
// The tools component (MainGame.Tools): money values and their texts, the
// list and dictionary text codecs, and gift-pack rewards.
//
// The money operations work on CoinAmount values; table cells and rewards
// that arrive as money texts go through the text overloads, where an empty
// text or an unknown unit is a logged error that changes nothing. The purse
// is reached through an ICoinStore, the toast and the main form's refresh
// through IMoneyNotices, the non-coin gains of a gift pack through an
// IRewardReceiver; until they are connected the operations that need them log
// an error and change nothing.
//
// The table lookups of the component (attribute names, tips, NPCs, favour
// levels, fragment bands, scenes, bullet chats, fake names) are added beside
// these and filled by Init at main-game entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/EconomyRows.h"
#include "game/data/ToolsRows.h"
#include "game/tools/CoinAmount.h"
#include "game/tools/CoinPurse.h"
#include "game/tools/CoinUnitTable.h"
#include "game/tools/GiftPackReward.h"
#include "game/tools/TextCodec.h"
#include "game/tools/ToolsSeams.h"
#include "platform/framework/FrameworkComponent.h"

namespace sl {
class Random;
}

namespace game {

class ToolsComponent : public sl::FrameworkComponent {
 public:
  static constexpr const char* kNotEnoughCoins = "金币不足";

  void OnInit() override;

  // ---- connections ----
  // The money units: the NumberConversion table as Init stores it.
  void SetUnits(CoinUnitTable units) { units_ = std::move(units); }
  const CoinUnitTable& Units() const { return units_; }
  void SetCoinStore(ICoinStore* store) { purse_.SetStore(store); }
  void SetMoneyNotices(IMoneyNotices* notices) { notices_ = notices; }
  void SetRewardReceiver(IRewardReceiver* receiver) { receiver_ = receiver; }
  void SetGiftPackLookup(GiftPackLookup lookup) { giftPacks_ = std::move(lookup); }
  // The draws of the gift rewards; the shared generator when none is set.
  void SetRandom(sl::Random* random) { random_ = random; }

  // ---- money values ----
  // A money text as an amount; zero (and a logged error) when it does not read.
  CoinAmount ChangeCoinType(std::string_view money) const;
  // The same, telling a bad text apart from zero.
  std::optional<CoinAmount> TryChangeCoinType(std::string_view money) const { return units_.Parse(money); }
  // Two-decimal text of an amount; with addLine the money form ("12.5|K").
  std::string ChangeCoinTypeToString(const CoinAmount& data, bool addLine) const {
    return units_.Format(data, addLine);
  }
  // Display text of the purse.
  std::string GetPlayerCoin() const { return units_.Format(purse_.Current(), false); }
  // A plain number as an amount in normal form.
  CoinAmount GetNumberCount(double number) const { return CoinAmount::FromDouble(number); }
  // A count shortened with a unit (callers pass level 0).
  std::string ChangeIntToString(float data, int level) const { return units_.FormatCount(data, level); }
  CoinAmount AddCoin(const CoinAmount& a, const CoinAmount& b) const { return a + b; }

  // Earns (isAdd) or pays an amount. True when done, also when the amount is
  // too small to show; the main form is then told to refresh its coins. A
  // payment the purse cannot cover shows "金币不足", changes nothing and gives
  // false; so does a negative amount or a missing purse (logged, no toast).
  bool ChangePlayerCoin(bool isAdd, const CoinAmount& money);
  // The same for a money text; a text that does not read gives false.
  bool ChangePlayerCoin(bool isAdd, std::string_view money);
  bool ChangePlayerCoin(bool isAdd, const char* money) { return ChangePlayerCoin(isAdd, std::string_view(money)); }
  bool ChangePlayerCoin(bool isAdd, const std::string& money) { return ChangePlayerCoin(isAdd, std::string_view(money)); }

  // Gift rewards of the message board: the income per second times a whole
  // number drawn from rewarddown to rewardup, as an unrounded money text with
  // "|" ...
  std::string ChangeCoinTypeToString(const ZhiBoJianLiWuPrototype& gift);
  // ... or as a display text ...
  std::string ChangeCoinTypeToString2(const ZhiBoJianLiWuPrototype& gift);
  // ... or scaling `addMoney` (changed in place) instead of the income.
  std::string ChangeCoinTypeToString2(const ZhiBoJianLiWuPrototype& gift, CoinAmount& addMoney);

  // ---- text codecs ----
  template <class Range>
  std::string ListToString(const Range& list) const {
    return TextCodec::ListToString(list);
  }
  template <class T>
  std::vector<T> StringToList(std::string_view text, char separator = '|') const {
    return TextCodec::StringToList<T>(text, separator);
  }
  template <class Map>
  std::string DicToString(const Map& dic) const {
    return TextCodec::DicToString(dic);
  }
  template <class K, class T>
  OrderedDictionary<K, std::vector<T>> StringToDic(std::string_view text) const {
    return TextCodec::StringToDic<K, T>(text);
  }
  template <class K, class V>
  OrderedDictionary<K, V> ParseDataRowToDic(std::string_view text) const {
    return TextCodec::ParseDataRowToDic<K, V>(text);
  }

  // ---- gift packs ----
  // Grants the gift pack whose id is the decimal text `id` (the server's
  // gift-code reply): likes and skills to the profile, coins to the purse,
  // stamina, clothes. Gives the row, or null when `id` names no row (logged,
  // nothing granted) so that the caller shows the failure.
  const LiBaoRewardPrototype* GetReward(std::string_view id);
  // Applies an already read reward dictionary.
  void GrantReward(const RewardDictionary& rewards);

 private:
  sl::Random& Rng() const;
  CoinAmount Income() const;
  CoinAmount DrawGift(const ZhiBoJianLiWuPrototype& gift, const CoinAmount& base) const;

  CoinUnitTable units_;
  CoinPurse purse_;
  IMoneyNotices* notices_ = nullptr;
  IRewardReceiver* receiver_ = nullptr;
  GiftPackLookup giftPacks_;
  sl::Random* random_ = nullptr;
};

}  // namespace game
