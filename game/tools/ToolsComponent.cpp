/*
 * Builds lookup indexes from the loaded data tables and answers the game's questions about texts,
 * NPCs, items and names from them. Init has to run before the lookups give anything but defaults;
 * it also fills in the purse store, reward receiver, attribute source and notices that nobody has
 * supplied. Coin changes pass from money text through the unit table to the purse, and then to the
 * notices. Gift packs are looked up by id, read into a dictionary and granted entry by entry, with
 * coins taking that same path. Calls into supplied callbacks and receivers run under a guard, so a
 * failure there leaves the default result.
 */
#include "game/tools/ToolsComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/shell/MainGame.h"
#include "game/tools/FormMoneyNotices.h"
#include "game/tools/PlayerRecordLink.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"

namespace game {
namespace {

// Ids come from the server's reply: keep log lines short whatever it sends.
std::string Shown(std::string_view text) {
  constexpr size_t kMax = 64;
  // A text of 64 bytes is shown whole; a longer one keeps its first 64 and gains three dots.
  if (text.size() <= kMax) return std::string(text);
  return std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

ToolsComponent::ToolsComponent() = default;
ToolsComponent::~ToolsComponent() = default;

void ToolsComponent::OnInit() {
  // The lookup indexes start empty here and are filled by Init at main-game entry.
  ClearIndexes();
  FrameworkComponent::OnInit();
}

const sl::DataTableManager* ToolsComponent::Tables() const {
  // A table manager set on this component takes precedence over the game's own.
  return tables_ ? tables_ : MainGame::DataTable();
}

// Many of these indexes hold pointers to table rows, and several keep the first row they see. They
// have to be emptied before a refill, or rows of an earlier load would win over the new ones.
void ToolsComponent::ClearIndexes() {
  PrototypesNumber = nullptr;
  idtypestrDic.Clear();
  idtypeTipsDic.Clear();
  NpcNameDict.Clear();
  TipsDict.Clear();
  TipFormalDict.Clear();
  NpcFavorDic.Clear();
  NpcConfigDic.Clear();
  PieceConfiDic.Clear();
  PieceLimitDic.Clear();
  ScenesConfigDic.Clear();
  CuteEmojiConfigDic.Clear();
  ExpressionSkinDic.Clear();
  ItemDic.Clear();
  bulletChatGoodDic.Clear();
  bulletChatBadDic.Clear();
}

namespace {

// Rows of a table in file order; none when the table is not loaded.
template <class TRow>
const std::vector<const TRow*>& RowsOf(const sl::DataTableManager& tables) {
  // The function returns a reference, so the empty result needs static storage.
  static const std::vector<const TRow*> kNone;
  const auto* table = tables.GetDataTable<TRow>();
  if (!table) {
    sl::Log::Warning(std::string("Table ") + TRow::kTableName + " is not loaded; its lookups give their defaults");
    return kNone;
  }
  return table->GetAllDataRows();
}

// Adds a key that the table holds once; a second row is a table error that
// costs only itself.
template <class K, class V>
void AddUnique(OrderedDictionary<K, V>& index, const K& key, V value, const char* table, const std::string& shownKey,
               int rowId) {
  // Tested before Set, because Set would replace the first row's value.
  if (index.Contains(key)) {
    sl::Log::Error(std::string("Table ") + table + ": row " + std::to_string(rowId) + " repeats key " + shownKey +
                   "; the first row is kept");
    return;
  }
  index.Set(key, std::move(value));
}

}  // namespace

void ToolsComponent::Init() {
  const sl::DataTableManager* tables = Tables();
  // Returns before anything is cleared, so lookups built earlier stay as they were.
  if (!tables) {
    sl::Log::Error("The tools lookups cannot be built: no data tables");
    return;
  }
  Init(*tables);
}

// Can be run again to rebuild the indexes and units. The gift-pack lookup and the player
// connections are filled only where they are still unset, so supplied ones survive.
void ToolsComponent::Init(const sl::DataTableManager& tables) {
  ClearIndexes();

  PrototypesNumber = tables.GetDataTable<NumberConversionPrototype>();
  units_ = CoinUnitTable::FromRows(RowsOf<NumberConversionPrototype>(tables));

  for (const auto* row : RowsOf<NpcTypeConfigPrototype>(tables)) {
    AddUnique(NpcNameDict, row->NPCID, row, row->kTableName, std::to_string(row->NPCID), row->Id());
  }
  for (const auto* row : RowsOf<AttributePrototype>(tables)) {
    const IdType key = static_cast<IdType>(row->ID);
    // Option and PointOut must come from the same row, so a repeated ID skips both. AddUnique is
    // called here just for its error message; it adds nothing for a key already present.
    if (idtypestrDic.Contains(key)) {
      AddUnique(idtypestrDic, key, row->Option, row->kTableName, std::to_string(row->ID), row->Id());
      continue;
    }
    idtypestrDic.Set(key, row->Option);
    idtypeTipsDic.Set(key, row->PointOut);
  }
  const auto& tips = RowsOf<TipsPrototype>(tables);
  for (const auto* row : tips) AddUnique(TipsDict, row->Id(), row->number, row->kTableName, std::to_string(row->Id()), row->Id());
  // This second pass stays silent about repeated ids, since the pass above has logged them. Both
  // indexes keep the first row.
  for (const auto* row : tips) {
    if (!TipFormalDict.Contains(row->Id())) TipFormalDict.Set(row->Id(), row->formal);
  }
  for (const auto* row : RowsOf<HaoGanDuPrototype>(tables)) {
    // The level name is the key and the two points are its bounds. File order is kept, and
    // GetNpcFavorStr depends on it when bands overlap.
    AddUnique(NpcFavorDic, row->HaoGanDuLevel, std::make_pair(row->HaoGanDuPoint1, row->HaoGanDuPoint2),
              row->kTableName, "'" + row->HaoGanDuLevel + "'", row->Id());
  }
  for (const auto* row : RowsOf<NPCTypeConfigPlusPrototype>(tables)) {
    // An NPC may appear once per level: level 1 NPC 5 and level 2 NPC 5 are separate entries,
    // while a second level 1 NPC 5 is logged and dropped.
    AddUnique(NpcConfigDic[row->level], row->NPCid, row, row->kTableName,
              "level " + std::to_string(row->level) + " NPC " + std::to_string(row->NPCid), row->Id());
  }
  for (const auto* row : RowsOf<PiecePrototype>(tables)) {
    if (PieceConfiDic.Contains(row->Id())) continue;  // the first band of an id stands
    PieceConfiDic.Set(row->Id(), row);
    // Filled together with PieceConfiDic, so an id found by its limits also has its row.
    PieceLimitDic.Set(row->Id(), std::make_pair(row->LimitDown, row->LimitUp));
  }
  // In these a later row with the same key replaces the earlier one.
  for (const auto* row : RowsOf<AVGScenesPrototype>(tables)) ScenesConfigDic.Set(row->SceneId, row);
  for (const auto* row : RowsOf<CuteExpressionIconPrototype>(tables)) CuteEmojiConfigDic.Set(row->IconID, row);
  for (const auto* row : RowsOf<ExpressionSkinPrototype>(tables)) ExpressionSkinDic.Set(row->SkinId, row->IconPath);
  for (const auto* row : RowsOf<ItemPrototype>(tables)) ItemDic.Set(row->ItemID, row);
  for (const auto* row : RowsOf<BulletChatPrototype>(tables)) {
    // Exactly 1 marks a negative row; any other value goes to the good pool. Rows of one level
    // collect in file order.
    auto& pool = row->IsNegative == 1 ? bulletChatBadDic : bulletChatGoodDic;
    pool[row->PlayerLevelLimit].push_back(row);
  }

  if (!giftPacks_) {
    // Read at each use, so a reloaded table is followed.
    const sl::DataTableManager* source = &tables;
    // The lookup keeps the address of `tables`, so that manager has to outlive it. Once set, it
    // stays through later Init calls.
    giftPacks_ = [source](int id) -> const LiBaoRewardPrototype* {
      const auto* table = source->GetDataTable<LiBaoRewardPrototype>();
      return table ? table->GetDataRow(id) : nullptr;
    };
  }
  ConnectPlayerRecord();
}

void ToolsComponent::ConnectPlayerRecord() {
  if (!notices_) {
    if (!formNotices_) formNotices_ = std::make_unique<FormMoneyNotices>();
    notices_ = formNotices_.get();
  }
  // With all three supplied from outside, no record link is created.
  if (purse_.Store() && receiver_ && attributes_) return;
  if (!recordLink_) {
    // The link comes first because the coin store is built on it. The receiver and attribute
    // pointers below point into the link without owning it, so it has to live as long as they are
    // used.
    recordLink_ = std::make_unique<PlayerRecordLink>();
    recordStore_ = std::make_unique<ProfileCoinStore<PlayerRecordLink>>(*recordLink_);
  }
  if (!purse_.Store()) purse_.SetStore(recordStore_.get());
  if (!receiver_) receiver_ = recordLink_.get();
  if (!attributes_) attributes_ = recordLink_.get();
}

const std::string& ToolsComponent::GetIdtypeStr(IdType idType) const {
  // Gives the reference something lasting to refer to when the id has no text.
  static const std::string kEmpty;
  const std::string* text = idtypestrDic.Find(idType);
  return text ? *text : kEmpty;
}

const std::string& ToolsComponent::GetAttributeMissingTips(IdType idType) const {
  static const std::string kEmpty;
  const std::string* text = idtypeTipsDic.Find(idType);
  return text ? *text : kEmpty;
}

std::string ToolsComponent::CoinText(int seconds) const {
  if (coinText_) {
    // Stays empty when the supplied callback fails, so the caller still gets a usable string.
    std::string text;
    sl::Runtime::Guard("ToolsComponent.CoinText", [&] { text = coinText_(seconds); });
    return text;
  }
  // The income per second times the duration: 2 coins per second over 60 seconds is shown as 120.
  return units_.Format(Income() * static_cast<double>(seconds), false);
}

// Joins the rewards as "label+value" pairs, each followed by two spaces. Coins are held back in
// `money` and appended last wherever they stand in the dictionary. An id without a label still
// shows its "+value".
std::string ToolsComponent::GetIdtypeStr(const OrderedDictionary<IdType, int>& dic) const {
  std::string text;
  std::string money;
  for (const auto& [key, value] : dic) {
    switch (key) {
      case IdType::NPCFavor:
        break;  // shown with its NPC entry
      // The value counts seconds of income, not coins; CoinText turns it into an amount.
      case IdType::GOLDCOIN:
        // The coin text is filled in literally, never used as a pattern.
        money = sl::ReplaceLiteral("<sprite=100> {0}  ", "{0}", CoinText(value));
        break;
      case IdType::NPCType: {
        // The NPC entry's own value is not shown. With NPCType 3 and NPCFavor 20 the text is the
        // NPCType label followed by "+20".
        const int* favor = dic.Find(IdType::NPCFavor);
        if (!favor) {
          sl::Log::Warning("A reward text has an NPC entry (2001) without its favour (2002); it is left out");
          break;
        }
        text += GetIdtypeStr(key) + "+" + std::to_string(*favor) + "  ";
        break;
      }
      default:
        text += GetIdtypeStr(key) + "+" + std::to_string(value) + "  ";
        break;
    }
  }
  return text + money;
}

std::string ToolsComponent::GetIdtypeBgStr(IdType idType) {
  switch (idType) {
    case IdType::Annunciate_WorkS: return "ScheduleUI/Schedule_CellS_Bg";
    case IdType::Annunciate_WorkA: return "ScheduleUI/Schedule_CellA_Bg";
    case IdType::Annunciate_WorkC: return "ScheduleUI/Schedule_CellC_Bg";
    case IdType::Annunciate_Course: return "ScheduleUI/Schedule_Course_Bg";
    default: return std::string();
  }
}

const NpcTypeConfigPrototype* ToolsComponent::GetNpcByNpcType(int npcType) const {
  // The key is one above npcType, so type 0 finds NPCID 1. The largest int is turned away first
  // because adding 1 would overflow.
  if (npcType == std::numeric_limits<int>::max()) return nullptr;
  const auto* const* row = NpcNameDict.Find(npcType + 1);
  return row ? *row : nullptr;
}

std::string ToolsComponent::GetNpcNameByNpcType(int npcType) const {
  const NpcTypeConfigPrototype* row = GetNpcByNpcType(npcType);
  return row ? row->NpaName : std::string();
}

int ToolsComponent::GetTipsValue(int id) const {
  const int* value = TipsDict.Find(id);
  return value ? *value : 0;
}

std::string ToolsComponent::GetTipStrValue(int id) const {
  const std::string* text = TipFormalDict.Find(id);
  return text ? *text : std::string();
}

std::string ToolsComponent::GetNpcFavorStr(int favor) const {
  for (const auto& [name, points] : NpcFavorDic) {
    // Both bounds belong to the band and the first match in file order wins: with bands 0 to 10
    // and 10 to 20, a favour of 10 gives the first name. A favour outside all bands gives the
    // empty text.
    if (points.first <= favor && favor <= points.second) return name;
  }
  return std::string();
}

const NPCTypeConfigPlusPrototype& ToolsComponent::GetNpcConfigByNpcID(int popularityLv, int npcid) const {
  if (const auto* level = NpcConfigDic.Find(popularityLv)) {
    if (const auto* const* row = level->Find(npcid)) return **row;
  }
  // The function returns a reference, so an unknown level or NPC yields the default row; callers
  // cannot test for null.
  return defaultNpcConfig_;
}

const PiecePrototype* ToolsComponent::GetCurPieceConfig(int exchangetimes) const {
  for (const auto& [id, limits] : PieceLimitDic) {
    // Bounds are inclusive and the first matching band in file order is taken.
    if (limits.first <= exchangetimes && exchangetimes <= limits.second) {
      const auto* const* row = PieceConfiDic.Find(id);
      return row ? *row : nullptr;
    }
  }
  return nullptr;
}

int ToolsComponent::GetCurPieceType(int exchangetimes) const {
  const PiecePrototype* row = GetCurPieceConfig(exchangetimes);
  // 0 also stands for a count that falls in no band.
  return row ? row->type : 0;
}

const AVGScenesPrototype* ToolsComponent::GetScenesConfigByID(int id) const {
  const auto* const* row = ScenesConfigDic.Find(id);
  return row ? *row : nullptr;
}

const CuteExpressionIconPrototype* ToolsComponent::GetEmojiConfigByID(int id) const {
  const auto* const* row = CuteEmojiConfigDic.Find(id);
  return row ? *row : nullptr;
}

std::string ToolsComponent::GetExpressionSkinName(int id) const {
  const std::string* path = ExpressionSkinDic.Find(id);
  return path ? *path : std::string();
}

// Adds up the player's current values of the attributes the item lists: two attributes at 30 and
// 12 give 42. The result follows the player record and is not stored.
int ToolsComponent::GetItemCompAtNum(int id) const {
  const auto* const* found = ItemDic.Find(id);
  if (!found) {
    sl::Log::Warning("Item " + std::to_string(id) + " has no Item row; its attribute sum is 0");
    return 0;
  }
  const ItemPrototype& item = **found;
  // A cell of "0" and an empty list both mean there is nothing to sum, so they return before the
  // attribute source is needed.
  if (item.CompositeAttribute == "0") return 0;
  if (item.CompoAtList.empty()) return 0;
  if (!attributes_) {
    sl::Log::Error("Item " + std::to_string(id) + " sums player attributes but none are connected; it counts 0");
    return 0;
  }
  int64_t sum = 0;
  for (const int attribute : item.CompoAtList) {
    // Reset for each attribute, so a failed read adds 0 instead of the previous value.
    int value = 0;
    sl::Runtime::Guard("ToolsComponent.GetItemCompAtNum",
                       [&] { value = attributes_->GetIntValue(static_cast<IdType>(attribute)); });
    sum += value;
  }
  // A sum beyond an int stays at the limit rather than wrapping.
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<const BulletChatPrototype*> ToolsComponent::GetCurLvBC(int lv, int isnegative) const {
  // Any nonzero flag selects the bad pool. The level has to match exactly; a level without rows
  // gives an empty list, not that of a lower level.
  const auto& pool = isnegative != 0 ? bulletChatBadDic : bulletChatGoodDic;
  const auto* list = pool.Find(lv);
  return list ? *list : std::vector<const BulletChatPrototype*>();
}

namespace {

// A uniformly drawn row of a name table, or null when it has none.
template <class TRow>
const TRow* DrawNameRow(const sl::DataTableManager* tables, sl::Random& random) {
  const auto* table = tables ? tables->GetDataTable<TRow>() : nullptr;
  if (!table || table->Count() <= 0) {
    sl::Log::Warning(std::string("Table ") + TRow::kTableName + " has no rows; that part of the name is empty");
    return nullptr;
  }
  // The draw is a row id, not a position, so the table's ids have to run from 1 without gaps.
  return table->GetDataRow(random.Range(1, table->Count()));
}

}  // namespace

std::string ToolsComponent::RandomFakeName() const {
  // One generator for the whole game: two names drawn in one frame differ.
  sl::Random& random = Rng();
  const sl::DataTableManager* tables = Tables();
  // Drawn in two statements so that the first name always takes the earlier random number; inside
  // one expression the order would be unspecified.
  const auto* first = DrawNameRow<FakeUserFirstNamePrototype>(tables, random);
  const auto* last = DrawNameRow<FakeUserLastNamePrototype>(tables, random);
  return (first ? first->FakeUserFirstName : std::string()) + (last ? last->FakeUserLastName : std::string());
}

sl::Random& ToolsComponent::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

CoinAmount ToolsComponent::ChangeCoinType(std::string_view money) const {
  // An unreadable text becomes the default amount, which a caller cannot tell from a real one. The
  // text form of ChangePlayerCoin calls Parse itself so that it can stop instead.
  return units_.Parse(money).value_or(CoinAmount());
}

// Returns true only when the purse has changed. A refusal also shows the player a toast, while a
// rejected amount just returns false.
bool ToolsComponent::ChangePlayerCoin(bool isAdd, const CoinAmount& money) {
  const CoinPurse::Result result = isAdd ? purse_.Earn(money) : purse_.Pay(money);
  switch (result) {
    case CoinPurse::Result::Refused:
      if (notices_) {
        sl::Runtime::Guard("ToolsComponent.OpenTips", [this] { notices_->OpenTips(kNotEnoughCoins); });
      } else {
        sl::Log::Warning("A payment was refused (not enough coins) with no form layer to tell the player");
      }
      return false;
    case CoinPurse::Result::Rejected:
      return false;
    case CoinPurse::Result::Done:
      break;
  }
  if (notices_) {
    // Read after the change, so the unit belongs to the new balance. An exponent without a unit
    // row gives no text, and the notice goes out without one.
    const std::string* unit = units_.UnitOfExponent(static_cast<int64_t>(purse_.Current().Exponent));
    const std::optional<std::string> text = unit ? std::optional<std::string>(*unit) : std::nullopt;
    // The purse has already changed here, so a failing refresh does not alter the result.
    sl::Runtime::Guard("ToolsComponent.RefreshCoin", [this, &text] { notices_->RefreshCoin(text); });
  }
  return true;
}

bool ToolsComponent::ChangePlayerCoin(bool isAdd, std::string_view money) {
  const auto amount = units_.Parse(money);
  // Parse has logged the reason, and the purse is not touched.
  if (!amount) return false;
  return ChangePlayerCoin(isAdd, *amount);
}

CoinAmount ToolsComponent::Income() const {
  if (!purse_.Store()) {
    sl::Log::Error("The income per second is unknown: no purse is connected");
    // Texts built on the income still come out, for a default amount.
    return CoinAmount();
  }
  return purse_.Store()->GetIncome();
}

CoinAmount ToolsComponent::DrawGift(const ZhiBoJianLiWuPrototype& gift, const CoinAmount& base) const {
  // Every call draws again, so two calls for the same gift can give different amounts. A caller
  // that needs the amount behind a text has to use the overload that hands it back.
  const int times = Rng().Range(gift.rewarddown, gift.rewardup);
  return base * static_cast<double>(times);
}

std::string ToolsComponent::ChangeCoinTypeToString(const ZhiBoJianLiWuPrototype& gift) {
  return units_.FormatGift(DrawGift(gift, Income()), true);
}

std::string ToolsComponent::ChangeCoinTypeToString2(const ZhiBoJianLiWuPrototype& gift) {
  return units_.FormatGift(DrawGift(gift, Income()), false);
}

std::string ToolsComponent::ChangeCoinTypeToString2(const ZhiBoJianLiWuPrototype& gift, CoinAmount& addMoney) {
  // Goes in as the base and comes out as the drawn amount: a base of 200 drawn 3 times leaves 600
  // in addMoney, and the text is written from that same value.
  addMoney = DrawGift(gift, addMoney);
  return units_.FormatGift(addMoney, false);
}

// Reads the id, finds the row and grants its reward before returning it. A null result means
// nothing was granted; a row comes back even when some of its entries were skipped.
const LiBaoRewardPrototype* ToolsComponent::GetReward(std::string_view id) {
  const auto number = sl::ParseInt(id);
  if (!number) {
    sl::Log::Error("Gift pack id '" + Shown(id) + "' is not a number; nothing is granted");
    return nullptr;
  }
  // Stays null when no lookup is set, the lookup fails or the id is unknown, so all three end in
  // the same error.
  const LiBaoRewardPrototype* row = nullptr;
  if (giftPacks_) sl::Runtime::Guard("ToolsComponent.GetReward", [&] { row = giftPacks_(*number); });
  if (!row) {
    sl::Log::Error("Gift pack " + std::to_string(*number) + " has no LiBaoReward row; nothing is granted");
    return nullptr;
  }
  GrantReward(GiftPackReward::Read(row->Reward));
  return row;
}

void ToolsComponent::GrantReward(const RewardDictionary& rewards) {
  for (const auto& [kind, entries] : rewards) {
    for (const auto& [key, text] : entries) {
      switch (kind) {
        // Key 5 with text "K" becomes "5|K". An empty text gives "5|", which reads at the bare
        // exponent. A text that does not parse is logged by Parse and costs this entry alone.
        case IdType::GOLDCOIN: {
          // The key is the mantissa and the text the unit, as a money text says it.
          if (const auto amount = units_.Parse(std::to_string(key) + "|" + text)) ChangePlayerCoin(true, *amount);
          break;
        }
        // For these kinds the key is the amount or the clothes id, and the text is not used.
        case IdType::LikesNum:
        case IdType::SingingSkills:
        case IdType::ActingSkills:
        case IdType::EloquenceLV:
        case IdType::PhysicalStrength:
        case IdType::HairSkin:
        case IdType::ClothesSkin:
        case IdType::EarringSkin:
        case IdType::NecklaceSkin:
        case IdType::SceneSkin:
        case IdType::LightingSkin:
        case IdType::HairAccessorySkin:
          if (!receiver_) {
            sl::Log::Error("A gift-pack gain of " + IdTypeName(kind) + " is lost: no reward receiver is connected");
            break;
          }
          // One failing receiver costs only its own entry.
          sl::Runtime::Guard("ToolsComponent.GrantReward", [this, kind = kind, key = key] {
            if (kind == IdType::PhysicalStrength) {
              receiver_->ChangeStamina(key);
            } else if (kind >= IdType::HairSkin && kind <= IdType::HairAccessorySkin) {
              // The range test relies on the enum numbering the skin kinds between these two. The
              // case labels above decide which kinds get here at all, so a new skin kind needs
              // both a label and a number in the range.
              receiver_->UnlockSkin(key);
            } else {
              // Saved without a change notice; the single event after the loops covers all gains.
              receiver_->AddIntValue(kind, key, true, false);
            }
          });
          break;
        default:
          break;  // other kinds (SpecialSkin among them) give nothing
      }
    }
  }
  // The gains are added quietly and the forms that show them (the main
  // form's likes, bar and badge) may be covered by a form of another group,
  // which does not pause them: they are told to redraw.
  if (!rewards.empty()) {
    // Sent once after all entries, also when none of them gave anything; an empty dictionary sends
    // nothing.
    if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<PlayerInfoRefreshDataEventArgs>(), this);
  }
}

}  // namespace game
