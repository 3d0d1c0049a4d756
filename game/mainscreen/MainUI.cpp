/*
 * Runs the head-up display: OnInit finds the layout's widgets, builds the upgrade strip and wires
 * the buttons, and OnOpen subscribes to the event pool and starts the first drawing. From then on
 * the events drive it: a player-info event redraws everything through RefreshAll, while a refresh
 * event aimed at this form goes to OnRefreshData, which picks one small change by command number.
 * Values are read afresh from the player and task records at each redraw. Widget pointers stay
 * null when the layout lacks them, so the drawing code checks them before use. OnResume and
 * OnPause also show and hide the stage behind the form.
 */
#include "game/mainscreen/MainUI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>

#include "game/ui/LoadingEvents.h"
#include "game/data/IdType.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/economy/CoinModule.h"
#include "game/economy/GetMoneyCellData.h"
#include "game/economy/UpClothesType.h"
#include "game/mainscreen/AddEffect.h"
#include "game/mainscreen/LevelUpEff.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/mainscreen/MainUIEvents.h"
#include "game/messageboard/MessageBoardUI.h"
#include "game/uikit/PooledCellSource.h"
#include "game/economy/GetMoneyCell.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/services/AdSuitSource.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/SoundExtension.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/tasks/TaskEvents.h"
#include "game/guide/GuideModule.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Gives null both when the game has no module component and when T is not registered there, so
// callers need a single check.
template <class T>
T* ModuleOf() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<T>() : nullptr;
}

// A missing table set, a missing table and a missing row look the same to the caller; the warnings
// are left to the callers, which know what the row was for.
template <class Row>
const Row* RowOf(int id) {
  auto* tables = MainGame::DataTable();
  auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

// A number from a refresh payload, whichever arithmetic type the sender used.
std::optional<double> NumberOf(const std::any& a) {
  // any_cast matches the exact stored type and converts nothing, so each type a sender may use
  // needs its own line. A bool, an unsigned or a string matches none of them and gives nullopt.
  if (auto* f = std::any_cast<float>(&a)) return *f;
  if (auto* d = std::any_cast<double>(&a)) return *d;
  if (auto* i = std::any_cast<int>(&a)) return *i;
  if (auto* l = std::any_cast<long>(&a)) return static_cast<double>(*l);
  // long and long long are distinct types even on platforms where they have the same size, so both
  // are tested.
  if (auto* ll = std::any_cast<long long>(&a)) return static_cast<double>(*ll);
  // An IdType can be sent as it is, without a cast by the sender; its numeric value comes out
  // here.
  if (auto* id = std::any_cast<IdType>(&a)) return static_cast<int>(*id);
  return std::nullopt;
}

// A unit text from a payload; null (or nothing) is the empty text.
std::string TextOf(const std::any& a) {
  if (auto* s = std::any_cast<std::string>(&a)) return *s;
  // The stored pointer itself may be null, and building a std::string from a null pointer is
  // undefined, hence the test before the copy.
  if (auto* c = std::any_cast<const char*>(&a)) return *c ? std::string(*c) : std::string();
  return {};
}

// The bool is tried first because NumberOf does not accept one. A number also counts, with 0 as
// false and anything else as true; an empty or textual argument gives nullopt, which lets the
// caller tell "absent" from "false".
std::optional<bool> BoolOf(const std::any& a) {
  if (auto* b = std::any_cast<bool>(&a)) return *b;
  if (auto n = NumberOf(a)) return *n != 0;
  return std::nullopt;
}

// An index past the end yields a shared empty any, so a short payload reads as missing values
// instead of running off the vector. The empty value is static because a reference to it is
// returned.
const std::any& Arg(const std::vector<std::any>& args, size_t i) {
  static const std::any none;
  return i < args.size() ? args[i] : none;
}

void OpenForm(UIType type) {
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenUIForm(*ui, type);
  } else {
    sl::Log::Warning("MainUI: there is no form layer to open " + UITypeName(type) + " in.");
  }
}

