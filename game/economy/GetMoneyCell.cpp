/*
 * Binds one upgrade item to a reusable list cell and carries out its upgrade. A bind goes from the
 * list index to the shared record, then to the player's level, and from there to the table row
 * that prices and describes the next step. At level L that is row L+1, and row L+2 must exist as
 * well for an upgrade to be possible. A tap repeats the checks, pays, raises the counters and the
 * level, announces the step, redraws this cell and then refreshes the whole strip. Child, profile
 * and module pointers are looked up once and may stay null, so their uses are guarded.
 */
#include "game/economy/GetMoneyCell.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/data/EconomyRows.h"
#include "game/data/PlayerProfile.h"
#include "game/economy/CoinModule.h"
#include "game/economy/GetMoneyCellData.h"
#include "game/economy/GetMoneyCellDrag.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/uikit/GuideTarget.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/core/NumberText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateCellSource.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

CoinModule* Coins() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<CoinModule>() : nullptr;
}

template <class T>
T* Widget(sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  return go ? go->GetComponent<T>() : nullptr;
}

GuideTarget* Anchor(sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  if (!go) return nullptr;
  if (auto* t = go->GetComponent<GuideTarget>()) return t;
  return go->AddComponent<GuideTarget>();
}

void SetActive(sl::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

void SetText(sl::Text* t, const std::string& text) {
  if (t) t->SetText(text);
}

// A number as the game writes a plain value: no trailing zeros.
std::string NumberText(double v) {
  // Whole values below 1e15 print exactly through an integer; the rest keep seven significant
  // digits. That hides float noise: 0.15f times 100 is about 15.0000006 and prints as "15".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

// "IdType|minimum" as its two parts; false when it does not read.
bool SplitCondition(const std::string* cell, IdType& attribute, std::string& required, int& minimum) {
  // "3|5" gives the attribute with id 3, the text "5" and the minimum 5. The text is written
  // before the numbers are checked, so after a false result only the return value counts.
  if (!cell) return false;
  const size_t bar = cell->find('|');
  if (bar == std::string::npos) return false;
  const auto kind = sl::ParseInt(std::string_view(*cell).substr(0, bar));
  required = cell->substr(bar + 1);
  const auto least = sl::ParseInt(required);
  if (!kind || !least) return false;
  attribute = static_cast<IdType>(*kind);
  minimum = *least;
  return true;
}

// The cost cell with its "|" removed ("1.5|K" -> "1.5K").
std::string CostText(const std::string* cell) {
  if (!cell) return std::string();
  std::string text;
  for (char c : *cell)
    if (c != '|') text.push_back(c);
  return text;
}

// Wraps another cell source so that a cell has its components before the list binds it. Returned
// cells go back to the same kind of source untouched, and keep their components for the next use.
class AttachingCellSource final : public sl::ILoopCellSource {
 public:
  explicit AttachingCellSource(std::shared_ptr<sl::ILoopCellSource> inner) : inner_(std::move(inner)) {}

  sl::GameObject* TakeCell(sl::LoopScrollRect& list) override {
    sl::ILoopCellSource* source = Inner(list);
    sl::GameObject* cell = source ? source->TakeCell(list) : nullptr;
    if (cell) GetMoneyCell::Attach(*cell);
    return cell;
  }
  void ReturnCell(sl::LoopScrollRect& list, sl::GameObject* cell) override {
    if (sl::ILoopCellSource* source = Inner(list)) source->ReturnCell(list, cell);
  }

 private:
  sl::ILoopCellSource* Inner(sl::LoopScrollRect& list) const {
    // Without an inner source the runtime's one is looked up at each call and not stored. A
    // destroyed list gives no source: taking a cell then yields null and returning one does
    // nothing.
    if (inner_) return inner_.get();
    return list.IsDestroyed() ? nullptr : list.GetScene().GetRuntime().Find<sl::ILoopCellSource>();
  }
  std::shared_ptr<sl::ILoopCellSource> inner_;
};

}  // namespace

// Looks for each component before adding it, so a recycled cell that comes through again does not
// get a second copy.
GetMoneyCell* GetMoneyCell::Attach(sl::GameObject& cell) {
  auto* view = cell.GetComponent<GetMoneyCell>();
  if (!view) view = cell.AddComponent<GetMoneyCell>();
  auto* drag = cell.GetComponent<GetMoneyCellDrag>();
  if (!drag) drag = cell.AddComponent<GetMoneyCellDrag>();
  // Taps work from the first bind, before the drag component has started.
  drag->Bind();
  return view;
}

std::shared_ptr<sl::ILoopCellSource> GetMoneyCell::MakeCellSource(std::shared_ptr<sl::ILoopCellSource> inner) {
  return std::make_shared<AttachingCellSource>(std::move(inner));
}

void GetMoneyCell::Init() {
  // Set before the lookups, so they run once per cell even when a child or a profile is not found.
  isInit = true;
  sl::GameObject& root = Owner();
  Lock = root.FindChildRecursive("Lock");
  UnLock = root.FindChildRecursive("UnLock");
  Condition = Widget<sl::Text>(root, "Condition");
  AddMoneyCount = Widget<sl::Text>(root, "AddMoneyCount");
  Icon = Widget<sl::Image>(root, "Icon");
  Name = Widget<sl::Text>(root, "Name");
  Slider = Widget<sl::Slider>(root, "Slider");
  LevelText = Widget<sl::Text>(root, "Level");
  CostMoney = Widget<sl::Text>(root, "CostMoney");
  guidetarget = Anchor(root, "guidetarget");
  guidetarget2 = Anchor(root, "guidetarget2");
  guidetarget3 = Anchor(root, "guidetarget3");
  AddTime = Widget<sl::Text>(root, "AddTime");
  AddTimeBg = root.FindChildRecursive("AddTimeBg");
  NewIcon = root.FindChildRecursive("NewIcon");
  if (auto* store = MainGame::GetSvrData()) {
    PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
    SuitProfile_ = store->Get<SuitProfile>(UserDataType::SuitProfile);
  }
  if (auto* modules = MainGame::Module()) loopCellModule = modules->GetModule<LoopCellModule>();
  if (!PlayerProfile_) sl::Log::Error("GetMoneyCell: there is no player record.");
  if (!loopCellModule) sl::Log::Error("GetMoneyCell: there is no list-cell registry.");
}

int GetMoneyCell::Level() const {
  // 0 means not upgraded yet, and is also the answer while there is no record or no player.
  return (data && PlayerProfile_) ? PlayerProfile_->GetIntValue(data->IdType) : 0;
}

const ClothesLevelPrototype* GetMoneyCell::Row(int id) const {
  return (data && data->clothesLevelPrototypes) ? data->clothesLevelPrototypes->GetDataRow(id) : nullptr;
}

sl::LoopScrollRect* GetMoneyCell::Strip() const {
  // Starts at the parent and stops at the nearest list, so a list nested in another one finds the
  // inner one.
  for (sl::GameObject* p = Owner().Parent(); p; p = p->Parent()) {
    if (auto* list = p->GetComponent<sl::LoopScrollRect>()) return list;
  }
  return nullptr;
}

// The list's bind call. The same cell serves different items over time, so everything an earlier
// item may have left on it has to be set again here.
void GetMoneyCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  if (!isInit) Init();
  data = loopCellModule ? loopCellModule->GetGetMoneyCellData(idx) : nullptr;
  // Without a record or a player the rest of the bind is skipped; ClickUp stops on the same test.
  if (!data || !PlayerProfile_) return;
  SetActive(NewIcon, false);
  refIcon();
  // Anchors are reset first because only two item types set them. A cell reused from the earrings
  // would otherwise keep their guide ids.
  for (GuideTarget* t : {guidetarget, guidetarget2, guidetarget3})
    if (t) t->TargetId = -1;
  if (data->type == UpClothesType::earrings) {
    if (guidetarget) guidetarget->TargetId = 8;
    if (guidetarget2) guidetarget2->TargetId = 9;
  } else if (data->type == UpClothesType::necklace) {
    if (guidetarget3) guidetarget3->TargetId = 10;
    if (guidetarget) guidetarget->TargetId = 11;
  }

  const int level = Level();
  // Rows describe the step to their own number: an item at level 4 takes its income, icon,
  // condition and cost from row 5.
  const ClothesLevelPrototype* row = Row(level + 1);
  if (!row) {
    sl::Log::Warning("GetMoneyCell: the level table has no row " + std::to_string(level + 1) + " for " +
                     UpClothesInfo(data->type).memberName + ".");
  }
  // Any level above 0 counts as unlocked without looking at the condition. Only an item at level 0
  // is tested, and it gets the new marker whether or not it turns out to be locked.
  bool unlocked = level > 0;
  IdType attribute = IdType::None;
  std::string required;
  int minimum = 0;
  if (!unlocked) {
    SetActive(NewIcon, true);
    const bool reads =
        row && SplitCondition(row->Item(static_cast<int>(data->type)).Condition, attribute, required, minimum);
    // A missing row or an unreadable condition counts as met. With "3|5" the item opens once
    // attribute 3 has reached 5.
    unlocked = !reads || PlayerProfile_->GetIntValue(attribute) >= minimum;
  }
  if (!unlocked) {
    ShowLocked(attribute, required);
    return;
  }
  SetActive(Lock, false);
  SetActive(UnLock, true);
  SetText(Name, UpClothesInfo(data->type).name);
  SetText(LevelText, "LV " + std::to_string(level));
  const float bonus = CoinModule::GetSuitItemAddCoinByType(SuitProfile_, data->IdType);
  SetActive(AddTimeBg, bonus > 0.0f);
  // The bonus is a fraction: 0.15 is shown as "15%".
  SetText(AddTime, NumberText(static_cast<double>(bonus) * 100.0) + "%");
  getAddMoney(data->type);
  setSliderValue();
  ShowCost(row, Row(level + 2));
}

