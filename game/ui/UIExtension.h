#pragma once
// The form layer: forms are named by UIType; their asset, group and flags
// come from the form table. Also the shared dialog and toast entries, the
// loading-screen entries and the click hook every button goes through.
#include <any>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/DialogParams.h"
#include "game/ui/UIType.h"

namespace sl {
class GameObject;
class UIManager;
}  // namespace sl

namespace game {

class UGUIForm;

class UIExtension {
 public:
  static constexpr int AssetPriority = 50;

  static std::optional<UIDefineAttribute> GetUIDefineAttribute(UIType uiType) { return FindUIDefineAttribute(uiType); }
  static std::string AssetPath(const UIDefineAttribute& attribute);

  // Empty when the type has no attribute, or when a single-instance form of
  // it is open or loading already.
  static std::optional<int> OpenUIForm(sl::UIManager& ui, UIType uiType, std::any userData = {});
  static bool HasUIForm(sl::UIManager& ui, UIType uiType, const std::string& uiGroupName = "");
  static UGUIForm* GetUIForm(sl::UIManager& ui, UIType uiType, const std::string& uiGroupName = "");
  // Closes the first open form of the type at once; a form of it still
  // loading is cancelled so it never appears.
  static void CloseUIForm(sl::UIManager& ui, UIType uiType);
  static void CloseUIForm(sl::UIManager& ui, UGUIForm& form);
  // Through the UI layer the runtime carries (MainGame).
  static void CloseUIForm(UGUIForm& form);

  // Opens the dialog form, or, while the current start-up step asks for a
  // native dialog, a dialog the native layer shows (see SetNativeDialogHandler).
  static void OpenDialog(sl::UIManager& ui, DialogParams dialogParams);
  // Whether the current start-up step wants native dialogs.
  static void SetUseNativeDialog(std::function<bool()> query) { UseNativeDialogQuery() = std::move(query); }
  // Shows a native dialog; without one a native dialog is shown as the dialog form.
  static void SetNativeDialogHandler(std::function<void(DialogParams)> handler) {
    NativeDialogHandler() = std::move(handler);
  }
  static void OpenNativeDialog(sl::UIManager& ui, DialogParams dialogParams);

  // Asks the open loading screen to close itself.
  static void CloseLoadingUI(sl::UIManager& ui);

  // Shows a toast: sent to the open toast form, or kept until the toast form
  // (opening now) has opened.
  static void OpenTips(sl::UIManager& ui, std::vector<std::any> param);
  // Toasts waiting for the toast form; it takes them when it opens.
  static std::vector<std::vector<std::any>> TakePendingTips();

  // Click hook: each click first closes the tutorial highlight, then runs
  // the action. Entries add up; forms bind their buttons once (at set-up).
  static void AddClick(sl::GameObject& go, std::function<void()> onClick);
  // Removes the object's click entries first, so rebinding never doubles.
  static void SetClick(sl::GameObject& go, std::function<void()> onClick);
  static void RemoveEventTrigger(sl::GameObject& go);
  // Runs before every click (the tutorial closes its highlight here).
  static void SetBeforeClick(std::function<void()> hook) { BeforeClick() = std::move(hook); }

 private:
  static std::function<bool()>& UseNativeDialogQuery();
  static std::function<void(DialogParams)>& NativeDialogHandler();
  static std::function<void()>& BeforeClick();
  static std::deque<std::vector<std::any>>& PendingTips();
  // Openings asked for by type and not yet known to have opened, so a close
  // by type can cancel one still loading.
  static std::vector<std::pair<const sl::UIManager*, std::pair<int, UIType>>>& Requested();
};

}  // namespace game