MainGameSceneModule* Stage() { return ModuleOf<MainGameSceneModule>(); }

}  // namespace

// BindButtons walks this table to wire the clicks, and Bind looks up the entry named "ADBtn" to
// get its path. Renaming that entry would leave the ADBtn pointer null and RefreshADBtn without
// effect.
const std::vector<MainUI::ButtonRoute>& MainUI::Buttons() {
  static const std::vector<ButtonRoute> buttons{
      {"PlayerIconBtn", "SafePanel/Top/PlayerIconBtn", UIType::PlayerInfoUI},
      {"AddStaminaBtn", "SafePanel/Top/StaminaBar/AddStaminaBtn", UIType::AddStaminaUI},
      {"OptionBtn", "SafePanel/Top/OptionBtn", UIType::OptionsUI},
      {"FriendsCircle", "SafePanel/RightBar/FriendsCircle", UIType::WeiBoUI},
      {"FriendBtn", "SafePanel/RightBar/FriendBtn", UIType::FriendInfoUIPanel},
      {"GoToMQH", "SafePanel/RightBar/GoToMQH", UIType::MQHMainUI},
      {"SuitBtn", "SafePanel/BottomBar/SuitBtn", UIType::SuitUI},
      {"ClothesBtn", "SafePanel/BottomBar/ClothesBtn", UIType::ChangeClothesUI},
      {"ScheduleBtn", "SafePanel/BottomBar/ScheduleBtn", UIType::ScheduleUIPanel},
      {"Career", "SafePanel/BottomBar/Career", UIType::CareerReviewUI},
      {"TaskBtn", "SafePanel/TaskBtn", UIType::TaskPanel},
      {"Share", "SafePanel/RightBar/Share", UIType::None},
      {"ADBtn", "SafePanel/RightBar/ADBtn", UIType::ADUI},
  };
  return buttons;
}


