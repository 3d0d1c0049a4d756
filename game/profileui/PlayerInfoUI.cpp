/*
 * Drives the player's card: it turns profile values, table rows and the rank place into label
 * texts and loads the level badge. OnInit must run first, since it caches the widgets, tables and
 * modules that the later calls use. RefreshData then rewrites all texts, both from OnResume and
 * from the attribute event subscribed to in OnInit, while the badge is requested from OnOpen
 * alone. Widgets or data that were not found stay null and are checked at the point of use.
 */
#include "game/profileui/PlayerInfoUI.h"

#include <memory>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/player/PlayerModule.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/economy/RenQiModule.h"
#include "game/popularity/RenQiInterface.h"
#include "game/profileui/PooledCells.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/RankListComponent.h"
#include "game/tools/TextCodec.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/text/RichText.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Returns null both when no object has the name and when the object lacks a T, so callers need a
// single check.
template <class T>
T* Widget(sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// The event handler captures this, so it must be gone from the pool before the form is. The pool
// is fetched again because it may no longer exist at this point.
PlayerInfoUI::~PlayerInfoUI() {
  if (subscribed_) {
    if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  }
}

// Places count from zero, so 0 shows as 1 and 41 as 42; -1 stands for a player outside the list.
std::string PlayerInfoUI::RankText(int place) {
  return "排名：" + (place == -1 ? std::string("999+") : std::to_string(place + 1));
}

// An empty list or a leading -1 means no labels and gives the heading alone. With ids 2, 99, 5 and
// no row 99, the heading is followed by the messages of 2 and 5 with one comma between them.
std::string PlayerInfoUI::CommentText(std::string_view playerComment,
                                      const sl::DataTable<ImpressionLablePrototype>* labels) {
  std::string line = kCommentHeading;
  std::vector<int> ids = TextCodec::StringToList<int>(playerComment);
  if (ids.empty() || ids.front() == -1) return line;
  // Cleared only once a label has been written, not after the first id, so a skipped id leaves no
  // stray comma.
  bool first = true;
  for (int id : ids) {
    const ImpressionLablePrototype* row = labels ? labels->GetDataRow(id) : nullptr;
    if (!row) {
      sl::Log::Warning("PlayerInfoUI: there is no impression label " + std::to_string(id) + "; it is left out.");
      continue;
    }
    if (!first) line += ",";
    line += row->message;
    first = false;
  }
  return line;
}

// A text with markup switched off gets the raw string, because it would show the escapes
// themselves. A null text is treated like one with markup on, so the result is escaped.
std::string PlayerInfoUI::Literal(std::string_view playerText, const sl::Text* text) {
  if (text && !text->RichText()) return std::string(playerText);
  return sl::text::EscapeRichText(playerText);
}

void PlayerInfoUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();

  // The flag keeps a repeated OnInit from adding a second handler, and tells the destructor
  // whether there is anything to remove. It stays false when there is no event pool.
  if (sl::EventPool* pool = MainGame::Event(); pool && !subscribed_) {
    pool->Subscribe(PlayerInfoRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { refresh(); });
    subscribed_ = true;
  }

  renQiInterface_ = Widget<RenQiInterface>(root, "RenQiInterface");
  if (renQiInterface_) {
    // The page's ladder takes its cells from the game's pool unless it was given a source.
    if (sl::GameObject* tree = renQiInterface_->Owner().FindChildRecursive("treeScrollRect")) {
      if (auto* list = tree->GetComponent<sl::LoopScrollRect>(); list && !list->CellSource()) {
        list->SetCellSource(MakeProfileCellSource());
      }
    }
    // Called after the cell source is set, so the page's list already has somewhere to take cells
    // from during its own initialisation.
    renQiInterface_->OnInit();
  } else {
    sl::Log::Warning("PlayerInfoUI: the layout has no popularity page \"RenQiInterface\".");
  }

  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  if (ModuleComponent* modules = MainGame::Module()) playerModule = modules->GetModule<PlayerModule>();
  if (sl::DataTableManager* tables = MainGame::DataTable()) {
    impressionLablePrototypes = tables->GetDataTable<ImpressionLablePrototype>();
    zhiBoJianlevelPrototypes = tables->GetDataTable<ZhiBoJianlevelPrototype>();
    renQiDengJiPrototypes = tables->GetDataTable<RenQiDengJiPrototype>();
  }

  CloseBtn = root.FindChildRecursive("CloseBtn");
  ChangeNameBtn = root.FindChildRecursive("ChangeNameBtn");
  ChangeCommentBtn = root.FindChildRecursive("ChangeCommentBtn");
  LevelIcon = Widget<sl::Image>(root, "LevelIcon");
  playerName = Widget<sl::Text>(root, "playerName");
  UID = Widget<sl::Text>(root, "UID");
  IconLevel = Widget<sl::Text>(root, "IconLevel");
  Level = Widget<sl::Text>(root, "Level");
  Chemistry = Widget<sl::Text>(root, "Chemistry");
  FansCount = Widget<sl::Text>(root, "FansCount");
  PublicPraise = Widget<sl::Text>(root, "PublicPraise");
  Song = Widget<sl::Text>(root, "Song");
  ActingSkill = Widget<sl::Text>(root, "ActingSkill");
  Eloquence = Widget<sl::Text>(root, "Eloquence");
  Connection = Widget<sl::Text>(root, "Connection");
  Comment = Widget<sl::Text>(root, "Comment");

  // Captures nothing, so the button actions can hold copies of it that outlive this call.
  auto open = [](UIType type) {
    if (sl::UIManager* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, type);
  };
  // A missing button is logged and skipped, so the remaining buttons still get their actions.
  auto bind = [](sl::GameObject* go, const char* name, std::function<void()> action) {
    if (go) {
      UIExtension::SetClick(*go, std::move(action));
    } else {
      sl::Log::Error(std::string("PlayerInfoUI: the layout has no ") + name + ".");
    }
  };
  bind(CloseBtn, "CloseBtn", [this] { Close(); });
  bind(ChangeNameBtn, "ChangeNameBtn", [open] { open(UIType::ChangeNameUI); });
  bind(ChangeCommentBtn, "ChangeCommentBtn", [open] { open(UIType::ChangeCommentUI); });
}

void PlayerInfoUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (sl::GameObject* safe = Owner().FindChildRecursive("SafePanel")) MakePanelSafe(safe->Transform());
  // Loading the badge here and not in RefreshData lets attribute events rewrite the texts without
  // requesting the sprite each time.
  LoadBadge();
}

void PlayerInfoUI::OnResume() {
  UGUIForm::OnResume();
  if (renQiInterface_) renQiInterface_->OnResume();
  RefreshData();
}

void PlayerInfoUI::refresh() { RefreshData(); }

// Looks up the row for the player's popularity level and builds the sprite path from the badge
// folder and the row's Name. Without a profile, table, row or resource manager it returns early
// and the icon keeps its present sprite.
void PlayerInfoUI::LoadBadge() {
  if (!PlayerProfile_ || !renQiDengJiPrototypes) return;
  const int lv = PlayerProfile_->GetIntValue(IdType::PopularityLv);
  const RenQiDengJiPrototype* row = renQiDengJiPrototypes->GetDataRow(lv);
  if (!row) {
    sl::Log::Warning("PlayerInfoUI: there is no popularity row for level " + std::to_string(lv) + "; no badge.");
    return;
  }
  sl::ResourceManager* resources = MainGame::Resource();
  if (!resources) return;
  std::string asset = AssetUtility::GetUIAtlasSpriteAsset(std::string(kBadgeFolder) + row->Name);
  // The callback may run after the form has been destroyed, so it holds a weak reference and
  // checks it before touching the icon.
  sl::WeakRef<PlayerInfoUI> self(this);
  resources->LoadAsset(asset, kBadgePriority,
                       {[self](const std::string& path, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          PlayerInfoUI* form = self.Get();
                          // Only the path is passed on; the loaded asset argument is not used
                          // here.
                          if (form && form->LevelIcon) form->LevelIcon->SetSprite(path);
                        },
                        [](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Warning(kBadgeFailLog);
                        }});
}

// Accepts a null text, so RefreshData can write every line without checking which labels the
// layout has.
void PlayerInfoUI::SetText(sl::Text* text, const std::string& value) const {
  if (text) text->SetText(value);
}

void PlayerInfoUI::RefreshData() {
  if (!PlayerProfile_) {
    sl::Log::Warning("PlayerInfoUI: there is no player record; the card is not filled.");
    return;
  }
  const PlayerProfile& p = *PlayerProfile_;
  SetText(playerName, "昵称：" + Literal(p.GetStringValue(IdType::Name), playerName));
  SetText(UID, "UID：" + std::to_string(p.GetIntValue(IdType::UID)));

  const RenQiDengJiPrototype* popularity = nullptr;
  ModuleComponent* modules = MainGame::Module();
  // The module's own answer is preferred, but only once it has its table. Otherwise the row is
  // looked up directly by the profile's level.
  if (RenQiModule* renQi = modules ? modules->GetModule<RenQiModule>() : nullptr; renQi && renQi->Table()) {
    popularity = renQi->GetPopularityLvPrototype();
  } else if (renQiDengJiPrototypes) {
    popularity = renQiDengJiPrototypes->GetDataRow(p.GetIntValue(IdType::PopularityLv));
  }
  // Without a row an empty string is written, so a title from an earlier refresh does not stay on
  // the card.
  SetText(IconLevel, popularity ? popularity->name : std::string());

  const int livesLv = p.GetIntValue(IdType::LivesLv);
  const ZhiBoJianlevelPrototype* live = zhiBoJianlevelPrototypes ? zhiBoJianlevelPrototypes->GetDataRow(livesLv) : nullptr;
  if (!live) sl::Log::Warning("PlayerInfoUI: there is no live-room row for level " + std::to_string(livesLv) + ".");
  SetText(Level, "直播等级：" + (live ? live->Levelname : std::string()));

  RankListComponent* rank = MainGame::RankList();
  SetText(Chemistry, RankText(rank ? rank->GetMyRank(RankType::hot) : 0));
  SetText(FansCount, "粉丝：" + std::to_string(playerModule ? playerModule->GetShowFansNum() : 0));
  SetText(PublicPraise, "口碑：" + std::to_string(p.GetIntValue(IdType::PublicPraise)));
  SetText(Song, "唱功：" + std::to_string(p.GetIntValue(IdType::SingingSkills)));
  SetText(ActingSkill, "演技：" + std::to_string(p.GetIntValue(IdType::ActingSkills)));
  SetText(Eloquence, "口才：" + std::to_string(p.GetIntValue(IdType::EloquenceLV)));
  SetText(Connection, "人脉：" + std::to_string(p.GetIntValue(IdType::NetworkValue)));
  SetText(Comment, CommentText(p.GetStringValue(IdType::playerComment), impressionLablePrototypes));
}

}  // namespace game
