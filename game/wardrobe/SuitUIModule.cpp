/*
 * Answers questions about suits from the data tables, keeps the fragment counts and carries out
 * level-ups. Levels live in SuitProfile; fragments live in a text of PlayerProfile, which
 * LoadDebris reads once into SuitDebrisDic_ and StoreDebris writes back after a change. Lookups go
 * through RowsOf, RowOfLevel and PlusRow, and most of them take level -1 to mean the suit's
 * current level. SuitLevelUp ties it together: it spends the fragments, raises the level, grants
 * the bonus of the new level and tells the other modules and forms.
 */
#include "game/wardrobe/SuitUIModule.h"

#include <memory>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/economy/CoinModule.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/wardrobe/SuitAdSource.h"
#include "game/wardrobe/SuitEvents.h"
#include "game/wardrobe/SuitProfile.h"
#include "game/wardrobe/WardrobeText.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

void SuitUIModule::OnLoad() {
  BaseModule::OnLoad();
  SuitAdSource::Install();
}

void SuitUIModule::Release() {
  // Takes back what OnLoad installed, so the ad form is no longer handed this source.
  AdSuitSource::SetCurrent(nullptr);
  BaseModule::Release();
}

namespace {

// Both the open and the close event carry this number, so they act on the same dot.
constexpr int kSuitRedDot = 8;

template <class TRow>
const sl::DataTable<TRow>* Table() {
  const sl::DataTableManager* tables = MainGame::DataTable();
  // With no table manager the result is null; the row readers then find nothing, and the lookups
  // end in null, -1 or empty text.
  return tables ? tables->GetDataTable<TRow>() : nullptr;
}

// The suit's level rows, read by id 1 to the row count.
std::vector<const SuitPrototype*> RowsOf(int type) {
  std::vector<const SuitPrototype*> out;
  const auto* table = Table<SuitPrototype>();
  if (!table) return out;
  // The ids are expected to run from 1 without gaps, since a row with an id above the count is not
  // reached. The result is in id order, and GetNextSuitItemDataByType relies on that being level
  // order.
  for (int id = 1; id <= table->Count(); ++id) {
    const SuitPrototype* r = table->GetDataRow(id);
    if (r && r->Type == type) out.push_back(r);
  }
  return out;
}

void Fire(std::shared_ptr<sl::GameEventArgs> e) {
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::move(e));
}

}  // namespace

SuitProfile* SuitUIModule::Suits() {
  GetSvrDataComponent* store = MainGame::GetSvrData();
  return store ? store->Get<SuitProfile>(UserDataType::SuitProfile) : nullptr;
}