// Rounds first, then prints two decimals and strips what is not needed: 2.346 becomes 2.35 and
// prints "2.35", 12.5 prints "12.50" and ends as "12.5", 3 prints "3.00" and ends as "3". Infinity
// and NaN give "0".
std::string MainUI::HundredthsText(double value) {
  if (!std::isfinite(value)) return "0";
  double rounded = std::round(value * 100.0) / 100.0;
  // A small negative such as -0.004 rounds to negative zero, which would print with a sign; it
  // compares equal to 0, so this assignment replaces it with plain zero.
  if (rounded == 0) rounded = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", rounded);
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point ends the zero stripping above, so zeros of the whole part survive: "100.00" becomes
  // "100." there and "100" here.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

MainUI::~MainUI() = default;

// Looked up at each use and not kept, so callers must expect null while there is no data store or
// no player record.
PlayerProfile* MainUI::Profile() const {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

// Must run before the other set-up steps, since they use the pointers found here. A missing widget
// is logged and leaves its pointer null; it does not stop the rest from being bound.
void MainUI::Bind() {
  sl::GameObject& root = Owner();
  auto text = [&root](const char* path) -> sl::Text* {
    sl::GameObject* go = root.Find(path);
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    if (!t) sl::Log::Warning(std::string("MainUI: the layout has no text at '") + path + "'.");
    return t;
  };
  auto slider = [&root](const char* path) -> sl::Slider* {
    sl::GameObject* go = root.Find(path);
    sl::Slider* s = go ? go->GetComponent<sl::Slider>() : nullptr;
    if (!s) sl::Log::Warning(std::string("MainUI: the layout has no slider at '") + path + "'.");
    return s;
  };
  auto object = [&root](const char* path) -> sl::GameObject* {
    sl::GameObject* go = root.Find(path);
    if (!go) sl::Log::Warning(std::string("MainUI: the layout has no object at '") + path + "'.");
    return go;
  };
  PlayerName = text(kPlayerName);
  Coin = text(kCoin);
  CoinAdd = text(kCoinAdd);
  TiLi = text(kTiLi);
  TiLiAddTime = text(kTiLiAddTime);
  if (sl::GameObject* bg = object(kChengHaoBg)) ChengHaoBg = bg->GetComponent<sl::Image>();
  ChengHao = text(kChengHao);
  Level = text(kLevel);
  levelSlider = slider(kLevelSlider);
  levelsliderNum = text(kLevelSliderNum);
  LevelSliderCount = text(kLevelSliderCount);
  TaskSlider = slider(kTaskSlider);
  RenQiAuto = object(kRenQiAuto);
  if (sl::GameObject* loop = object(kGetMoneyLoop)) GetMoneyLoop = loop->GetComponent<sl::LoopScrollRect>();
  highlightTemplate = object(kHighlight);
  // The template itself stays hidden; ShowHighlight clones it and switches each clone on.
  if (highlightTemplate) highlightTemplate->SetActive(false);
  messageBoardUI = object(kMessageBoard);
  fansTaskOpen = object(kFansTaskOpen);
  for (const auto& b : Buttons()) {
    if (std::string(b.name) == "ADBtn") ADBtn = object(b.path);
  }
  // The portrait texture takes the icon's size, cut to whole pixels: 120.7 by 96 gives 120 by 96.
  // If either side is below 1, or there is no icon, both sides keep 256, so the texture is never
  // made with a zero side.
  int w = 256, h = 256;
  if (sl::GameObject* icon = root.Find(kSelfIcon)) {
    sl::Vec2 size = icon->Transform().SizeDelta();
    if (size.x >= 1 && size.y >= 1) {
      w = static_cast<int>(size.x);
      h = static_cast<int>(size.y);
    }
  }
  // Made even when the icon is missing, because RefreshSelfIcon hands this texture to the stage
  // regardless.
  selfIconRenderTexture = std::make_shared<sl::RenderTexture>(w, h);
  sl::GameObject* icon = root.Find(kSelfIcon);
  if (auto* raw = icon ? icon->GetComponent<sl::RawImage>() : nullptr) {
    raw->SetTexture(selfIconRenderTexture);
  } else {
    sl::Log::Warning(std::string("MainUI: \"") + kSelfIcon + "\" shows no texture; the portrait is not seen.");
  }
}

void MainUI::RegisterUpgradeItems() {
  auto* cells = ModuleOf<LoopCellModule>();
  if (!cells) {
    sl::Log::Error("MainUI: LoopCellModule is not registered; the upgrade strip stays empty.");
    return;
  }
  // A main form made again (after its object went) must not add a second
  // set of six.
  cells->ClearGetMoneyCellDataList();
  const std::pair<UpClothesType, IdType> items[] = {
      {UpClothesType::earrings, IdType::EarringsLevel}, {UpClothesType::necklace, IdType::NecklaceLevel},
      {UpClothesType::hair, IdType::HairLevel},         {UpClothesType::clothes, IdType::ClothesLevel},
      {UpClothesType::scene, IdType::SceneLevel},       {UpClothesType::lighting, IdType::LightingLevel},
  };
  // The six entries match the total of 6 that OnInit gives the strip; a change to this list has to
  // change that count too.
  for (const auto& [type, level] : items) cells->AddGetMoneyCellData(std::make_shared<GetMoneyCellData>(type, level));
  auto* tables = MainGame::DataTable();
  for (const auto& entry : cells->GetAllMoneyCellData()) {
    if (!entry) continue;
    if (tables) {
      entry->clothesLevelPrototypes = tables->GetDataTable<ClothesLevelPrototype>();
      entry->zhiBoJianlevelPrototypes = tables->GetDataTable<ZhiBoJianlevelPrototype>();
      entry->numberConversionPrototypes = tables->GetDataTable<NumberConversionPrototype>();
      entry->renQiDengJiPrototypes = tables->GetDataTable<RenQiDengJiPrototype>();
    }
    // The entries receive the CoinAdd widget found by Bind, which is why Bind has to come first in
    // OnInit.
    entry->coinAddText = CoinAdd;
  }
}

void MainUI::BindButtons() {
  for (const auto& b : Buttons()) {
    sl::GameObject* go = Owner().Find(b.path);
    if (!go) {
      sl::Log::Warning(std::string("MainUI: the layout has no button '") + b.name + "'.");
      continue;
    }
    // The click handler captures only the target form type, so it holds no pointer to this form. A
    // target of None, as for Share, still gets a handler, but one that opens nothing.
    UIType target = b.opens;
    // Bound once, at set-up: the click entries add up otherwise.
    UIExtension::AddClick(*go, [target] {
      if (target != UIType::None) OpenForm(target);
    });
  }
}

void MainUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  Bind();
  playerInit = RowOf<PlayerInitPrototype>(1);
  if (!playerInit) sl::Log::Warning("MainUI: the PlayerInit table has no row 1.");
  RegisterUpgradeItems();
  // The strip's cells come from the game's cell pool, each made an upgrade
  // item before it is bound.
  if (GetMoneyLoop && !GetMoneyLoop->CellSource()) {
    GetMoneyLoop->SetCellSource(GetMoneyCell::MakeCellSource(MakePooledCellSource()));
  }
  if (GetMoneyLoop && GetMoneyLoop->CellSource()) {
    // The count is set before the refill, which builds cells from the first entry on; the entries
    // were registered above, so the cells have data to bind to.
    GetMoneyLoop->SetTotalCount(6);
    GetMoneyLoop->RefillCells(0);
  } else if (GetMoneyLoop) {
    // The strip's cells come with the upgrade items; it fills itself once
    // they give it a source.
    GetMoneyLoop->totalCount = 6;
    sl::Log::Info("MainUI: the upgrade strip has no cells yet.");
  }
  BindButtons();
  if (PlayerProfile* profile = Profile()) {
    // The saved volumes are applied here, before OnOpen starts the music. Without a player record
    // the sound groups keep the volumes they have.
    SoundExtension::SetVolume(MainGame::Sound(), "Music", profile->GetFloatValue(IdType::Music));
    SoundExtension::SetVolume(MainGame::Sound(), "Sound", profile->GetFloatValue(IdType::Sound));
  }
  bound_ = true;
}

// The flag keeps a repeated open from adding a second set of handlers, which would run each
// refresh twice. With no event pool the flag stays false, so the next open tries again.
void MainUI::Subscribe() {
  if (subscribed_) return;
  sl::EventPool* pool = MainGame::Event();
  if (!pool) return;
  // Passing this as the owner lets Unsubscribe drop all four handlers with one call. They capture
  // a raw pointer, so they must be gone before the form is.
  pool->Subscribe(GameTaskRefEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { RefreshTask(); });
  pool->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    const auto& refresh = static_cast<const UiRefreshDataEventArgs&>(e);
    // The refresh event is shared by the forms and names its addressee; those meant for other
    // forms are passed over here.
    if (refresh.uiType != UIType::MainUI) return;
    OnRefreshData(refresh.args);
  });
  pool->Subscribe(ChangeSkinEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { RefreshSelfIcon(); });
  pool->Subscribe(PlayerInfoRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { RefreshAll(); });
  subscribed_ = true;
}

