/*
 * Carries one dialog's mode, texts and button callbacks as a single value; UIExtension passes it
 * on as the user data of the form it opens or to the native dialog handler.
 */
#pragma once
// The request for the shared dialog form.
#include <any>
#include <functional>
#include <string>

namespace game {

enum class DialogCloseType : int { None = 0, BtnClose = 1, MaskClose = 2, NoneCloseBtn = 3 };

struct DialogParams {
  int Mode = 0;
  std::string Title;
  std::string Message;
  std::string Replenish;
  bool PauseGame = false;
  std::string ConfirmText;
  std::function<void(const std::any&)> OnClickConfirm;
  std::string CancelText;
  std::function<void(const std::any&)> OnClickCancel;
  std::string OtherText;
  std::function<void(const std::any&)> OnClickOther;
  std::string UserData;
  std::function<void(const std::any&)> OnClickClose;
  DialogCloseType CloseType = DialogCloseType::BtnClose;
};

}  // namespace game