PlayerProfile* SuitUIModule::Player() {
  GetSvrDataComponent* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

int SuitUIModule::CurrentLevel(int type) const {
  const SuitProfile* suits = Suits();
  return suits ? suits->GetSuitLevelByType(type) : 0;
}

// ------------------------------------------------------------- fragments

void SuitUIModule::LoadDebris() {
  // The map is read from the record only once; after that the map leads and the text follows it.
  if (SuitDebrisDic_) return;
  SuitDebrisDic_.emplace();
  PlayerProfile* p = Player();
  if (!p) return;
  const std::string text = p->GetStringValue(IdType::FragmentNum);
  // "-1" and the empty text both stand for no fragments stored.
  if (text == "-1" || text.empty()) return;
  for (auto [type, count] : wardrobe::ParseIntPairs(text, "FragmentNum")) {
    if (type == -1) continue;
    // A stored count below 0 can only come from a damaged text; holding
    // less than nothing would make every later spend wrong.
    if (count < 0) {
      sl::Log::Warning("FragmentNum: fragment type " + std::to_string(type) + " held " + std::to_string(count) +
                       "; read as 0.");
      count = 0;
    }
    // For example "1,5|2,-3|-1,4" gives type 1 a count of 5 and type 2 a count of 0, and drops the
    // last pair.
    SuitDebrisDic_->Set(type, count);
  }
}

void SuitUIModule::StoreDebris() {
  PlayerProfile* p = Player();
  if (!p) {
    sl::Log::Error("SuitUIModule: there is no player record; the fragments are not saved.");
    return;
  }
  // The text is rebuilt from the whole map, so LoadDebris must have run first: without it the
  // optional is empty and must not be dereferenced.
  std::string text;
  for (const auto& [type, count] : *SuitDebrisDic_) {
    if (!text.empty()) text += '|';
    text += std::to_string(type) + "," + std::to_string(count);
  }
  p->ChangeStringValue(IdType::FragmentNum, text, true, false);
}

bool SuitUIModule::AddSuitDebrisCount(int type, int count) {
  // Checked before the map is touched, so a change that could not be stored is not made in memory
  // either.
  if (!Player()) {
    sl::Log::Error("SuitUIModule: there is no player record; the fragments are not changed.");
    return false;
  }
  LoadDebris();
  const int upLine = GetSuitDebrisUpLineByType(type, -1);
  int now = 0;
  if (int* held = SuitDebrisDic_->Find(type)) {
    now = *held + count;
    // A spend larger than the stock is refused as a whole. With 4 held and a count of -10 the sum
    // is -6, the method returns false and the 4 stay. SuitLevelUp uses this as its test for enough
    // fragments.
    if (now < 0) return false;
    *held = now;
  } else {
    if (count < 0) return false;
    now = count;
    SuitDebrisDic_->Set(type, now);
  }
  // A suit at its highest level has no next cost (-1): nothing to light.
  if (upLine >= 0 && now >= upLine) Fire(std::make_shared<RedDotOpenEventArgs>(kSuitRedDot));
  StoreDebris();
  return true;
}

int SuitUIModule::GetSuitDebrisCountByType(int type) {
  LoadDebris();
  if (const int* held = SuitDebrisDic_->Find(type)) return *held;
  // Reading an unknown type enters it with 0 and writes the record, so this getter can change both
  // the map and the saved text. Don't call it while looping over the map.
  SuitDebrisDic_->Set(type, 0);
  StoreDebris();
  return 0;
}

// ---------------------------------------------------------------- lookups

const SuitPrototype* SuitUIModule::RowOfLevel(int type, int level) const {
  for (const SuitPrototype* r : RowsOf(type)) {
    if (r->Level == level) return r;
  }
  return nullptr;
}

int SuitUIModule::GetSuitDebrisUpLineByType(int type, int level) {
  // The cost belongs to the step up from the given level, so it stands in the row above it: at
  // level 2 the Piece of the level 3 row is returned. At the highest level there is no such row
  // and the answer is -1.
  if (level == -1) level = CurrentLevel(type);
  const SuitPrototype* r = RowOfLevel(type, level + 1);
  return r ? r->Piece : -1;
}

int SuitUIModule::GetSuitPieceTypeBySuitTypeAndLevel(int type, int level) {
  // Reads the same next-level row as GetSuitDebrisUpLineByType, so for one suit and level the type
  // and the cost belong together.
  if (level == -1) level = CurrentLevel(type);
  const SuitPrototype* r = RowOfLevel(type, level + 1);
  return r ? r->PieceType : -1;
}

const SuitPrototype* SuitUIModule::GetSuitItemDataByType(int type, int level) {
  // Unlike the two methods above, this takes the row of the level itself, not the one after it.
  if (level == -1) level = CurrentLevel(type);
  return RowOfLevel(type, level);
}

std::string SuitUIModule::GetSuitItemMessageByType(int type, int level) {
  const SuitPrototype* r = GetSuitItemDataByType(type, level);
  return r ? r->Describe : std::string();
}

const SuitPrototype* SuitUIModule::GetNextSuitItemDataByType(int type, int level) {
  if (level == -1) level = CurrentLevel(type);
  auto rows = RowsOf(type);
  // The level serves as an index: with rows for levels 1, 2, 3 in order, index 2 is level 3, the
  // first one above level 2. Rows with icon "0" are passed over, so the result can lie several
  // levels ahead, or be null when no later row has an icon.
  for (size_t i = level < 0 ? 0 : static_cast<size_t>(level); i < rows.size(); ++i) {
    if (rows[i]->Icon != "0") return rows[i];
  }
  return nullptr;
}

// The row count doubles as the highest level, which SuitLevelUp uses as its limit. That holds as
// long as a suit's levels are numbered from 1 without gaps.
int SuitUIModule::GetSuitLevelCountByType(int type) const { return static_cast<int>(RowsOf(type).size()); }

const SuitPlusPrototype* SuitUIModule::PlusRow(int type) const {
  const auto* table = Table<SuitPlusPrototype>();
  if (!table) return nullptr;
  for (int id = 1; id <= table->Count(); ++id) {
    const SuitPlusPrototype* r = table->GetDataRow(id);
    if (r && r->Type == type) return r;
  }
  return nullptr;
}

std::string SuitUIModule::GetSuitNameByType(int type) const {
  const SuitPlusPrototype* r = PlusRow(type);
  return r ? r->Name : std::string();
}

std::string SuitUIModule::GetSuitIconByType(int type, bool /*isBig*/) const {
  const SuitPlusPrototype* r = PlusRow(type);
  return r ? r->Icon : std::string();
}

std::string SuitUIModule::GetSuitDebrisIconByType(int type) const {
  const SuitPlusPrototype* r = PlusRow(type);
  return r ? r->SuiPianIcon : std::string();
}

bool SuitUIModule::CheckSuitCanLevelUp() {
  LoadDebris();
  // Copy the keys: reading a count may enter a new type into the map.
  std::vector<int> types;
  for (const auto& [type, count] : *SuitDebrisDic_) types.push_back(type);
  for (int k : types) {
    const int p = GetSuitPieceTypeBySuitTypeAndLevel(k, -1);
    if (p == -1) continue;
    const int cost = GetSuitDebrisUpLineByType(p, -1);
    // The cost >= 0 test matters: without it a count of 0 would pass against the -1 that means no
    // next level.
    if (cost >= 0 && GetSuitDebrisCountByType(p) >= cost) return true;
  }
  return false;
}

int SuitUIModule::GetSuitItemAddCoinSubByType(int type) {
  // The bonus in the rows is a running total, while the profile adds amounts up, so only the
  // difference to the previous bonus row is returned. With totals of 10 at level 2 and 25 at level
  // 5, level 5 gives 15, level 2 gives 10, and level 3, which has no bonus row, gives 0.
  const int level = CurrentLevel(type);
  std::vector<const SuitPrototype*> bonusRows;
  for (const SuitPrototype* r : RowsOf(type)) {
    if (r->Data != "0") bonusRows.push_back(r);
  }
  int current = -1;
  for (size_t i = 0; i < bonusRows.size(); ++i) {
    if (bonusRows[i]->Level == level) current = static_cast<int>(i);
  }
  if (current < 0) return 0;
  auto valueOf = [](const SuitPrototype* r) {
    auto items = wardrobe::ParseIntList(r->Data, "Suit.Data");
    // The list holds the item first and its total second; a shorter list counts as 0.
    return items.size() >= 2 ? items[1] : 0;
  };
  const int now = valueOf(bonusRows[current]);
  return current > 0 ? now - valueOf(bonusRows[current - 1]) : now;
}

// --------------------------------------------------------------- level-up

SuitLevelUpResult SuitUIModule::SuitLevelUp(int type) {
  SuitProfile* suits = Suits();
  if (!suits) {
    sl::Log::Error("SuitUIModule: there is no suit record; suit " + std::to_string(type) + " does not level up.");
    return SuitLevelUpResult::NoRecord;
  }
  const int level = suits->GetSuitLevelByType(type);
  if (level >= GetSuitLevelCountByType(type)) return SuitLevelUpResult::AtMaxLevel;

  ToolsComponent* tools = MainGame::Tools();
  sl::UIManager* ui = MainGame::UI();
  // Type and cost are read before the level goes up; afterwards the same calls would describe the
  // following step.
  const int pieceType = GetSuitPieceTypeBySuitTypeAndLevel(type, -1);
  const int cost = GetSuitDebrisUpLineByType(type, level);
  // This call both tests and pays. When it fails nothing has been spent, and the dialog offers a
  // way to get more fragments.
  if (!AddSuitDebrisCount(pieceType, -cost)) {
    if (ui) {
      DialogParams d;
      d.Mode = 1;
      d.Title = "提示";
      d.Message = "碎片不足";
      d.Replenish = tools ? tools->GetAttributeMissingTips(IdType::FragmentNum) : std::string();
      d.ConfirmText = "前往";
      const bool fromVideos = tools && pieceType == tools->GetTipsValue(8);
      // The dialog outlives this call, so the handler captures only the flag and fetches the UI
      // manager again when it is tapped.
      d.OnClickConfirm = [fromVideos](const std::any&) {
        sl::UIManager* u = MainGame::UI();
        if (!u) return;
        UIExtension::OpenUIForm(*u, fromVideos ? UIType::ADUI : UIType::ScheduleUIPanel);
        UIExtension::CloseUIForm(*u, UIType::SuitCellUI);
        UIExtension::CloseUIForm(*u, UIType::SuitUI);
      };
      UIExtension::OpenDialog(*ui, std::move(d));
    }
    return SuitLevelUpResult::NotEnoughFragments;
  }

  // Raised only once the fragments are paid. The steps below depend on the new level being stored
  // already.
  suits->AddSuitLevelByType(type);
  Fire(std::make_shared<SuitUpEventArgs>(IdType::Suit));
  // Other suits may still be affordable, so the dot is closed only when the check finds none.
  if (!CheckSuitCanLevelUp()) Fire(std::make_shared<RedDotCloseEventArgs>(kSuitRedDot));
  // The detail form redraws itself when it hears the level-up.

  if (const SuitPrototype* row = GetSuitItemDataByType(type, -1); row && row->Data != "0") {
    // Level -1 above and the current level inside this call both mean the level just reached. Run
    // before the raise, they would pick the bonus of the old level.
    const int count = GetSuitItemAddCoinSubByType(type);
    auto items = wardrobe::ParseIntList(row->Data, "Suit.Data");
    if (!items.empty()) suits->AddSuitItemAddCoinByType(static_cast<IdType>(items[0]), count);
  }
  if (ModuleComponent* modules = MainGame::Module()) {
    // Called after the bonus is stored, so a coin income worked out from the profile includes it.
    if (CoinModule* coins = modules->GetModule<CoinModule>()) coins->CoinAddChange();
  }
  if (ui) {
    DialogParams d;
    d.Mode = 1;
    d.Title = "提示";
    d.Message = "套装等级升级";
    d.ConfirmText = "确认";
    UIExtension::OpenDialog(*ui, std::move(d));
  }
  Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::vector<std::any>{7}));
  // SuitCellUI redraws itself on this result alone, so return it only when the level has really
  // gone up.
  return SuitLevelUpResult::LevelledUp;
}

}  // namespace game
