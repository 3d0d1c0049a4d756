/*
 * Drives one dialog from set-up to close. OnInit finds the layout parts and binds every button
 * once; each OnOpen that carries DialogParams passes them to Fill, which sets the texts, picks the
 * visible mode and stores the caller's actions. A press goes through Run and then closes the form,
 * and OnClose releases the pause and blanks the texts. The pause count is a static shared by all
 * dialogs, so every hold needs exactly one release.
 */
#include "game/uikit/TipUI.h"

#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

sl::Text* TextAt(sl::GameObject& root, const char* path) {
  sl::GameObject* go = root.Find(path);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

void SetAll(const std::vector<sl::Text*>& labels, const std::string& text) {
  for (sl::Text* t : labels) t->SetText(text);
}

}  // namespace

int& TipUI::PauseCounter() {
  static int count = 0;
  return count;
}

// With two pausing dialogs the count goes 1, 2 and the time scale stays 0; the first close leaves
// 1, still paused, and the second reaches 0 and restores the scale to 1. The count never drops
// below 0.
void TipUI::HoldPause(bool hold) {
  int& count = PauseCounter();
  count += hold ? 1 : -1;
  if (count < 0) count = 0;
  if (sl::Runtime* rt = MainGame::Runtime()) rt->clock().SetTimeScale(count > 0 ? 0.0 : 1.0);
}

void TipUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  m_Back = root.Find("Back");
  m_TitleText = TextAt(root, "Title");
  m_MessageText = TextAt(root, "Message");
  m_Replenish = TextAt(root, "Replenish");
  if (sl::GameObject* modes = root.Find("Modes")) {
    // Modes must be numbered from 1 without gaps, as the first missing one ends the scan: Mode1,
    // Mode2 and Mode4 yield two entries.
    for (int n = 1;; ++n) {
      sl::GameObject* mode = modes->Find("Mode" + std::to_string(n));
      if (!mode) break;
      m_ModeObjects.push_back(mode);
      // Bound once, at set-up: a reopened dialog never runs an action twice.
      auto bind = [&](const char* name, std::vector<sl::Text*>& labels, void (TipUI::*handler)()) {
        sl::GameObject* btn = mode->Find(name);
        if (!btn) return;
        if (auto* b = btn->GetComponent<sl::Button>()) b->onClick.AddListener([this, handler] { (this->*handler)(); });
        // Labels of every mode share one list per button kind, so SetAll also writes those in
        // hidden modes.
        if (sl::Text* t = TextAt(*btn, "Text")) labels.push_back(t);
      };
      bind("Confirm", m_ConfirmTexts, &TipUI::OnConfirmButtonClick);
      bind("Cancel", m_CancelTexts, &TipUI::OnCancelButtonClick);
      bind("Other", m_OtherTexts, &TipUI::OnOtherButtonClick);
    }
  }
  if (m_Back) UIExtension::AddClick(*m_Back, [this] { OnBack(); });
  mask_ = Owner().Find("mask");
  if (!mask_) mask_ = MakeMask(root, [this] { close(); }, 125);
}

void TipUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (const auto* p = std::any_cast<DialogParams>(&userData)) Fill(*p);
}

void TipUI::Fill(const DialogParams& p) {
  m_DialogMode = p.Mode;
  // Mode counts from 1 and the index from 0: mode 2 activates entry 1. A mode outside the range
  // hides them all.
  for (size_t i = 0; i < m_ModeObjects.size(); ++i) m_ModeObjects[i]->SetActive(static_cast<int>(i) + 1 == p.Mode);
  if (m_TitleText) m_TitleText->SetText(p.Title);
  if (m_MessageText) m_MessageText->SetText(p.Message);
  if (m_Replenish) m_Replenish->SetText(p.Replenish);
  // A dialog already holding the pause does not add to the count again.
  if (p.PauseGame && !m_PauseGame) HoldPause(true);
  m_PauseGame = p.PauseGame;
  m_UserData = p.UserData;
  SetAll(m_ConfirmTexts, p.ConfirmText);
  SetAll(m_CancelTexts, p.CancelText);
  SetAll(m_OtherTexts, p.OtherText);
  m_OnClickConfirm = p.OnClickConfirm;
  m_OnClickCancel = p.OnClickCancel;
  m_OnClickOther = p.OnClickOther;
  m_OnClickClose = p.OnClickClose;
  if (m_Back) m_Back->SetActive(p.CloseType == DialogCloseType::BtnClose);
  if (mask_) {
    if (p.CloseType == DialogCloseType::MaskClose) {
      ChangeMaskClickAction(Owner(), [this] { close(); });
    } else {
      // The empty action replaces the closing one that MakeMask was given in OnInit.
      ChangeMaskClickAction(Owner(), {});
    }
  }
}

void TipUI::OnClose(bool isShutdown, const std::any& userData) {
  if (m_PauseGame) HoldPause(false);
  m_DialogMode = 1;
  if (m_TitleText) m_TitleText->SetText("");
  if (m_MessageText) m_MessageText->SetText("");
  if (m_Replenish) m_Replenish->SetText("");
  SetAll(m_ConfirmTexts, "");
  SetAll(m_CancelTexts, "");
  SetAll(m_OtherTexts, "");
  m_PauseGame = false;
  m_UserData.clear();
  m_OnClickConfirm = nullptr;
  m_OnClickCancel = nullptr;
  m_OnClickOther = nullptr;
  UGUIForm::OnClose(isShutdown, userData);
}

void TipUI::Run(const std::function<void(const std::any&)>& action) {
  if (!action) return;
  // The action may open another dialog or close this one; keep a copy.
  auto copy = action;
  // The action receives an any that holds a std::string, which is the type it has to cast to. The
  // copy outlives OnClose, which clears the member.
  std::any data = m_UserData;
  sl::Runtime::Guard("TipUI action", [&] { copy(data); });
}

void TipUI::CloseNow() {
  // Checked again because the action just run may already have closed this dialog.
  if (Available()) UIExtension::CloseUIForm(*this);
}

void TipUI::OnConfirmButtonClick() {
  if (!Available()) return;
  Run(m_OnClickConfirm);
  CloseNow();
}
void TipUI::OnCancelButtonClick() {
  if (!Available()) return;
  Run(m_OnClickCancel);
  CloseNow();
}
void TipUI::OnOtherButtonClick() {
  if (!Available()) return;
  Run(m_OnClickOther);
  CloseNow();
}

void TipUI::OnBack() {
  if (!Available()) return;
  Run(m_OnClickClose);
  CloseNow();
}

void TipUI::close() {
  // A click during the closing fade would run the close action again.
  if (!Available() || IsClosingByFade()) return;
  Run(m_OnClickClose);
  Close(false);
}

}  // namespace game
