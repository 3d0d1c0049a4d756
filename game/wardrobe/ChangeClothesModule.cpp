/*
 * Keeps the list of unlocked clothes ids, extends it when a row's condition comes true or a reward
 * names an item, and answers lookups over the clothes tables. Attribute and suit changes arrive as
 * events and story progress as a direct call; all meet in checkChangeValue, which tests the rows
 * of that kind and passes the met ones to UnlockSkin. A new id goes into unlockSkinList and the
 * whole list is then written to the player record. InitProfile has to run first, since it binds
 * the records and reads the stored list.
 */
#include "game/wardrobe/ChangeClothesModule.h"

#include <algorithm>
#include <any>
#include <memory>

#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/liveroom/MQHProfile.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/reddot/RedDotEvents.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGProfile.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/wardrobe/SuitEvents.h"
#include "game/wardrobe/SuitProfile.h"
#include "game/wardrobe/SuitUIModule.h"
#include "game/wardrobe/WardrobeText.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {
namespace {

// The index is the part number and the text is what the table rows hold in Type, so the order has
// to stay as it is.
constexpr const char* kItemTypeNames[] = {"Hair",     "Clothes", "Earring", "Necklace", "Scene",
                                          "Lighting", "Suit",    "Special", "Expression"};

// A range test, so it relies on the six item level kinds being consecutive in IdType; GetLockTip
// also uses the distance from HairLevel as an index.
bool IsItemLevel(int kind) {
  return kind >= static_cast<int>(IdType::HairLevel) && kind <= static_cast<int>(IdType::LightingLevel);
}
bool IsFavour(int kind) {
  return kind == static_cast<int>(IdType::NPCType) || kind == static_cast<int>(IdType::NPCFavor);
}

// Turns a parse exception into an empty optional, so one bad cell counts as not met, or gives no
// tip, and does not stop a pass over the whole table.
std::optional<std::vector<int>> ReadCell(std::string_view cell) {
  try {
    return ChangeClothesPrototype::ParseConditionCell(cell);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

const char* ChangeClothesModule::ItemTypeName(int itemType) {
  if (itemType < 0 || itemType >= static_cast<int>(std::size(kItemTypeNames))) return "";
  return kItemTypeNames[itemType];
}

// -------------------------------------------------------------- lifecycle

void ChangeClothesModule::OnLoad() {
  BaseModule::OnLoad();
  if (sl::EventPool* pool = MainGame::Event()) {
    // The handlers capture this and are registered with this as their key, which Release uses to
    // take them out again.
    pool->Subscribe(PlayerAttributeChangeEventArgs::EventId(), this,
                    [this](const sl::GameEventArgs& e) { checkAttributeChangeValue(e); });
    pool->Subscribe(SuitUpEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { checkSuitLevelChangeValue(e); });
  }
  BindTables();
}

void ChangeClothesModule::Release() {
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Unsubscribe(PlayerAttributeChangeEventArgs::EventId(), this);
    pool->Unsubscribe(SuitUpEventArgs::EventId(), this);
  }
  BaseModule::Release();
}

void ChangeClothesModule::BindTables() {
  const sl::DataTableManager* tables = MainGame::DataTable();
  if (!tables) return;
  changeClothesPrototypes = tables->GetDataTable<ChangeClothesPrototype>();
  changeClothesPlusPrototypes = tables->GetDataTable<ChangeClothesPlusPrototype>();
}

void ChangeClothesModule::InitProfile() {
  // The tables may be loaded after the module (tests, a reload).
  if (!changeClothesPrototypes || !changeClothesPlusPrototypes) BindTables();
  if (!changeClothesPrototypes) sl::Log::Warning("ChangeClothesModule: the ChangeClothes table is not loaded.");
  GetSvrDataComponent* store = MainGame::GetSvrData();
  if (!store) {
    sl::Log::Error("ChangeClothesModule.InitProfile: there is no record store.");
    return;
  }
  playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  mQHProfile = store->Get<MQHProfile>(UserDataType::MQHProfile);
  nPCFavorProfile = store->Get<NPCFavorProfile>(UserDataType::NPCFavorProfile);
  aVGProfile = store->Get<AVGProfile>(UserDataType::AVGProfile);
  suitProfile = store->Get<SuitProfile>(UserDataType::SuitProfile);
  // The stored list is read once; later calls refresh the record pointers but keep the list in
  // memory. With no player record listLoaded_ stays false, so a later call can still read it.
  if (!listLoaded_ && playerProfile) {
    unlockSkinList.clear();
    // A value of "-1" is read as an empty list. Repeated ids are dropped, so 3, 3, 5 gives 3, 5.
    const std::string text = playerProfile->GetStringValue(IdType::UnlockSkin);
    for (int id : wardrobe::ParseIntList(text == "-1" ? std::string() : text, "UnlockSkin")) {
      if (std::find(unlockSkinList.begin(), unlockSkinList.end(), id) == unlockSkinList.end()) unlockSkinList.push_back(id);
    }
    listLoaded_ = true;
  }
}

// ------------------------------------------------------------ unlock pass

void ChangeClothesModule::checkAttributeChangeValue(const sl::GameEventArgs& e) {
  checkChangeValue(static_cast<const PlayerAttributeChangeEventArgs&>(e).ChangeType);
}

void ChangeClothesModule::checkSuitLevelChangeValue(const sl::GameEventArgs& e) {
  checkChangeValue(static_cast<const SuitUpEventArgs&>(e).ChangeType);
}

void ChangeClothesModule::checkAVGChangeValue() { checkChangeValue(IdType::MainPlot); }

// Goes through the clothes rows of the kind that changed and unlocks those whose condition now
// holds. After a HairLevel change (1024) to level 5, a row with "1024|5" unlocks, "1024|6" fails
// IsConditionMet and "1025|3" is passed over by its kind. Kinds not named in the first test, video
// views among them, return at once.
void ChangeClothesModule::checkChangeValue(IdType type) {
  const int kind = static_cast<int>(type);
  // The favour level-up reports NPCFavor; both favour kinds are one branch.
  const bool favour = type == IdType::NPCFavor;
  if (!IsItemLevel(kind) && type != IdType::MainPlot && type != IdType::Suit && !favour) return;
  if (!changeClothesPrototypes) return;
  if (!playerProfile) {
    sl::Log::Warning("ChangeClothesModule: a change came before the records were bound; no clothes are unlocked.");
    return;
  }
  for (const ChangeClothesPrototype* row : changeClothesPrototypes->GetAllDataRows()) {
    if (row->CodeActivation == 1 || row->TaskList.empty()) continue;
    const int rowKind = row->TaskList[0];
    if (favour ? !IsFavour(rowKind) : rowKind != kind) continue;
    if (!IsConditionMet(row->task)) continue;
    // Item levels show the new item on the model at once.
    UnlockSkin(row->Id(), false, IsItemLevel(kind));
    SkinToRedDot(*row);
  }
}

// Judges a cell against the records as they are now; item level, story and suit conditions are
// false while their record is not bound. For favour, "2001|7|2002|3" compares the favour of NPC 7
// with c[3], which is 3; c[2] is not looked at.
bool ChangeClothesModule::IsConditionMet(std::string_view cell) const {
  auto items = ReadCell(cell);
  if (!items) return false;
  const std::vector<int>& c = *items;
  const int kind = c[0];
  if (kind == 0) return true;
  if (IsItemLevel(kind)) return playerProfile && playerProfile->GetIntValue(static_cast<IdType>(kind)) >= c[1];
  if (kind == static_cast<int>(IdType::MainPlot)) {
    return aVGProfile && aVGProfile->plotID >= c[1] && aVGProfile->secID >= c[2];
  }
  if (kind == static_cast<int>(IdType::Suit)) return suitProfile && suitProfile->GetSuitLevelByType(c[1]) >= c[2];
  if (IsFavour(kind)) return FavourOf(c[1]) >= c[3];
  return false;  // video views, unknown kinds: only a reward unlocks them
}

// A missing record or entry reads as 0, so a condition of level 1 or more stays unmet.
int ChangeClothesModule::FavourOf(int npc) const {
  if (npc == kCelebrityNpcType) return mQHProfile ? mQHProfile->LoveCountId : 0;
  if (!nPCFavorProfile) return 0;
  const int* value = nPCFavorProfile->NPCfavorDic.Find(npc);
  return value ? *value : 0;
}

// After loading, ids enter the list here alone, and the test at the top keeps it free of
// duplicates. The id is added before the effect and the save, so the saved list already contains
// it.
bool ChangeClothesModule::UnlockSkin(int id, bool isShowDialog, bool isShowEff) {
  if (CheckUnlockSkin(id)) return false;
  if (isShowDialog) {
    if (sl::UIManager* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::NewClothesTipsUI, std::any(id));
  }
  unlockSkinList.push_back(id);
  if (isShowEff) {
    ModuleComponent* modules = MainGame::Module();
    if (auto* scene = modules ? modules->GetModule<MainGameSceneModule>() : nullptr) scene->ShowChangeClothesEff(id);
  }
  StoreList();
  return true;
}

void ChangeClothesModule::UnlockRewardSkin(int clothesId) {
  if (!listLoaded_) InitProfile();
  // InitProfile may not find the player record, hence the second test: saving from an unread list
  // would replace the stored ids with just this one.
  if (!listLoaded_) {
    sl::Log::Error("ChangeClothesModule: clothes item " + std::to_string(clothesId) +
                   " cannot be unlocked before the player record is loaded.");
    return;
  }
  UnlockSkin(clothesId, false, false);
}

// Writes the complete list, so unlockSkinList has to hold the stored ids by then. If there is no
// player record even after the lookup, the new id stays unlocked in memory but is not saved.
void ChangeClothesModule::StoreList() {
  if (!playerProfile) {
    GetSvrDataComponent* store = MainGame::GetSvrData();
    playerProfile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  }
  if (!playerProfile) {
    sl::Log::Error("ChangeClothesModule: there is no player record; the unlocked clothes are not saved.");
    return;
  }
  playerProfile->ChangeStringValue(IdType::UnlockSkin, wardrobe::JoinIntList(unlockSkinList), true, false);
}

void ChangeClothesModule::SkinToRedDot(const ChangeClothesPrototype& changeClothesPrototype) {
  if (sl::EventPool* pool = MainGame::Event())
    pool->Fire(std::make_shared<RedDotOpenEventArgs>(changeClothesPrototype.Reddot));
}

// ---------------------------------------------------------------- lookups

bool ChangeClothesModule::CheckUnlockSkin(int id) const {
  return std::find(unlockSkinList.begin(), unlockSkinList.end(), id) != unlockSkinList.end();
}

const ChangeClothesPrototype* ChangeClothesModule::GetSkinPrototype(int id) const {
  if (!changeClothesPrototypes) return nullptr;
  for (const ChangeClothesPrototype* row : changeClothesPrototypes->GetAllDataRows()) {
    if (row->Id() == id) return row;
  }
  return nullptr;
}

// Maps the row's part to its worn-skin attribute and compares the stored value with the row's
// Name, not its id. Scene, Lighting and Expression rows have no branch and give false.
bool ChangeClothesModule::CheckSkinBeUsedById(int id) const {
  const ChangeClothesPrototype* row = GetSkinPrototype(id);
  if (!row || !playerProfile) return false;
  IdType worn;
  if (row->Type == "Hair") worn = IdType::HairSkin;
  else if (row->Type == "Clothes") worn = IdType::ClothesSkin;
  else if (row->Type == "Earring") worn = IdType::EarringSkin;
  else if (row->Type == "Necklace") worn = IdType::NecklaceSkin;
  else if (row->Type == "Special") worn = IdType::SpecialSkin;
  // A set's suit piece is worn on the suit part.
  else if (row->Type == "Suit") worn = IdType::HairAccessorySkin;
  else return false;
  return playerProfile->GetStringValue(worn) == row->Name;
}

// Two lists are filled in table order and then joined, so rows 1 locked, 2 unlocked, 3 locked, 4
// unlocked come back as 2, 4, 1, 3. The split goes by the unlocked list alone; a free row that is
// not in it sits in the second group.
std::vector<const ChangeClothesPrototype*> ChangeClothesModule::GetPrototypes(std::string_view itemType) const {
  std::vector<const ChangeClothesPrototype*> unlocked, locked;
  if (!changeClothesPrototypes) return unlocked;
  for (const ChangeClothesPrototype* row : changeClothesPrototypes->GetAllDataRows()) {
    if (row->Type != itemType) continue;
    // A later row with an id already listed is the same item to the list.
    auto listed = [&](const std::vector<const ChangeClothesPrototype*>& v) {
      return std::any_of(v.begin(), v.end(), [&](auto* r) { return r->Id() == row->Id(); });
    };
    if (listed(unlocked) || listed(locked)) continue;
    (CheckUnlockSkin(row->Id()) ? unlocked : locked).push_back(row);
  }
  unlocked.insert(unlocked.end(), locked.begin(), locked.end());
  return unlocked;
}

std::vector<const ChangeClothesPrototype*> ChangeClothesModule::GetPrototypes(int itemType) const {
  const char* name = ItemTypeName(itemType);
  if (!*name) return {};
  return GetPrototypes(std::string_view(name));
}

std::vector<const ChangeClothesPlusPrototype*> ChangeClothesModule::GetSuitPrototypes() const {
  if (!changeClothesPlusPrototypes) return {};
  return changeClothesPlusPrototypes->GetAllDataRows();
}

// Free means the exact text "0"; the cell is not parsed here. An id found in neither the list nor
// the table is not available.
bool ChangeClothesModule::IsAvailable(int id) const {
  if (CheckUnlockSkin(id)) return true;
  const ChangeClothesPrototype* row = GetSkinPrototype(id);
  return row && row->task == "0";
}

bool ChangeClothesModule::IsSuitAvailable(const ChangeClothesPlusPrototype& set) const {
  if (set.UnlockingConditions == "0") return true;
  return std::all_of(set.NameIdList.begin(), set.NameIdList.end(), [&](int id) { return CheckUnlockSkin(id); });
}

// -------------------------------------------------------------- lock tips

std::optional<std::string> ChangeClothesModule::GetLockTip(std::string_view cell) const {
  auto items = ReadCell(cell);
  if (!items) {
    sl::Log::Warning("ChangeClothesModule: the condition '" + std::string(cell) + "' does not read; no lock tip.");
    return std::nullopt;
  }
  const std::vector<int>& c = *items;
  const int kind = c[0];
  // The texts follow the order of the level kinds: "1025|5" takes index 1025 - 1024 = 1 and gives
  // the clothes tip for Lv5. The positions in the cell are the ones IsConditionMet reads, so a
  // change of format has to be made in both.
  static const char* kItemNames[] = {"发型", "衣服", "耳环", "项链", "场景", "光效"};
  if (IsItemLevel(kind)) {
    return std::string(kItemNames[kind - static_cast<int>(IdType::HairLevel)]) + "部件等级到达Lv" +
           std::to_string(c[1]) + "后解锁";
  }
  if (kind == static_cast<int>(IdType::MainPlot)) return "完成主线第" + std::to_string(c[1]) + "章后解锁";
  if (kind == static_cast<int>(IdType::Suit)) {
    ModuleComponent* modules = MainGame::Module();
    SuitUIModule* suits = modules ? modules->GetModule<SuitUIModule>() : nullptr;
    return (suits ? suits->GetSuitNameByType(c[1]) : std::string()) + std::to_string(c[2]) + "级后解锁";
  }
  if (kind == static_cast<int>(IdType::ClickADTime)) return "看广告" + std::to_string(c[1]) + "次后解锁";
  if (IsFavour(kind)) {
    const ToolsComponent* tools = MainGame::Tools();
    const std::string name = tools ? tools->GetNpcNameByNpcType(c[1]) : std::string();
    // The live room counts favour levels from 1; its level names start at Lv0.
    const int shown = c[1] == kCelebrityNpcType ? c[3] - 1 : c[3];
    // For "2001|4|2002|3" the condition needs level 3 while the text shows Lv2; for another NPC it
    // shows Lv3.
    return name + "好感度等级到达Lv" + std::to_string(shown) + "后解锁";
  }
  // Kind 0 and unknown kinds end here without a warning: they read well but have no tip.
  return std::nullopt;
}

// An unknown id and an available item both give nothing, so the result does not tell them apart.
std::optional<std::string> ChangeClothesModule::GetLockTipById(int id) const {
  const ChangeClothesPrototype* row = GetSkinPrototype(id);
  if (!row || IsAvailable(id)) return std::nullopt;
  return GetLockTip(row->task);
}

}  // namespace game