void MainUI::Unsubscribe() {
  if (!subscribed_) return;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

// Takes a plain int and casts it back to MainUIState here, so the header does not need the enum.
// Without an event pool the state change is dropped silently.
void MainUI::Post(int state) {
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<MainUIStateEventArgs>(static_cast<MainUIState>(state)), this);
  }
}

void MainUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (sl::GameObject* safe = Owner().Find(kSafePanel)) MakePanelSafe(safe->Transform());
  // Subscribing comes before the Opened event, so a refresh request sent in answer to it already
  // finds this form listening.
  Subscribe();
  // The stamina clock catches up when it hears that the form opened.
  Post(static_cast<int>(MainUIState::Opened));
  RefreshTask();
  RefreshADBtn();
  SoundExtension::PlayMusic(MainGame::Sound(), kMusicId);
  RefreshSelfIcon();
  if (auto* tasks = MainGame::Task()) {
    // The timer may outlive the form, so its callback holds a weak pointer to alive_ and does
    // nothing once OnDestroy has reset it. The task id is kept as well, so that OnDestroy can
    // cancel the timer outright.
    std::weak_ptr<int> alive = alive_;
    taskIds_.push_back(tasks->AddTimeTask(
        kFirstGuideDelay,
        [alive] {
          if (alive.expired()) return;
          if (auto* guide = ModuleOf<GuideModule>()) guide->ShowGuide(kFirstGuide);
        },
        1));
  }
  if (auto* stage = Stage()) {
    stage->ShowMainGameCharacterModel();
  } else {
    sl::Log::Error("MainUI: MainGameSceneModule is not registered; the performer is not shown.");
  }
  // Reports full loading progress last, after the widgets are drawn and the performer has been
  // requested.
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUIChangeProgressEventArgs>(1.0f), this);
}

