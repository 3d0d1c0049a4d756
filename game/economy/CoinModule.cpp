/*
 * Works out the idle income per second and pays it by the tick or as a lump sum. Init has to run
 * first to bind tables and records. CoinAddChange then sums the six items into the player record,
 * and the ticker, AddCoin and the text methods read that stored pair back through GetCoinAddCount.
 * Amounts travel as mantissa and exponent, and the tools component adds them, formats them and
 * changes the purse. Release undoes what CoinRun and Init left connected elsewhere: the timer and
 * the text callback.
 */
#include "game/economy/CoinModule.h"

#include <any>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Past this tutorial step the offline income is paid at start.
constexpr int kOfflineGuideStep = 11;

}  // namespace

void CoinModule::Init() {
  auto* tables = MainGame::DataTable();
  auto* store = MainGame::GetSvrData();
  // Both are dereferenced below. Returning here binds nothing, so the pointers keep whatever they
  // held before.
  if (!tables || !store) {
    sl::Log::Error("CoinModule.Init: the data tables or the player-data store are missing; the income stays as stored.");
    return;
  }
  Init(*tables, store->Get<PlayerProfile>(UserDataType::PlayerProfile), store->Get<SuitProfile>(UserDataType::SuitProfile),
       nullptr);
}

void CoinModule::Init(const sl::DataTableManager& tables, PlayerProfile* profile, SuitProfile* suit,
                      ToolsComponent* tools) {
  Prototypes = tables.GetDataTable<ClothesLevelPrototype>();
  PrototypesNumber = tables.GetDataTable<NumberConversionPrototype>();
  PlayerProfile_ = profile;
  SuitProfile_ = suit;
  tools_ = tools;
  // A new binding may bring another table or record, so each item may log its missing level once
  // more.
  for (bool& w : warnedBeyondTable_) w = false;
  if (!Prototypes) sl::Log::Error("CoinModule.Init: the ClothesLevel table is not loaded; the income is not recomputed.");
  if (!PlayerProfile_) sl::Log::Error("CoinModule.Init: there is no player record; coins cannot be earned.");
  // Cleared first, so that a repeated Init on a record without an exit time does not hand out the
  // value of the earlier one.
  exitTimeAtEntry_.reset();
  if (PlayerProfile_ && PlayerProfile_->HasLongValue(IdType::LastExitTime)) {
    exitTimeAtEntry_ = PlayerProfile_->GetLongValue(IdType::LastExitTime);
  }
  if (ToolsComponent* t = Tools()) {
    // The callback captures this module's address, which is why Release has to replace it with an
    // empty one.
    t->SetCoinText([this](int seconds) { return GetCoinString(seconds); });
  }
}

void CoinModule::Release() {
  CoinStop();
  if (ToolsComponent* t = Tools()) t->SetCoinText({});
}

ToolsComponent* CoinModule::Tools() const { return tools_ ? tools_ : MainGame::Tools(); }

std::optional<int64_t> CoinModule::TakeExitTimeAtEntry() {
  // Copied before the reset, so the first caller gets the value and later ones get nothing until
  // Init captures it again.
  auto taken = exitTimeAtEntry_;
  exitTimeAtEntry_.reset();
  return taken;
}

// ---------------------------------------------------------------- income

float CoinModule::GetSuitItemAddCoinByType(const SuitProfile* suit, IdType type) {
  return SuitProfile::GetSuitItemAddCoinByType(suit, type);
}

float CoinModule::SuitBonus(IdType levelId) const { return GetSuitItemAddCoinByType(SuitProfile_, levelId); }

const ClothesLevelPrototype* CoinModule::LevelRow(int level) const {
  if (!Prototypes || Prototypes->Count() == 0) return nullptr;
  if (level < 0) level = 0;
  // With rows 1 to 50, level 0 reads row 1 and level 49 reads row 50.
  if (const auto* row = Prototypes->GetDataRow(level + 1)) return row;
  const auto* last = Prototypes->MaxIdDataRow();
  // Level 60 looks for row 61; the last id, 50, is lower, so row 50 is used. If the missing row is
  // a gap inside the table, the lowest row is used instead.
  return (last && last->Id() < level + 1) ? last : Prototypes->MinIdDataRow();
}

