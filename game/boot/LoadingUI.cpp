#include "game/boot/LoadingUI.h"

#include <memory>

#include "game/boot/LoadingEvents.h"
#include "game/shell/MainGame.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Slider.h"

namespace game {

LoadingUI::~LoadingUI() { Unsubscribe(); }

const char* LoadingUI::BuiltInLayout() {
  return R"({"name": "LoadingUI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1}, {"type": "LoadingUI"}],
  "children": [
    {"name": "Bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#F4EEE6FF"}]},
    {"name": "SafePanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [
       {"name": "SlPb", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200], "sizeDelta": [800, 30]},
        "components": [{"type": "Image", "color": "#C0B0A0FF"},
                       {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "fillRect": "Fill Area/Fill"}],
        "children": [
          {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                         "components": [{"type": "Image", "color": "#E08040FF", "raycastTarget": false}]}]}]}]}]})";
}

void LoadingUI::OnInit(const std::any& userData) {
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Subscribe(LoadingUIChangeProgressEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      progress = static_cast<const LoadingUIChangeProgressEventArgs&>(e).Progress;
    });
    pool->Subscribe(LoadingUICloseEventArgs::EventId(), this, [this](const sl::GameEventArgs&) {
      if (Available()) Close(true);
    });
    subscribed_ = true;
  }
  if (sl::GameObject* safe = Owner().Find("SafePanel")) {
    const sl::Screen& screen = Owner().GetScene().GetScreen();
    sl::Rect area = screen.SafeArea();
    float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
    if (w > 0 && h > 0) {
      safe->Transform().SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
    }
  }
  if (sl::GameObject* bar = Owner().Find("SafePanel/SlPb")) SlPb = bar->GetComponent<sl::Slider>();
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUIOpenEventArgs>(), this);
  isUpdate = true;
  UGUIForm::OnInit(userData);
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
  float step = progress >= 1.f ? 0.1f : 0.01f;
  if (curProgress < progress) {
    curProgress += step;
    if (curProgress > progress) curProgress = progress;
  } else {
    curProgress -= step;
    if (curProgress < progress) curProgress = progress;
  }
  if (curProgress > 1.f) curProgress = 1.f;
  if (SlPb) SlPb->SetValue(curProgress);
  if (curProgress >= 1.f) {
    if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUIProgressCompleteEventArgs>(), this);
    isUpdate = false;
  }
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
}

}  // namespace game
