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
// The table lookups (attribute names, tips, NPCs, favour levels, fragment
// bands, scenes, emoji, items, bullet chats, fake names) read indexes that
// OnInit creates empty and Init fills once at main-game entry. A lookup of an
// absent key gives a plain default (empty text, 0, null, an empty list) and
// logs nothing. The indexes point at the rows of the data tables; they are
// never copied.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/EconomyRows.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/ScheduleRows.h"
#include "game/data/StoryRows.h"
#include "game/data/ToolsRows.h"
#include "game/tools/CoinAmount.h"
#include "game/tools/CoinPurse.h"
#include "game/tools/CoinUnitTable.h"
#include "game/tools/GiftPackReward.h"
#include "game/tools/TextCodec.h"
#include "game/tools/ToolsSeams.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"

namespace sl {
class Random;
class DataTableManager;
}  // namespace sl

namespace game {

class PlayerRecordLink;
class FormMoneyNotices;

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
  // The player's integer attributes, for the item sums.
  void SetPlayerAttributes(IPlayerAttributes* attributes) { attributes_ = attributes; }
  // The text of the income of a number of seconds, for the coin part of the
  // reward texts; the income per second of the purse times the seconds when
  // none is set.
  void SetCoinText(std::function<std::string(int seconds)> coinText) { coinText_ = std::move(coinText); }
  // The data tables read by Init and RandomFakeName; MainGame's when none is set.
  void SetTables(const sl::DataTableManager* tables) { tables_ = tables; }

  // ---- table lookups ----
  // Fills the indexes, the money units and the gift-pack lookup from the data
  // tables, and connects the player record and the form layer wherever
  // nothing else is connected. A second row with a key that must be unique is logged and the
  // first one kept. Calling it again rebuilds everything from the tables.
  void Init();
  void Init(const sl::DataTableManager& tables);

  const std::string& GetIdtypeStr(IdType idType) const;
  const std::string& GetAttributeMissingTips(IdType idType) const;
  // One line of reward or condition text: "name+value  " per entry in order,
  // the coin entry (1001, seconds of income) last as "<sprite=100> coins  ".
  // An NPC entry (2001) shows the favour of its 2002 partner; without the
  // partner it is logged and left out.
  std::string GetIdtypeStr(const OrderedDictionary<IdType, int>& dic) const;
  // Background sprite of a gig kind's list cell; empty for other kinds.
  static std::string GetIdtypeBgStr(IdType idType);
  // The NPC of a type (NPCID type + 1), or null.
  const NpcTypeConfigPrototype* GetNpcByNpcType(int npcType) const;
  std::string GetNpcNameByNpcType(int npcType) const;
  int GetTipsValue(int id) const;
  std::string GetTipStrValue(int id) const;
  // Name of the first favour level, in table order, holding favor (ends included).
  std::string GetNpcFavorStr(int favor) const;
  // The NPC's attribute row at a popularity level; a row of defaults when
  // there is none, so the caller always has a row.
  const NPCTypeConfigPlusPrototype& GetNpcConfigByNpcID(int popularityLv, int npcid) const;
  // The first fragment band, in table order, holding the exchange count:
  // its type (0 without one) and its row (null).
  int GetCurPieceType(int exchangetimes) const;
  const PiecePrototype* GetCurPieceConfig(int exchangetimes) const;
  const AVGScenesPrototype* GetScenesConfigByID(int id) const;
  const CuteExpressionIconPrototype* GetEmojiConfigByID(int id) const;
  std::string GetExpressionSkinName(int id) const;
  // Sum of the player's integer attributes the item lists; 0 for an ordinary
  // item ("0") and for an id no Item row has (logged).
  int GetItemCompAtNum(int id) const;
  // The bullet chats of a level from the bad (isnegative not 0) or the good
  // pool; empty for a level without any.
  std::vector<const BulletChatPrototype*> GetCurLvBC(int lv, int isnegative) const;
  // A random first name followed by a random last name, read from the name
  // tables (no Init needed); a missing or empty table gives an empty part.
  std::string RandomFakeName() const;

  // ---- indexes (filled by Init) ----
  const sl::DataTable<NumberConversionPrototype>* PrototypesNumber = nullptr;
  OrderedDictionary<IdType, std::string> idtypestrDic;
  OrderedDictionary<IdType, std::string> idtypeTipsDic;
  OrderedDictionary<int, const NpcTypeConfigPrototype*> NpcNameDict;
  OrderedDictionary<int, int> TipsDict;
  OrderedDictionary<int, std::string> TipFormalDict;
  OrderedDictionary<std::string, std::pair<int, int>> NpcFavorDic;
  OrderedDictionary<int, OrderedDictionary<int, const NPCTypeConfigPlusPrototype*>> NpcConfigDic;
  OrderedDictionary<int, const PiecePrototype*> PieceConfiDic;
  OrderedDictionary<int, std::pair<int, int>> PieceLimitDic;
  OrderedDictionary<int, const AVGScenesPrototype*> ScenesConfigDic;
  OrderedDictionary<int, const CuteExpressionIconPrototype*> CuteEmojiConfigDic;
  OrderedDictionary<int, std::string> ExpressionSkinDic;
  OrderedDictionary<int, const ItemPrototype*> ItemDic;
  OrderedDictionary<int, std::vector<const BulletChatPrototype*>> bulletChatGoodDic;
  OrderedDictionary<int, std::vector<const BulletChatPrototype*>> bulletChatBadDic;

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
  // number drawn from rewarddown to rewardup, as a two-decimal money text with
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

  ToolsComponent();
  ~ToolsComponent() override;

 private:
  const sl::DataTableManager* Tables() const;
  void ClearIndexes();
  void ConnectPlayerRecord();
  std::string CoinText(int seconds) const;

  sl::Random& Rng() const;
  CoinAmount Income() const;
  CoinAmount DrawGift(const ZhiBoJianLiWuPrototype& gift, const CoinAmount& base) const;

  CoinUnitTable units_;
  CoinPurse purse_;
  IMoneyNotices* notices_ = nullptr;
  IRewardReceiver* receiver_ = nullptr;
  GiftPackLookup giftPacks_;
  sl::Random* random_ = nullptr;
  IPlayerAttributes* attributes_ = nullptr;
  std::function<std::string(int)> coinText_;
  const sl::DataTableManager* tables_ = nullptr;
  NPCTypeConfigPlusPrototype defaultNpcConfig_;
  // The player record as the seams above see it, made by Init when the game
  // has connected nothing else.
  std::unique_ptr<PlayerRecordLink> recordLink_;
  std::unique_ptr<ICoinStore> recordStore_;
  std::unique_ptr<FormMoneyNotices> formNotices_;
};

}  // namespace game