void GetMoneyCell::ShowLocked(IdType attribute, const std::string& required) {
  SetActive(Lock, true);
  SetActive(UnLock, false);
  std::string name;
  if (auto* tools = MainGame::Tools()) name = tools->GetIdtypeStr(attribute);
  SetText(Condition, sl::Format("{0}达到{1}后解锁", {name, required}));
}

void GetMoneyCell::ShowCost(const ClothesLevelPrototype* nextRow, const ClothesLevelPrototype* afterRow) {
  // Both rows are needed because ClickUp refuses without them. With rows 1 to 100, an item at
  // level 98 shows the cost in row 99, and at level 99 it shows the top-level text.
  if (!nextRow || !afterRow) {
    SetText(CostMoney, kMaxLevelText);
    return;
  }
  SetText(CostMoney, CostText(nextRow->Item(static_cast<int>(data->type)).Cost));
}

void GetMoneyCell::refIcon() {
  if (!data) return;
  // The default sprite is named after the item type. The next row's own icon replaces it, except
  // for lighting and for cells that are empty or "0".
  std::string path = AssetUtility::GetUIAtlasSpriteAsset(std::string("ChangeClothesUI/") + UpClothesInfo(data->type).memberName);
  if (data->type != UpClothesType::lighting) {
    if (const auto* row = Row(Level() + 1)) {
      const std::string* icon = row->Item(static_cast<int>(data->type)).Icon;
      if (icon && !icon->empty() && *icon != "0") path = AssetUtility::GetUIAtlasSpriteAsset(*icon);
    }
  }
  // Remembered before any load starts, so that a finishing load can tell whether its icon is still
  // the one to show.
  wantedIcon_ = path;
  // The sprite loaded last is used again without another request, which is the usual case when an
  // upgrade does not change the icon.
  if (!iconpath.empty() && iconpath == path) {
    if (Icon) Icon->SetSprite(iconSprite);
    return;
  }
  auto* resources = MainGame::Resolve<sl::ResourceManager>();
  if (!resources) return;
  // The load can finish after the cell is destroyed. The callback holds a raw pointer to the cell,
  // so it must test this token before it touches a member.
  std::weak_ptr<void> alive = Owner().LifeToken();
  sl::LoadAssetCallbacks callbacks;
  callbacks.Success = [this, alive, path](const std::string& name, std::shared_ptr<const sl::Asset>, double,
                                          const std::any&) {
    if (alive.expired()) return;
    // A later bind may have asked for another icon meanwhile.
    iconSprite = name;
    // Sprite name and path are stored as a pair even when the icon is no longer wanted, so the
    // shortcut above compares against what was really loaded.
    iconpath = path;
    if (Icon && wantedIcon_ == path) Icon->SetSprite(iconSprite);
  };
  callbacks.Failure = [](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
    sl::Log::Warning("GetMoneyIcon加载失败");
  };
  resources->LoadAsset(path, kIconPriority, std::move(callbacks), {}, alive);
}

