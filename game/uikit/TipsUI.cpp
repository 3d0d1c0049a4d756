/*
 * Shows toasts from three sources: the form's open data, the requests kept while it was loading,
 * and events received while it is open. All reach showTip, which takes an idle object or clones
 * the template and adds it to shown_. OnUpdate ages each entry and sets its fade; hideTip moves
 * the object to idle_ for the next toast. Both lists hold weak references, so objects destroyed
 * elsewhere are dropped when met.
 */
#include "game/uikit/TipsUI.h"

#include <algorithm>

#include "game/shell/MainGame.h"
#include "game/ui/ObjectPoolExtension.h"
#include "game/ui/TipsEvents.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

void SetAlpha(sl::GameObject& go, float a) {
  if (auto* g = go.GetComponent<sl::CanvasGroup>()) g->SetAlpha(a);
}

}  // namespace

// The event handler captures this, so it must not outlive the form.
TipsUI::~TipsUI() { Unsubscribe(); }

// Only the first parameter is read, as a std::string or a C string; an empty list, a null pointer
// or another type gives an empty text. The four characters a, backslash, n, b become three: a,
// line break, b. A lone backslash at the end is kept.
std::string TipsUI::ToastText(const std::vector<std::any>& param) {
  if (param.empty()) return {};
  std::string text;
  if (const auto* s = std::any_cast<std::string>(&param[0])) {
    text = *s;
  } else if (const auto* c = std::any_cast<const char*>(&param[0])) {
    text = *c ? *c : "";
  }
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void TipsUI::OnInit(const std::any& userData) {
  tipsTemplate_ = Owner().Find("TipsTemplate");
  tipsRoot_ = Owner().Find("TipsRoot");
  if (!tipsTemplate_ || !tipsRoot_) sl::Log::Warning("TipsUI: the layout has no TipsTemplate or TipsRoot");
  if (tipsTemplate_) tipsTemplate_->SetActive(false);
  UGUIForm::OnInit(userData);
}

void TipsUI::Subscribe() {
  sl::EventPool* pool = MainGame::Event();
  // The flag keeps a repeated call from adding a second handler, which would show each toast
  // twice.
  if (!pool || subscribed_) return;
  subscribed_ = pool->Subscribe(TipsParamEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    if (Available()) showTip(static_cast<const TipsParamEventArgs&>(e).Param);
  });
}

void TipsUI::Unsubscribe() {
  if (!subscribed_) return;
  if (sl::EventPool* pool = MainGame::Event()) pool->Unsubscribe(TipsParamEventArgs::EventId(), this);
  subscribed_ = false;
}

void TipsUI::OnOpen(const std::any& userData) {
  Subscribe();
  if (const auto* p = std::any_cast<std::vector<std::any>>(&userData)) showTip(*p);
  // Toasts asked for while the form was loading.
  for (const auto& p : UIExtension::TakePendingTips()) showTip(p);
  UGUIForm::OnOpen(userData);
}

void TipsUI::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  // Toasts still on screen go with the form; their clocks stop here.
  while (!shown_.empty()) hideTip(shown_.size() - 1);
  UGUIForm::OnClose(isShutdown, userData);
}

sl::GameObject* TipsUI::createTip() {
  while (!idle_.empty()) {
    sl::GameObject* go = idle_.back().Get();
    idle_.pop_back();
    if (go) {
      // Idle objects are parked under another parent, so a reused one must be moved back first.
      go->SetParent(tipsRoot_, false);
      return go;
    }
  }
  if (!tipsTemplate_ || !tipsRoot_) return nullptr;
  return Owner().GetScene().Instantiate(tipsTemplate_, tipsRoot_);
}

void TipsUI::showTip(const std::vector<std::any>& param) {
  sl::GameObject* go = createTip();
  if (!go) return;
  go->SetActive(true);
  go->Transform().SetLocalScale({1.f, 1.f});
  if (go->ChildCount() > 0) {
    if (auto* t = go->GetChild(0)->GetComponent<sl::Text>()) t->SetText(ToastText(param));
  }
  SetAlpha(*go, 0.f);
  // The position is stored before any drift, so that hideTip can restore it for the next use.
  shown_.push_back({go, 0.0, go->Transform().AnchoredPosition()});
}

void TipsUI::hideTip(size_t index) {
  // A copy, since the erase below destroys the entry.
  Shown s = shown_[index];
  shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(index));
  sl::GameObject* go = s.object.Get();
  if (!go) return;
  go->Transform().SetAnchoredPosition(s.start);
  ObjectPoolExtension::RecyleObj(*go);
  SetAlpha(*go, 0.f);
  go->SetActive(false);
  idle_.push_back(go);
}

void TipsUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!Available()) return;
  // Ages follow realElapseSeconds, not the first argument; a negative step counts as 0.
  double dt = std::max(0.0, realElapseSeconds);
  for (size_t i = 0; i < shown_.size();) {
    Shown& s = shown_[i];
    sl::GameObject* go = s.object.Get();
    if (!go) {
      shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    s.age += dt;
    // At age 0.15 the alpha is 0.5, and from 0.3 to 2.0 it is 1. At 2.15 t is 0.5, giving alpha
    // 0.5 and a rise of 5 units; from 2.3 the toast is hidden. The fade-in is thus part of the 2
    // seconds.
    if (s.age < fadeTime) {
      SetAlpha(*go, static_cast<float>(s.age / fadeTime));
    } else if (s.age < ShowTime) {
      SetAlpha(*go, 1.f);
    } else if (s.age < ShowTime + fadeTime) {
      float t = static_cast<float>((s.age - ShowTime) / fadeTime);
      SetAlpha(*go, 1.f - t);
      go->Transform().SetAnchoredPosition({s.start.x, s.start.y + DriftUp * t});
    } else {
      hideTip(i);
      // The erase moved the next toast to index i, so i must not advance.
      continue;
    }
    ++i;
  }
  if (shown_.empty()) Close(true);
}

}  // namespace game
