/*
 * Opens, finds and closes forms by UIType, turning the type into an asset path through its
 * UIDefineAttribute and leaving the work to the UIManager. A form may still be loading after it
 * was asked for, so request ids are remembered to let a close reach it, and toasts wait in a queue
 * until TakePendingTips collects them. Dialogs go to a native handler when one is wanted and
 * installed, otherwise to the shared form. The queue, the request list and the hooks are
 * process-wide statics; each request records its manager.
 */
#include "game/ui/UIExtension.h"

#include <algorithm>
#include <memory>

#include "game/ui/LoadingEvents.h"
#include "game/shell/MainGame.h"
#include "platform/framework/Asset.h"
#include "game/ui/TipsEvents.h"
#include "game/ui/UGUIForm.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventTrigger.h"
#include "platform/uimanager/UIManager.h"

namespace game {
namespace {

void WarnNoAttribute(UIType uiType) {
  sl::Log::Warning("Can not load UI form '" + UITypeName(uiType) + "' from data table.");
}

bool InGroup(const sl::UIForm* f, const std::string& group) {
  return group.empty() || (f->GetUIGroup() && f->GetUIGroup()->Name() == group);
}

}  // namespace

// Returned by reference: assigning to the result installs the hook. It is empty by default, as are
// the two hooks below, so callers test it before use.
std::function<bool()>& UIExtension::UseNativeDialogQuery() {
  static std::function<bool()> q;
  return q;
}
std::function<void(DialogParams)>& UIExtension::NativeDialogHandler() {
  static std::function<void(DialogParams)> h;
  return h;
}
std::function<void()>& UIExtension::BeforeClick() {
  static std::function<void()> h;
  return h;
}
std::deque<std::vector<std::any>>& UIExtension::PendingTips() {
  static std::deque<std::vector<std::any>> q;
  return q;
}
std::vector<std::pair<const sl::UIManager*, std::pair<int, UIType>>>& UIExtension::Requested() {
  static std::vector<std::pair<const sl::UIManager*, std::pair<int, UIType>>> r;
  return r;
}

std::string UIExtension::AssetPath(const UIDefineAttribute& attribute) {
  return "Assets/GameResources/UI/UIPanel/" + attribute.AssetName + ".json";
}

std::optional<int> UIExtension::OpenUIForm(sl::UIManager& ui, UIType uiType, std::any userData) {
  auto attr = GetUIDefineAttribute(uiType);
  if (!attr) {
    WarnNoAttribute(uiType);
    return std::nullopt;
  }
  std::string path = AssetPath(*attr);
  // A single-instance form that is open or loading is not opened again, and the new user data is
  // dropped. The caller gets the same empty result as for an unknown type.
  if (!attr->AllowMultiInstance && (ui.IsLoadingUIForm(path) || ui.HasUIForm(path))) return std::nullopt;
  auto id = ui.OpenUIForm(path, attr->UIGroupName, AssetPriority, attr->PauseCoveredUIForm, std::move(userData));
  if (id) {
    auto& r = Requested();
    // Forget openings that have completed or were dropped.
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const auto& e) { return e.first == &ui && !ui.IsLoadingUIForm(e.second.first); }),
            r.end());
    r.push_back({&ui, {*id, uiType}});
  }
  return id;
}

bool UIExtension::HasUIForm(sl::UIManager& ui, UIType uiType, const std::string& uiGroupName) {
  return GetUIForm(ui, uiType, uiGroupName) != nullptr;
}

UGUIForm* UIExtension::GetUIForm(sl::UIManager& ui, UIType uiType, const std::string& uiGroupName) {
  auto attr = GetUIDefineAttribute(uiType);
  if (!attr) return nullptr;
  if (!uiGroupName.empty() && !ui.HasUIGroup(uiGroupName)) return nullptr;
  for (sl::UIForm* f : ui.GetUIForms(AssetPath(*attr))) {
    if (!InGroup(f, uiGroupName)) continue;
    // The first match wins; forms whose logic is not a UGUIForm are passed over.
    if (auto* logic = f->LogicAs<UGUIForm>()) return logic;
  }
  return nullptr;
}

