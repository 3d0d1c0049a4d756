/*
 * Builds the suit cards from a loaded layout and keeps them up to date. OnInit starts the load
 * once, and its callback creates the cards, which draw themselves as they are made, so it does not
 * matter whether the load ends before or after the form opens. From then on OnResume and the
 * refresh event, heard between OnOpen and OnClose, lead to refreshCellData. The position of a card
 * in SuitItemCellDatasList stands for its suit type minus one.
 */
#include "game/wardrobe/SuitUI.h"

#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/wardrobe/SuitItemCell.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"

namespace game {

SuitUI::~SuitUI() {
  // Covers a form destroyed without OnClose: the subscribed handler holds a raw pointer to it.
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

void SuitUI::ReadSettings(const sl::json::Json& settings) {
  UGUIForm::ReadSettings(settings);
  auto it = settings.find("CellName");
  // A missing or non-string setting keeps the current name.
  if (it != settings.end() && it->is_string()) CellName = it->get<std::string>();
}

void SuitUI::WriteSettings(sl::json::Json& settings) const {
  UGUIForm::WriteSettings(settings);
  settings["CellName"] = CellName;
}

void SuitUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  // The load callbacks test this token before they touch the form. Replacing it also expires
  // callbacks left from an earlier OnInit.
  alive_ = std::make_shared<int>(0);
  Content = Owner().FindChildRecursive("Content");
  MakeMask(Owner(), {}, 125);
  if (sl::GameObject* close = Owner().FindChildRecursive("CloseBtn")) UIExtension::SetClick(*close, [this] { Close(); });
  BuildCards();
}

void SuitUI::BuildCards() {
  auto* resources = MainGame::Resource();
  if (!resources || !Content) {
    sl::Log::Error(Owner().Name() + "SuitItemCell资源加载失败");
    return;
  }
  // The load below asks for this decoder by key, so it has to be registered first.
  if (!resources->Decoders()->Has(sl::LayoutLoader::kDecoderKey)) sl::LayoutLoader::RegisterDecoder(*resources);
  std::weak_ptr<int> alive = alive_;
  resources->LoadAsset(
      AssetUtility::GetScrollCellAsset(CellName), 100,
      {[this, alive](const std::string&, std::shared_ptr<const sl::Asset> asset, double, const std::any&) {
         if (alive.expired()) return;
         auto layout = asset ? asset->Decoded<sl::LayoutDesc>(sl::LayoutLoader::kDecoderKey) : nullptr;
         sl::Scene* scene = MainGame::Scene();
         sl::GameObject* tmpl = layout && scene ? sl::LayoutLoader::BuildTemplate(*scene, *layout) : nullptr;
         if (!tmpl) {
           sl::Log::Error(Owner().Name() + "SuitItemCell资源加载失败");
           return;
         }
         for (int v = 1; v <= kSuitCount; ++v) {
           sl::GameObject* card = scene->Instantiate(tmpl, Content);
           card->SetName("套装" + std::to_string(v));
           // Two columns from the top, in suit order.
           const int i = v - 1;
           // Suit 1 has i = 0 and sits at (-160, 0). Suit 4 has i = 3, is odd and so goes right,
           // and 3 / 2 = 1 puts it one row down, at (160, -320).
           card->Transform().SetAnchoredPosition({i % 2 == 0 ? -kCardPitchX / 2 : kCardPitchX / 2, -kCardPitchY * (i / 2)});
           SuitItemCell* cell = card->GetComponent<SuitItemCell>();
           if (!cell) cell = card->AddComponent<SuitItemCell>();
           cell->OnInit();
           cell->RefreshData(v);
           // Cards must be added in suit order without gaps, because refreshCellData works out the
           // suit from the index.
           SuitItemCellDatasList.emplace_back(cell);
         }
         // The template only served as a pattern for the copies and would otherwise remain in the
         // scene.
         scene->Destroy(tmpl);
       },
       [this, alive](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
         if (!alive.expired()) sl::Log::Error(Owner().Name() + "SuitItemCell资源加载失败");
       }},
      {}, {}, sl::LayoutLoader::kDecoderKey);
}

void SuitUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { refui(e); });
  }
  if (sl::GameObject* panel = Owner().FindChildRecursive("SafePanel")) MakePanelSafe(panel->Transform());
}

void SuitUI::OnClose(bool isShutdown, const std::any& userData) {
  if (sl::EventPool* pool = MainGame::Event()) pool->Unsubscribe(UiRefreshDataEventArgs::EventId(), this);
  UGUIForm::OnClose(isShutdown, userData);
}

void SuitUI::OnResume() {
  UGUIForm::OnResume();
  refreshCellData();
}

// The event's target form is not looked at, so a refresh meant for another form redraws the cards
// too.
void SuitUI::refui(const sl::GameEventArgs&) { refreshCellData(); }

void SuitUI::refreshCellData() {
  for (size_t i = 0; i < SuitItemCellDatasList.size(); ++i) {
    if (SuitItemCell* cell = SuitItemCellDatasList[i].Get()) cell->RefreshData(static_cast<int>(i) + 1);
  }
}

}  // namespace game
