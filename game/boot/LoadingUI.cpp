/*
 * Shows the start-up progress as a bar driven by events. OnInit subscribes to the progress, close
 * and preload-failure events and looks up the controls; a progress event only stores a target, and
 * OnUpdate moves the shown value towards it frame by frame. When the bar is full, a completion
 * event is posted and the movement stops. The subscribed callbacks hold this object's address, so
 * both closing and destruction remove them.
 */
#include "game/boot/LoadingUI.h"

#include <memory>

#include "game/ui/LoadingEvents.h"
#include "game/boot/PreloadEvents.h"
#include "game/shell/MainGame.h"
#include "platform/framework/Asset.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/text/RichText.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

// Covers a form that is destroyed without OnClose. After a normal close subscribed_ is already
// false and the call does nothing.
LoadingUI::~LoadingUI() { Unsubscribe(); }

// The layout comes from the string below, so opening the screen does not depend on a layout file
// being loaded.
void LoadingUI::Open(sl::UIManager& ui) {
  auto asset = std::make_shared<const sl::Asset>("BuiltIn/LoadingUI.json", BuiltInLayout());
  ui.OpenUIFormFromAsset("LoadingUI", asset, "Top");
}

// The object names must match the paths that OnInit looks up. If "SlPb" or "TxStatus" is renamed
// here alone, its pointer stays null and the bar or the status line is skipped without an error.
const char* LoadingUI::BuiltInLayout() {
  return R"({"name": "LoadingUI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1}, {"type": "LoadingUI"}],
  "children": [
    {"name": "Bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#FFFFFFFF", "sprite": "Assets/GameResources/UIAtlas/Loading/LoadingBg.png"}]},
    {"name": "SafePanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [
       {"name": "SlPb", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200], "sizeDelta": [600, 30]},
        "components": [{"type": "Image", "color": "#C0B0A0FF"},
                       {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "fillRect": "Fill Area/Fill"}],
        "children": [
          {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                         "components": [{"type": "Image", "color": "#E08040FF", "raycastTarget": false}]}]}]},
       {"name": "TxStatus", "active": false,
        "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 300], "sizeDelta": [640, 160]},
        "components": [{"type": "Text", "text": "", "fontSize": 28, "alignment": "MiddleCenter",
                        "color": "#A03020FF", "raycastTarget": false}]}]}]})";
}

void LoadingUI::OnInit(const std::any& userData) {
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Subscribe(LoadingUIChangeProgressEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      progress = static_cast<const LoadingUIChangeProgressEventArgs&>(e).Progress;
    });
    pool->Subscribe(LoadingUICloseEventArgs::EventId(), this, [this](const sl::GameEventArgs&) {
      if (Available()) Close(true);
    });
    // A start-up load that failed stops the game for good: say so instead
    // of leaving a bar that never moves.
    pool->Subscribe(PreloadFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      ShowStatus(static_cast<const PreloadFailureEventArgs&>(e).PlayerText());
    });
    subscribed_ = true;
  }
  if (sl::GameObject* safe = Owner().Find("SafePanel")) MakePanelSafe(safe->Transform());
  if (sl::GameObject* bar = Owner().Find("SafePanel/SlPb")) SlPb = bar->GetComponent<sl::Slider>();
  if (sl::GameObject* status = Owner().Find("SafePanel/TxStatus")) TxStatus = status->GetComponent<sl::Text>();
  // Posted after the subscriptions and lookups, so a listener that answers with progress or a
  // failure finds the form ready for it.
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUIOpenEventArgs>(), this);
  isUpdate = true;
  UGUIForm::OnInit(userData);
}

void LoadingUI::ShowStatus(const std::string& text) {
  // Stored before the control is tested, so StatusText() reports the failure even in a layout
  // without a status line.
  statusText_ = text;
  if (!TxStatus) return;
  // Escaping makes any markup characters in the message appear as written instead of being read as
  // rich text.
  TxStatus->SetText(sl::text::EscapeRichText(text));
  TxStatus->Owner().SetActive(true);
}

void LoadingUI::Unsubscribe() {
  if (!subscribed_) return;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

void LoadingUI::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  isUpdate = false;
  UGUIForm::OnClose(isShutdown, userData);
}

void LoadingUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  if (!isUpdate) return;
  // The step is applied per call and not scaled by elapseSeconds, so the speed follows the frame
  // rate. From 0 to a target of 0.5 takes about 50 frames; if the target then becomes 1, the rest
  // takes about 5.
  float step = progress >= 1.f ? 0.1f : 0.01f;
  if (curProgress < progress) {
    curProgress += step;
    if (curProgress > progress) curProgress = progress;
  } else {
    // Equal values come here too: at a target of 0.30 the value drops to 0.29, is found below the
    // target and is set back to 0.30, so a resting bar does not drift.
    curProgress -= step;
    if (curProgress < progress) curProgress = progress;
  }
  // A target above 1 could carry the value past the end; capped at 1, it still counts as complete
  // below.
  if (curProgress > 1.f) curProgress = 1.f;
  if (SlPb) SlPb->SetValue(curProgress);
  if (curProgress >= 1.f) {
    if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUIProgressCompleteEventArgs>(), this);
    // This is what limits the completion event to one. A later progress event still changes the
    // target, but the bar no longer follows it.
    isUpdate = false;
  }
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
}

}  // namespace game
