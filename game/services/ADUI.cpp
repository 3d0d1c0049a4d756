/*
 * Runs the ad-reward form from layout binding to the granted fragment. OnInit finds the widgets,
 * wires the buttons and fills the list-cell registry before the scroll list is built from it;
 * OnOpen then draws the progress. Suit figures are read through AdSuitSource::Current() at each
 * use and no copy of them is kept in the form. The ad's answer goes through a static function that
 * gets a weak token beside the raw form pointer, so the fragment is granted even if the form has
 * been destroyed by then.
 */
#include "game/services/ADUI.h"

#include <string>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/services/AdModule.h"
#include "game/services/ADSuitCell.h"
#include "game/services/AdSuitSource.h"
#include "game/uikit/PooledCellSource.h"
#include "game/services/SuitCellUICellData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

// Late answers test the weak token with expired(). That turns true once alive_, its only owner, is
// released after this body.
ADUI::~ADUI() { *alive_ = false; }

void ADUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  // A copy made from a template must not share the template's token.
  alive_ = std::make_shared<bool>(true);
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  if (ModuleComponent* modules = MainGame::Module()) {
    admodule = modules->GetModule<AdModule>();
    loopcellmodule = modules->GetModule<LoopCellModule>();
  }
  CloseBtn = Owner().Find("Panel/CloseBtn");
  GoADBtn = Owner().Find("Panel/GoADBtn");
  GoSuitBtn = Owner().Find("Panel/GoSuitBtn");
  if (auto* go = Owner().Find("Panel/scrollRect")) scrollRect = go->GetComponent<sl::LoopScrollRect>();
  // Shipped cell layouts carry no logic: each pooled level cell gets its ADSuitCell.
  if (scrollRect) {
    // Cells are reused, so the component is added only when the cell has none; a second one would
    // bind and draw the same cell twice.
    scrollRect->SetCellSource(MakePooledCellSource([](const std::string& name, sl::GameObject& cell) {
      if (name == "ADSuitCell" && !cell.GetComponent<ADSuitCell>()) cell.AddComponent<ADSuitCell>();
    }));
  }
  if (auto* go = Owner().Find("Panel/DebrisSlider")) DebrisSlider = go->GetComponent<sl::Slider>();
  if (auto* go = Owner().Find("Panel/Count")) Count = go->GetComponent<sl::Text>();
  if (auto* go = Owner().Find("Panel/Message")) Message = go->GetComponent<sl::Text>();
  if (CloseBtn) UIExtension::SetClick(*CloseBtn, [this] { Close(); });
  if (GoADBtn) {
    UIExtension::SetClick(*GoADBtn, [this] { OnGoAdClick(); });
  } else {
    sl::Log::Error("ADUI: the layout has no Panel/GoADBtn.");
  }
  if (GoSuitBtn) UIExtension::SetClick(*GoSuitBtn, [this] { OnGoSuitClick(); });
  MakeMask(Owner(), {}, 125);

  IAdSuitSource& suits = AdSuitSource::Current();
  int added = 0;
  if (loopcellmodule) {
    // The registry belongs to a shared module and outlives the form, so rows from an earlier form
    // are removed before new ones are appended.
    loopcellmodule->ClearADSuitCellDataList();
    for (int level = 1; level <= kMaxLevels; ++level) {
      // Rows are packed without gaps. If only levels 1, 2 and 4 exist, level 4 becomes entry 2 and
      // added ends at 3, so cell indices 0 to 2 each have an entry.
      const SuitPrototype* row = suits.GetSuitItemDataByType(kAdSuitType, level);
      if (!row) continue;  // a suit with fewer levels lists what it has
      auto data = std::make_shared<SuitCellUICellData>();
      data->Level = row->Level;
      data->Message = row->Describe;
      data->Data = row->Data;
      data->IconPath = row->IconMini;
      data->type = kAdSuitType;
      loopcellmodule->AddADSuitCellData(std::move(data));
      ++added;
    }
  } else {
    sl::Log::Error("ADUI: there is no list-cell registry; the suit levels are not listed.");
  }
  if (scrollRect) {
    // The list is rebuilt only after the registry is filled, because each cell looks up its entry
    // by index when it is bound. The count equals the entries added, or 0 without a registry.
    scrollRect->ClearCells();
    scrollRect->totalCount = added;
    scrollRect->RefillCells(0);
  }
}

void ADUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // Only opening the form writes the next part's text; the redraw after an ad leaves it as it is.
  Refresh(true);
}