void MainUI::OnResume() {
  UGUIForm::OnResume();
  if (auto* stage = Stage()) {
    stage->ShowMainGameBG();
    stage->ShowMainGameMainCamera();
    stage->ShowMainGameLightParticle();
  }
  // The message board starts its routine again when it hears this.
  Post(static_cast<int>(MainUIState::Resumed));
  RefreshAll();
  SoundExtension::PlayMusic(MainGame::Sound(), kMusicId);
}

void MainUI::OnPause() {
  // The message board stops its routine when it hears this.
  Post(static_cast<int>(MainUIState::Paused));
  bool wardrobeShowing = false;
  if (auto* ui = MainGame::UI()) {
    UGUIForm* wardrobe = UIExtension::GetUIForm(*ui, UIType::ChangeClothesUI);
    wardrobeShowing = wardrobe && wardrobe->Visible();
  }
  // The wardrobe shows the performer on the stage: the stage stays.
  if (!wardrobeShowing) {
    if (auto* stage = Stage()) {
      stage->HideMainGameBG();
      stage->HideMainGameMainCamera();
      stage->HideMainGameLightParticle();
    }
  }
  if (fansTaskOpen) fansTaskOpen->SetActive(false);
  UGUIForm::OnPause();
}

void MainUI::OnClose(bool isShutdown, const std::any& userData) {
  // OnDestroy calls this again for a form that goes away without being closed; after a normal
  // close that second call returns at once.
  Unsubscribe();
  UGUIForm::OnClose(isShutdown, userData);
  Post(static_cast<int>(MainUIState::Closed));
}

void MainUI::OnDestroy() {
  Unsubscribe();
  // alive_ is the only strong owner, so this reset expires the weak pointers held by pending
  // timers, even if the task component can no longer be reached to delete them.
  alive_.reset();
  if (MainGame::IsBound()) {
    if (auto* tasks = MainGame::Task()) {
      for (const auto& id : taskIds_) {
        // A timer that has already run may no longer be known to the task component, so its id is
        // checked before the delete.
        if (!id.empty() && tasks->HasTask(id)) tasks->Delete(id);
      }
    }
  }
  taskIds_.clear();
  UGUIForm::OnDestroy();
}