CoinAmount CoinModule::ItemIncome(const ClothesLevelPrototype& row, UpClothesType type, float bonus) const {
  const auto block = row.Item(static_cast<int>(type));
  // A row without an income cell for this item adds zero to the sum.
  if (!block.Income) return CoinAmount();
  ToolsComponent* tools = Tools();
  if (!tools) return CoinAmount();
  const CoinAmount cell = tools->ChangeCoinType(*block.Income);
  // The bonus comes on top of the full cell: an income of 200 with a bonus of 0.3 yields 260, and
  // a bonus of 0 leaves it at 200.
  return cell * (1.0 + static_cast<double>(bonus));
}

CoinAmount CoinModule::ItemIncome(UpClothesType type) const {
  if (!PlayerProfile_) return CoinAmount();
  const auto& item = UpClothesInfo(type);
  const int level = PlayerProfile_->GetIntValue(item.levelId);
  const ClothesLevelPrototype* row = LevelRow(level);
  if (!row) return CoinAmount();
  const int i = static_cast<int>(type);
  // The clamp matches the one in LevelRow, so a negative level that reads row 1 is not reported.
  // CoinNumber calls LevelRow directly and never reaches this warning.
  if (row->Id() != std::max(level, 0) + 1 && !warnedBeyondTable_[i]) {
    warnedBeyondTable_[i] = true;
    sl::Log::Warning(std::string("CoinModule: ") + item.memberName + " is at level " + std::to_string(level) +
                     ", which the ClothesLevel table has no row for; it yields the income of row " +
                     std::to_string(row->Id()) + ".");
  }
  return ItemIncome(*row, type, SuitBonus(item.levelId));
}

void CoinModule::CoinAddChange() {
  // Without rows each item would yield zero, and storing that sum would wipe out the income kept
  // in the record.
  if (!Prototypes || Prototypes->Count() == 0) return;
  if (!PlayerProfile_) {
    sl::Log::Error("CoinModule.CoinAddChange: there is no player record.");
    return;
  }
  ToolsComponent* tools = Tools();
  if (!tools) {
    sl::Log::Error("CoinModule.CoinAddChange: there is no tools component.");
    return;
  }
  // Lighting first, hair last, as the income has always been summed.
  CoinAmount sum = ItemIncome(UpClothesType::lighting);
  for (UpClothesType t : {UpClothesType::scene, UpClothesType::necklace, UpClothesType::earrings,
                          UpClothesType::clothes, UpClothesType::hair}) {
    sum = tools->AddCoin(sum, ItemIncome(t));
  }
  // Mantissa and exponent form one amount and must be written together: GetCoinAddCount would
  // otherwise join a new half with an old one.
  PlayerProfile_->ChangeFloatValue(IdType::SecondCoin1, sum.Mantissa, true, false);
  PlayerProfile_->ChangeFloatValue(IdType::SecondCoin2, sum.Exponent, true, false);
  PostIncomeRefresh(sum);
  PostCoinRefresh();
}

CoinAmount CoinModule::GetCoinAddCount() const {
  if (!PlayerProfile_) return CoinAmount();
  return CoinAmount(PlayerProfile_->GetFloatValue(IdType::SecondCoin1),
                    PlayerProfile_->GetFloatValue(IdType::SecondCoin2));
}

// ---------------------------------------------------------------- purse

void CoinModule::ChangeCoin() {
  ToolsComponent* tools = Tools();
  if (!tools || !PlayerProfile_) {
    sl::Log::Error("CoinModule.ChangeCoin: no tools component or player record; the tick pays nothing.");
    return;
  }
  // The tools component writes the purse and posts refresh command 1.
  tools->ChangePlayerCoin(true, GetCoinAddCount());
}

