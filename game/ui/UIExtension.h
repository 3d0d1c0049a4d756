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
class BoxCollider2D;
class CanvasGroup;
class GameObject;
struct PointerEventData;
class RectTransform;
class Slider;
class UIManager;
enum class EventTriggerType;
struct RoutineHandle;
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
  // Appends an entry for that pointer event kind to the object's event
  // trigger (made when missing).
  static void AddEventTrigger(sl::GameObject& go, sl::EventTriggerType triggerType,
                              std::function<void(sl::PointerEventData&)> callback);

  // From the value at the first step to `alpha` / `value` over `duration`
  // seconds of scaled game time, one step per frame at its end; the exact
  // target at the end. A group or slider that goes away ends the routine.
  static sl::RoutineHandle FadeToAlpha(sl::CanvasGroup& canvasGroup, float alpha, double duration);
  static sl::RoutineHandle SmoothValue(sl::Slider& slider, float value, double duration);
  // The collider's offset at the centre of the rectangle, its size the
  // rectangle's width and height.
  static void AdjustCollider(const sl::RectTransform& rt, sl::BoxCollider2D& collider);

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