// Redraws from the saved record. Missing table rows do not stop it: the badge or level texts keep
// what they showed before, a warning is logged and the remaining parts are still updated.
void MainUI::RefreshAll() {
  PlayerProfile* profile = Profile();
  if (!profile) {
    sl::Log::Warning("MainUI: there is no player record to show.");
    return;
  }
  if (RenQiAuto) RenQiAuto->SetActive(profile->GetIntValue(IdType::RenQiAuto) != 0);
  if (PlayerName) PlayerName->SetText(profile->GetStringValue(IdType::Name));
  if (auto* coins = ModuleOf<CoinModule>()) coins->CoinAddChange();
  renQiDengJi = RowOf<RenQiDengJiPrototype>(profile->GetIntValue(IdType::PopularityLv));
  const auto* live = RowOf<ZhiBoJianlevelPrototype>(profile->GetIntValue(IdType::LivesLv));
  if (renQiDengJi) {
    // Name and name are two different columns of the row: Name picks the badge sprite's file, and
    // name is the title text shown on it.
    LoadBadge(renQiDengJi->Name);
    if (ChengHao) ChengHao->SetText(renQiDengJi->name);
  } else {
    sl::Log::Warning("MainUI: no popularity row for level " + std::to_string(profile->GetIntValue(IdType::PopularityLv)) + ".");
  }
  int likes = profile->GetIntValue(IdType::LikesNum);
  if (live) {
    if (Level) Level->SetText(live->Levelname);
    // The bar shows the share of this level's own range, not of all likes. With bounds 100 and
    // 300, 150 likes give 50 / 200 = 0.25, shown as "25.00%".
    float span = static_cast<float>(live->dianzanshangxian - live->dianzanxiaxian);
    // A row without a span (the top level) shows a full bar; likes beyond
    // the bound show a full bar until the next upgrade raises the level.
    float x = span > 0 ? static_cast<float>(likes - live->dianzanxiaxian) / span : 1.f;
    // std::clamp lets NaN through, because every comparison with NaN is false, so it is caught
    // first. The clamp then also holds likes below the lower bound at an empty bar.
    if (!std::isfinite(x)) x = 1.f;
    x = std::clamp(x, 0.f, 1.f);
    if (levelSlider) levelSlider->SetValue(x);
    if (levelsliderNum) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(x) * 100.0);
      levelsliderNum->SetText(buf);
    }
  } else {
    sl::Log::Warning("MainUI: no live-room row for level " + std::to_string(profile->GetIntValue(IdType::LivesLv)) + ".");
  }
  if (LevelSliderCount) {
    if (auto* tools = MainGame::Tools()) LevelSliderCount->SetText(tools->ChangeIntToString(static_cast<float>(likes), 0));
  }
  if (GetMoneyLoop && GetMoneyLoop->CellSource()) GetMoneyLoop->RefreshCells();
  RefreshADBtn();
  // Posted after the widgets have been updated, so listeners that react to it see the new state of
  // the form.
  Post(static_cast<int>(MainUIState::Refreshed));
}

void MainUI::LoadBadge(const std::string& name) {
  auto* resources = MainGame::Resource();
  if (!resources) return;
  std::string asset = AssetUtility::GetUIAtlasSpriteAsset(std::string(kBadgeFolder) + name);
  // The load can finish after the form is gone, so the callback goes through a weak reference and
  // checks the form and its image again. On failure the old badge stays.
  sl::WeakRef<MainUI> self(this);
  resources->LoadAsset(asset, kBadgePriority,
                       {[self](const std::string& path, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          MainUI* form = self.Get();
                          if (form && form->ChengHaoBg) form->ChengHaoBg->SetSprite(path);
                        },
                        [](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Warning("ChengHaoBg加载失败");
                        }});
}