void CoinModule::AddCoin(int seconds) {
  if (seconds <= 0) {
    if (seconds < 0) sl::Log::Warning("CoinModule.AddCoin: " + std::to_string(seconds) + " seconds pay nothing.");
    return;
  }
  ToolsComponent* tools = Tools();
  if (!tools || !PlayerProfile_) {
    sl::Log::Error("CoinModule.AddCoin: no tools component or player record; " + std::to_string(seconds) +
                   " seconds of income are not paid.");
    return;
  }
  // Multiplied once instead of ticking: at 2 coins per second, 3600 seconds pay 7200 in a single
  // purse change. The rate is the one stored now, even if it was different during those seconds.
  tools->ChangePlayerCoin(true, GetCoinAddCount() * static_cast<double>(seconds));
}

std::string CoinModule::GetAddCoinStr(int seconds) const {
  ToolsComponent* tools = Tools();
  if (!tools) return "0";
  // The last argument picks the form: true keeps the '|' between number and unit, false in
  // GetCoinString leaves it out.
  return tools->ChangeCoinTypeToString(GetCoinAddCount() * static_cast<double>(std::max(seconds, 0)), true);
}

std::string CoinModule::GetCoinString(int seconds) const {
  ToolsComponent* tools = Tools();
  if (!tools) return "0";
  return tools->ChangeCoinTypeToString(GetCoinAddCount() * static_cast<double>(std::max(seconds, 0)), false);
}

void CoinModule::CoinRun() {
  // The test is strict: step 11 itself does not open the panel, step 12 does.
  if (PlayerProfile_ && PlayerProfile_->GetIntValue(IdType::CurrentGuideId) > kOfflineGuideStep) {
    if (auto* ui = MainGame::UI()) {
      UIExtension::OpenUIForm(*ui, UIType::OffLineUiPanel);
    } else {
      sl::Log::Warning("CoinModule.CoinRun: there is no form layer; the offline income panel is not shown.");
    }
  }
  ChangeCoin();
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Error("CoinModule.CoinRun: there is no task component; coins do not grow.");
    return;
  }
  // The old timer has to go before its id is overwritten, or it would keep paying with no id left
  // to delete it by.
  CoinStop();
  task = tasks->AddTimeTask(1.0f, [this] { ChangeCoin(); }, 0);
}

void CoinModule::CoinStop() {
  if (task.empty()) return;
  // The id is cleared even when there is no task component, so a second stop does nothing.
  if (auto* tasks = MainGame::Task()) tasks->Delete(task);
  task.clear();
}

// ---------------------------------------------------------------- main form

std::optional<std::string> CoinModule::UnitOf(float exponent) const {
  if (!PrototypesNumber) return std::nullopt;
  // Ids are expected to run from 1 without gaps; the search ends at the first missing one, and
  // units behind it are not found.
  for (int id = 1; id <= PrototypesNumber->Count(); ++id) {
    const auto* row = PrototypesNumber->GetDataRow(id);
    if (!row) break;
    // Compared exactly, so an exponent that lies between two rows gets no unit instead of the
    // nearest one.
    if (static_cast<float>(row->StfCountingMethod) == exponent) return row->characterstring;
  }
  return std::nullopt;
}

void CoinModule::PostIncomeRefresh(const CoinAmount& income) const {
  auto* pool = MainGame::Event();
  if (!pool) return;
  std::vector<std::any> args{2, income.Mantissa};
  // The unit is left out, not sent empty, when no row matches. Receivers must check the argument
  // count before reading the third value.
  if (auto unit = UnitOf(income.Exponent)) args.emplace_back(*unit);
  pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::move(args)));
}

void CoinModule::PostCoinRefresh() const {
  auto* pool = MainGame::Event();
  if (!pool || !PlayerProfile_) return;
  // The braces make one element holding the integer 1; parentheses would make a vector with one
  // empty element.
  std::vector<std::any> args{1};
  // This is the exponent of the purse, while PostIncomeRefresh uses that of the income; the two
  // can have different units.
  if (auto unit = UnitOf(PlayerProfile_->GetFloatValue(IdType::Coin2))) args.emplace_back(*unit);
  pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::move(args)));
}

}  // namespace game