void UIExtension::CloseUIForm(sl::UIManager& ui, UIType uiType) {
  auto attr = GetUIDefineAttribute(uiType);
  if (!attr) {
    WarnNoAttribute(uiType);
    return;
  }
  std::string path = AssetPath(*attr);
  // Closes through the manager directly, so there is no fade-out, and only one instance is closed
  // per call.
  if (sl::UIForm* f = ui.GetUIForm(path)) {
    ui.CloseUIForm(f);
    return;
  }
  // A form asked for and closed before it loaded must not appear later.
  auto& r = Requested();
  for (auto it = r.begin(); it != r.end(); ++it) {
    // Takes the oldest request of this type that is still loading. The loading test matters
    // because completed requests stay listed until the next successful open.
    if (it->first == &ui && it->second.second == uiType && ui.IsLoadingUIForm(it->second.first)) {
      ui.CloseUIForm(it->second.first);
      r.erase(it);
      return;
    }
  }
}

void UIExtension::CloseUIForm(sl::UIManager& ui, UGUIForm& form) {
  // A record the manager no longer knows is ignored, so closing a form twice is harmless.
  if (sl::UIForm* record = form.GetUIForm(); record && ui.IsValidUIForm(record)) ui.CloseUIForm(record);
}

void UIExtension::CloseUIForm(UGUIForm& form) {
  if (sl::UIManager* ui = MainGame::UI()) {
    CloseUIForm(*ui, form);
  } else {
    sl::Log::Warning("UIExtension: no UI layer to close a form with");
  }
}

void UIExtension::OpenDialog(sl::UIManager& ui, DialogParams dialogParams) {
  if (UseNativeDialogQuery() && UseNativeDialogQuery()()) {
    OpenNativeDialog(ui, std::move(dialogParams));
    return;
  }
  // The user data holds a DialogParams by value, so the form has to cast the any to exactly that
  // type.
  OpenUIForm(ui, UIType::DialogForm, std::move(dialogParams));
}

void UIExtension::OpenNativeDialog(sl::UIManager& ui, DialogParams dialogParams) {
  // Running the confirm action unseen would, for a quit question, quit
  // unasked: the question is always shown and answered by the player.
  if (NativeDialogHandler()) {
    NativeDialogHandler()(std::move(dialogParams));
    return;
  }
  OpenUIForm(ui, UIType::DialogForm, std::move(dialogParams));
}

// An open toast form gets the toast as an event; otherwise the toast is queued, and the form is
// opened unless it is already loading. Three toasts in a row before it has loaded thus cause one
// opening and leave three entries.
void UIExtension::OpenTips(sl::UIManager& ui, std::vector<std::any> param) {
  auto attr = GetUIDefineAttribute(UIType::TipsUI);
  std::string path = AssetPath(*attr);
  if (ui.HasUIForm(path)) {
    if (sl::EventPool* pool = MainGame::Event()) {
      auto e = std::make_shared<TipsParamEventArgs>();
      e->Param = std::move(param);
      pool->Fire(e);
    }
    return;
  }
  // While the toast form loads, later toasts wait for it instead of being lost.
  PendingTips().push_back(std::move(param));
  // The toast is queued before this call, so the form finds it however soon it opens.
  if (!ui.IsLoadingUIForm(path)) OpenUIForm(ui, UIType::TipsUI);
}

void UIExtension::CloseLoadingUI(sl::UIManager& ui) {
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUICloseEventArgs>(), &ui);
}

// Hands over the toasts in order of arrival and empties the queue, so each is delivered once.
std::vector<std::vector<std::any>> UIExtension::TakePendingTips() {
  std::vector<std::vector<std::any>> out(PendingTips().begin(), PendingTips().end());
  PendingTips().clear();
  return out;
}

// Adds to the clicks already there, so two calls make both actions run; SetClick replaces them
// instead.
void UIExtension::AddClick(sl::GameObject& go, std::function<void()> onClick) {
  auto* trigger = go.GetComponent<sl::EventTrigger>();
  if (!trigger) trigger = go.AddComponent<sl::EventTrigger>();
  trigger->AddEntry(sl::EventTriggerType::PointerClick, [onClick](sl::PointerEventData&) {
    sl::Runtime::Guard("UIExtension click", [&] {
      // The hook is looked up at click time, so one installed later also applies to existing
      // buttons. It runs before the action, and even when the action is empty.
      if (BeforeClick()) BeforeClick()();
      if (onClick) onClick();
    });
  });
}

void UIExtension::SetClick(sl::GameObject& go, std::function<void()> onClick) {
  RemoveEventTrigger(go);
  AddClick(go, std::move(onClick));
}

// Clears the entries of all event types, not just clicks. The trigger component itself stays, and
// is added if it was missing.
void UIExtension::RemoveEventTrigger(sl::GameObject& go) {
  auto* trigger = go.GetComponent<sl::EventTrigger>();
  if (!trigger) trigger = go.AddComponent<sl::EventTrigger>();
  trigger->Clear();
}

}  // namespace game