void MainUI::RefreshTask() {
  if (!TaskSlider) return;
  auto* store = MainGame::GetSvrData();
  auto* record = store ? store->Get<TaskProfile>(UserDataType::TaskProfile) : nullptr;
  if (!record) {
    TaskSlider->SetValue(0);
    return;
  }
  const BaseGameTask& task = record->CurTask;
  // A task waiting for its award shows an empty bar, not a full one. The test on maxFinshTime also
  // keeps zero out of the division below; otherwise 3 of 4 steps give 0.75.
  if (task.taskState == TaskState::GetAward || task.maxFinshTime <= 0) {
    TaskSlider->SetValue(0);
    return;
  }
  TaskSlider->SetValue(static_cast<float>(task.finshTime) / static_cast<float>(task.maxFinshTime));
}

void MainUI::RefreshADBtn() {
  if (!ADBtn) return;
  // The fragment kind the next level of the advertised suit needs, from the
  // suit module (-1: no next level).
  int pieceType = AdSuitSource::Current().GetSuitPieceTypeBySuitTypeAndLevel(kAdSuitType, -1);
  auto* tools = MainGame::Tools();
  int tips = tools ? tools->GetTipsValue(kAdTipsId) : 0;
  // The button is visible only while the two numbers are equal; without a tools component the
  // second one counts as 0.
  ADBtn->SetActive(pieceType == tips);
}

void MainUI::RefreshSelfIcon() {
  // The stage gets the same texture that Bind put on the portrait's RawImage, so the icon needs no
  // new assignment after a skin change.
  if (auto* stage = Stage()) stage->PrintScren(selfIconRenderTexture, 0.f, 48.f, -10.f, 20.f, "");
}

// The list can still hold copies whose time has run out, so they are filtered here; ShowHighlight
// is what removes their entries.
std::vector<sl::GameObject*> MainUI::Highlights() const {
  std::vector<sl::GameObject*> out;
  for (const auto& h : highlights_) {
    if (sl::GameObject* go = h.Get(); go && !go->IsDestroyed()) out.push_back(go);
  }
  return out;
}

// Clones the hidden template under parent, sizes it and has a timer destroy it after lifetime.
// With atTemplatePosition set, x and y are ignored and the clone keeps the position it was created
// with.
void MainUI::ShowHighlight(sl::GameObject* parent, bool atTemplatePosition, float x, float y, float width,
                           float height, float lifetime) {
  if (!highlightTemplate || !parent) {
    sl::Log::Warning("MainUI: no highlight template or target; nothing is highlighted.");
    return;
  }
  sl::GameObject* copy = GetScene().Instantiate(highlightTemplate, parent);
  if (!copy) return;
  copy->SetActive(true);
  sl::RectTransform& rt = copy->Transform();
  if (!atTemplatePosition) rt.SetLocalPosition({x, y});
  rt.SetSizeDelta({width, height});
  // Dead entries are dropped before each addition, so the list does not grow with the number of
  // highlights ever shown.
  std::erase_if(highlights_, [](const sl::WeakRef<sl::GameObject>& h) { return !h.Get() || h->IsDestroyed(); });
  highlights_.emplace_back(copy);
  auto* tasks = MainGame::Task();
  if (!tasks) return;
  // The timer captures only a weak reference to the copy and nothing of this form. If the copy was
  // already destroyed, for example together with its parent, the callback does nothing.
  sl::WeakRef<sl::GameObject> target(copy);
  tasks->AddTimeTask(
      lifetime,
      [target] {
        if (sl::GameObject* go = target.Get(); go && !go->IsDestroyed()) go->GetScene().Destroy(go);
      },
      1);
}

