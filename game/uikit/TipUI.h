#pragma once
// The shared dialog form: texts, the buttons of one mode, an optional pause
// of the game while it is open, and the caller's action for the button pressed.
//
// Layout: "Back" (close button), "Title", "Message", "Replenish" (texts),
// "Modes/Mode1".."Modes/ModeN", each holding some of the buttons "Confirm",
// "Cancel", "Other", every button with its label in the child "Text".
//
// Pauses are counted across dialogs: the game resumes only when the last
// dialog that paused it closes. Clicks on the mask while the closing fade
// runs are ignored.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/DialogParams.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class TipUI : public sl::Cloneable<TipUI, UGUIForm> {
 public:
  TipUI() = default;
  TipUI(const TipUI& other) : Cloneable(other) {}

  int DialogMode() const { return m_DialogMode; }
  bool PauseGame() const { return m_PauseGame; }
  const std::string& UserData() const { return m_UserData; }
  // Dialogs holding the game paused now.
  static int PauseCount() { return PauseCounter(); }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void OnConfirmButtonClick();
  void OnCancelButtonClick();
  void OnOtherButtonClick();

 private:
  void OnBack();
  void close();
  void Fill(const DialogParams& p);
  void Run(const std::function<void(const std::any&)>& action);
  void CloseNow();
  static int& PauseCounter();
  static void HoldPause(bool hold);

  sl::GameObject* m_Back = nullptr;
  sl::Text* m_TitleText = nullptr;
  sl::Text* m_MessageText = nullptr;
  sl::Text* m_Replenish = nullptr;
  std::vector<sl::GameObject*> m_ModeObjects;
  std::vector<sl::Text*> m_ConfirmTexts, m_CancelTexts, m_OtherTexts;
  sl::GameObject* mask_ = nullptr;

  int m_DialogMode = 1;
  bool m_PauseGame = false;
  std::string m_UserData;
  std::function<void(const std::any&)> m_OnClickConfirm, m_OnClickCancel, m_OnClickOther, m_OnClickClose;
};

}  // namespace game
