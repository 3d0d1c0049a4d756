/*
 * Trades three stars for suit fragments, one on a plain tap or two after a rewarded video. Opening
 * the form picks the fragment from the exchange count so far and keeps it in piece, which both
 * buttons then hand to Exchange. The video answers later through a callback, so opening_ numbers
 * each showing of the form and bIsClick marks a showing whose video reward has been taken.
 */
#include "game/schedule/StarExchangePanel.h"

#include <memory>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ToolsRows.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

using namespace schedulekit;

void StarExchangePanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  Award = TextAt(root, "panel/Award", "StarExchangePanel");
  if (auto* go = Child(root, "panel/ReceiveBtn", "StarExchangePanel")) UIExtension::AddClick(*go, [this] { receiveBtn_OnClick(); });
  if (auto* go = Child(root, "panel/AdvBtn", "StarExchangePanel")) UIExtension::AddClick(*go, [this] { advBtn_OnClick(); });
  if (!root.Find("mask")) MakeMask(root, {}, 125);
}

void StarExchangePanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  ++opening_;
  PlayerProfile* player = Player();
  auto* tools = MainGame::Tools();
  // The row follows from the exchange count at opening time and is not looked up again until the
  // next OnOpen. It stays null without a player or tools, and Exchange then refuses.
  piece = player && tools ? tools->GetCurPieceConfig(player->GetIntValue(IdType::StarExchangetimes)) : nullptr;
  SetText(Award, piece ? piece->name : std::string());
}

bool StarExchangePanel::Exchange(int count) {
  PlayerProfile* player = Player();
  // Three stars are the least that pass: 3 leaves 0, while 2 is refused before anything is
  // changed.
  if (!player || !piece || player->GetIntValue(IdType::StarNum) <= 2) return false;
  player->AddIntValue(IdType::StarNum, -3, true, false);
  // The count rises by fragments, not by exchanges, so one video exchange moves it by 2.
  player->AddIntValue(IdType::StarExchangetimes, count, true, false);
  auto* modules = MainGame::Module();
  if (auto* suits = modules ? modules->GetModule<SuitUIModule>() : nullptr) {
    suits->AddSuitDebrisCount(piece->type, count);
  } else {
    sl::Log::Error("StarExchangePanel: there is no suit module; the fragments are not added.");
  }
  Toast("<sprite=102> + " + std::to_string(count));
  if (auto* events = MainGame::Event()) {
    events->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::AVGEndUI, std::vector<std::any>{}), this);
  }
  return true;
}

void StarExchangePanel::receiveBtn_OnClick() {
  if (!Available() || IsClosingByFade()) return;
  Exchange(1);
  Close();
}

void StarExchangePanel::advBtn_OnClick() {
  if (!Available() || IsClosingByFade()) return;
  sl::WeakRef<StarExchangePanel> self(this);
  // The number is captured by value, so the callback can tell this showing from a later one. With
  // 3 captured, closing makes it 4 and reopening 5, and the late answer is dropped.
  const int opening = opening_;
  ScheduleModule::PlayRewardVideo([self, opening](bool earned) {
    StarExchangePanel* form = self.Get();
    if (!form || !form->Available() || form->opening_ != opening) return;
    if (!earned) {
      form->bIsClick = false;
      Toast("请检查网络环境或重启游戏");
      return;
    }
    if (form->bIsClick) return;
    // Set before the exchange, so a second callback for the same showing pays nothing.
    form->bIsClick = true;
    form->Exchange(2);
    form->Close();
  });
}

void StarExchangePanel::OnClose(bool isShutdown, const std::any& userData) {
  bIsClick = false;
  ++opening_;
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