// args[0] is the command and the rest are its arguments. A payload without a numeric command is
// ignored; a fractional one is cut to a whole number, so a float 2.0 works like an int 2.
void MainUI::OnRefreshData(const std::vector<std::any>& args) {
  auto command = NumberOf(Arg(args, 0));
  if (!command) return;
  PlayerProfile* profile = Profile();
  switch (static_cast<int>(*command)) {
    case static_cast<int>(MainUIRefresh::Coin): {
      if (!Coin || !profile) return;
      // The amount comes from the player record; the payload supplies only the unit text that
      // follows it.
      Coin->SetText(HundredthsText(profile->GetFloatValue(IdType::Coin1)) + TextOf(Arg(args, 1)));
      return;
    }
    case static_cast<int>(MainUIRefresh::CoinAdd): {
      if (!CoinAdd) return;
      // Unlike the coin command, the number itself comes from the payload: 3.456 with the unit "K"
      // shows "3.46K/秒". A missing number counts as 0.
      double mantissa = NumberOf(Arg(args, 1)).value_or(0.0);
      CoinAdd->SetText(HundredthsText(mantissa) + TextOf(Arg(args, 2)) + "/秒");
      return;
    }
    case static_cast<int>(MainUIRefresh::RenQiAuto): {
      auto on = BoolOf(Arg(args, 1));
      if (!on) {
        sl::Log::Warning("MainUI: refresh command 4 without a boolean is ignored.");
        return;
      }
      if (RenQiAuto) RenQiAuto->SetActive(*on);
      // The flag is stored in the record as well as shown, because RefreshAll sets the same widget
      // from the record and would otherwise undo the change.
      if (profile) profile->ChangeIntValue(IdType::RenQiAuto, *on ? 1 : 0, true, false);
      return;
    }
    case static_cast<int>(MainUIRefresh::GiftHighlight): {
      int id = static_cast<int>(NumberOf(Arg(args, 1)).value_or(0));
      float width = static_cast<float>(NumberOf(Arg(args, 2)).value_or(0));
      float height = static_cast<float>(NumberOf(Arg(args, 3)).value_or(0));
      // SpuerLiveGift has its own position and stays for 2 seconds; any other id, including a
      // missing one read as 0, uses the second position for 1.5 seconds.
      if (id == static_cast<int>(IdType::SpuerLiveGift)) {
        ShowHighlight(messageBoardUI, false, -148.f, 367.f, width, height, 2.f);
      } else {
        ShowHighlight(messageBoardUI, false, -75.f, 260.f, width, height, 1.5f);
      }
      return;
    }
    case static_cast<int>(MainUIRefresh::UpgradeHighlight): {
      // The copy is placed on the strip itself and keeps the template's position. A missing strip
      // passes null, which ShowHighlight answers with a warning.
      ShowHighlight(GetMoneyLoop ? &GetMoneyLoop->Owner() : nullptr, true, 0, 0, 572.f, 140.f, 1.5f);
      return;
    }
    case static_cast<int>(MainUIRefresh::AdButton): {
      RefreshADBtn();
      if (GetMoneyLoop && GetMoneyLoop->CellSource()) GetMoneyLoop->RefreshCells();
      return;
    }
    case static_cast<int>(MainUIRefresh::BigGift): {
      // The tutorial step that follows points at the big gift, so the gift
      // must be on the board first.
      if (MessageBoardUI* board = messageBoardUI ? messageBoardUI->GetComponent<MessageBoardUI>() : nullptr) {
        board->CreteBigGift();
      } else {
        sl::Log::Warning("MainUI: there is no message board for the big gift of command 10.");
      }
      if (auto* guide = ModuleOf<GuideModule>()) guide->ShowGuide(kBigGiftGuide);
      return;
    }
    default:
      // 3 and 8 belong to the live-room bar and the stamina clock; any
      // other number does nothing.
      return;
  }
}

// Has to run before a layout that names these components is built, since the registry resolves
// them by these strings; the strings must match the layouts exactly.
void RegisterMainScreenTypes() {
  sl::RegisterMediaTypes();
  sl::ComponentTypeRegistry::RegisterOnce<sl::Camera>("Camera");
  sl::ComponentTypeRegistry::RegisterOnce<AddEffect>("AddEffect");
  sl::ComponentTypeRegistry::RegisterOnce<LevelUpEff>("LevelUpEff");
  sl::ComponentTypeRegistry::RegisterOnce<MainUI>("MainUI");
}

}  // namespace game