void ADUI::Refresh(bool withMessage) {
  IAdSuitSource& suits = AdSuitSource::Current();
  // Level -1 stands for the current level. A negative result means there is no next level, which
  // is also what the source without suits answers, so that case shows "max/max" too.
  int needed = suits.GetSuitDebrisUpLineByType(kAdSuitType, -1);
  int owned = suits.GetSuitDebrisCountByType(suits.GetSuitPieceTypeBySuitTypeAndLevel(kAdSuitType, -1));
  if (needed < 0) {
    // The suit is at its last level: nothing more to collect toward.
    if (DebrisSlider) {
      DebrisSlider->SetMaxValue(1);
      DebrisSlider->SetValueWithoutNotify(1);
    }
    if (Count) Count->SetText("max/max");
  } else {
    if (DebrisSlider) {
      DebrisSlider->SetMaxValue(static_cast<float>(needed));
      DebrisSlider->SetValueWithoutNotify(static_cast<float>(owned));
    }
    // The count is not capped: with 10 needed, holding 3 shows "3/10" and holding 12 shows
    // "12/10".
    if (Count) Count->SetText(std::to_string(owned) + "/" + std::to_string(needed));
  }
  if (withMessage && Message) {
    // The lookup skips rows without an icon, so the part named here may lie several levels ahead.
    // No such row, or one at level 7 or above, blanks the text.
    const SuitPrototype* next = suits.GetNextSuitItemDataByType(kAdSuitType, -1);
    Message->SetText(!next || next->Level >= 7 ? std::string() : "下一解锁部件:" + next->Describe);
  }
}

void ADUI::OnGoAdClick() {
  if (!admodule) {
    sl::Log::Error("ADUI: there is no ad module.");
    // A missing ad module is answered like a failed ad, so the player sees the network toast.
    callback(false);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The lambda only passes the raw pointer on. GrantAndMaybeOffer decides from the token whether
  // it may be dereferenced.
  admodule->PlayerRewardVideoAd(RewardAdData(), [alive, this](bool result) { GrantAndMaybeOffer(alive, this, result); });
}

void ADUI::callback(bool result) { GrantAndMaybeOffer(alive_, this, result); }

// Order matters here: grant first, then redraw, then compare with the cost. Being static, it can
// do the first and last steps without a form.
void ADUI::GrantAndMaybeOffer(std::weak_ptr<bool> alive, ADUI* form, bool result) {
  sl::UIManager* ui = MainGame::UI();
  if (!result) {
    if (ui) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(kNetworkToast)});
    return;
  }
  ToolsComponent* tools = MainGame::Tools();
  if (!tools) {
    sl::Log::Error("ADUI: there is no tools component; the ad's fragment cannot be granted.");
    return;
  }
  IAdSuitSource& suits = AdSuitSource::Current();
  // The first argument is the fragment's piece type, taken from tips value 8. A refused grant ends
  // here, so neither the redraw nor the dialog follows.
  if (!suits.AddSuitDebrisCount(tools->GetTipsValue(8), 1)) {
    sl::Log::Error("ADUI: the ad's fragment was not added.");
    return;
  }
  // The token must be tested first; Available() on a destroyed form would read freed memory.
  bool formLive = !alive.expired() && form && form->Available();
  if (formLive) form->Refresh(false);
  int needed = suits.GetSuitDebrisUpLineByType(kAdSuitType, -1);
  int owned = suits.GetSuitDebrisCountByType(suits.GetSuitPieceTypeBySuitTypeAndLevel(kAdSuitType, -1));
  // Figures are read again after the grant. With 10 needed, going from 9 to 10 opens the dialog,
  // and so does each later ad while the level stays the same; at the last level it does not open.
  if (needed < 0 || owned < needed || !ui) return;
  DialogParams p;
  p.Mode = 1;
  p.Title = "提示";
  p.Message = kEnoughMessage;
  p.ConfirmText = "前往";
  p.CloseType = DialogCloseType::MaskClose;
  // The dialog can stay up longer than the form, so the token is checked again at the click, and
  // the suit form opens either way.
  p.OnClickConfirm = [alive, form](const std::any&) {
    sl::UIManager* u = MainGame::UI();
    if (!alive.expired() && form && form->Available()) form->Close();
    if (u) UIExtension::OpenUIForm(*u, UIType::SuitUI);
  };
  UIExtension::OpenDialog(*ui, std::move(p));
}

void ADUI::OnGoSuitClick() {
  if (sl::UIManager* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::SuitUI);
  Close();
}

}  // namespace game