void GetMoneyCell::getAddMoney(UpClothesType type) {
  CoinModule* coins = Coins();
  auto* tools = MainGame::Tools();
  const ClothesLevelPrototype* row = Row(Level() + 1);
  if (!coins || !tools || !row || !data) return;
  // The income comes from the next row, not from the row of the level already reached, and
  // includes the suit bonus for this item.
  const CoinAmount income = coins->ItemIncome(*row, type, CoinModule::GetSuitItemAddCoinByType(SuitProfile_, data->IdType));
  SetText(AddMoneyCount, tools->ChangeCoinTypeToString(income, false));
}

int GetMoneyCell::getUnlockLevel(int i) const {
  const ClothesLevelPrototype* row = Row(i);
  if (!row || !data) return 0;
  return row->Item(static_cast<int>(data->type)).Milestone;
}

// Sets the bar to run between the milestones around the current level. With milestones at rows 5
// and 10, level 7 gives a range of 5 to 10 and a value of 7.
void GetMoneyCell::setSliderValue() {
  if (!Slider || !data || !data->clothesLevelPrototypes) return;
  const int level = Level();
  const int count = data->clothesLevelPrototypes->Count();
  int max = 0;
  for (int i = level + 1; i <= count; ++i) {
    if (getUnlockLevel(i) == 1) {
      max = i;
      break;
    }
  }
  int min = 0;
  // The current level is part of this search, so reaching a milestone makes it the new lower end.
  // The search stops at row 2; if nothing is found the bar starts at 0.
  for (int n = level; n >= 2; --n) {
    if (getUnlockLevel(n) == 1) {
      min = n;
      break;
    }
  }
  Slider->SetMinValue(static_cast<float>(min));
  Slider->SetMaxValue(static_cast<float>(max));
  Slider->SetValue(static_cast<float>(level));
}

// Adds the likes and fans of one upgrade, then tells the main form, passing the record and the
// likes gained so that it can show them.
void GetMoneyCell::ChangeGoodCount(int sliderCount, int FANSNum) {
  if (!PlayerProfile_) return;
  PlayerProfile_->AddIntValue(IdType::LikesNum, sliderCount, true, false);
  PlayerProfile_->AddIntValue(IdType::FANSNum, FANSNum, true, false);
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::vector<std::any>{3, data, sliderCount}));
  }
}

void GetMoneyCell::ChangeAddCoinText() {
  if (CoinModule* coins = Coins()) {
    coins->CoinAddChange();
  } else {
    sl::Log::Error("GetMoneyCell: there is no coin module; the income is not recomputed.");
  }
}

// Everything that can refuse the upgrade comes before the payment: the record, the two rows, the
// condition and the cost.
void GetMoneyCell::ClickUp() {
  if (!data || !PlayerProfile_) return;
  const int item = static_cast<int>(data->type);
  const int level = Level();
  const ClothesLevelPrototype* row = Row(level + 1);
  if (!row || !Row(level + 2)) {
    sl::Log::Info(std::string("GetMoneyCell: ") + UpClothesInfo(data->type).memberName + " is at its top level.");
    SetText(CostMoney, kMaxLevelText);
    return;
  }
  const auto block = row->Item(item);
  IdType attribute = IdType::None;
  std::string required;
  int minimum = 0;
  // The condition is tested at each tap and for every level, while a bind tests it only at level
  // 0. An item already in use can therefore turn to its locked look here when the next row asks
  // for more than the player has.
  if (SplitCondition(block.Condition, attribute, required, minimum) && PlayerProfile_->GetIntValue(attribute) < minimum) {
    SetActive(Lock, true);
    SetActive(UnLock, false);
    std::string name;
    if (auto* tools = MainGame::Tools()) name = tools->GetIdtypeStr(attribute);
    if (auto* ui = MainGame::UI()) {
      UIExtension::OpenTips(*ui, std::vector<std::any>{sl::Format("{0}等级{1}级解锁", {name, required})});
    }
    return;
  }
  auto* tools = MainGame::Tools();
  if (!tools || !block.Cost) {
    sl::Log::Error("GetMoneyCell: the upgrade cannot be paid (no tools component or no cost).");
    return;
  }
  // The tools component shows "金币不足" when it refuses.
  if (!tools->ChangePlayerCoin(false, *block.Cost)) return;
  // The coins are spent from here on, so nothing below leaves the method early.
  ChangeGoodCount(block.Likes, block.Fans);
  // Must come before the redraw calls below, because they read the level again from the player
  // record.
  PlayerProfile_->AddIntValue(data->IdType, 1, true, false);
  const int newLevel = level + 1;
  SetText(LevelText, "LV " + std::to_string(newLevel));
  // Fired after the likes and the level are stored. RenQiModule subscribes to this event and
  // compares the likes with its threshold, so it has to find the new total.
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<GameTaskFinishEventArgs>(UpClothesInfo(data->type).task, 0, std::any()));
  }
  getAddMoney(data->type);
  setSliderValue();
  // The total income depends on the item levels, so it is worked out again after the raise.
  ChangeAddCoinText();
  refIcon();
  // After a step from 4 to 5 this shows the cost in row 6, provided row 7 exists.
  ShowCost(Row(newLevel + 1), Row(newLevel + 2));
  // The new level, likes or fans may meet another item's condition, so the other cells are
  // refreshed too.
  if (sl::LoopScrollRect* strip = Strip()) strip->RefreshCells();
}

}  // namespace game
