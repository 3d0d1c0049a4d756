#include "game/ui/UGUIForm.h"

#include <algorithm>
#include <vector>

#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

namespace game {

UGUIForm::UGUIForm(const UGUIForm& other) : sl::UIFormLogic(other), originalDepth_(other.originalDepth_) {}

sl::Canvas* UGUIForm::OwnCanvas() const { return Owner().GetComponent<sl::Canvas>(); }
sl::CanvasGroup* UGUIForm::OwnGroup() const { return Owner().GetComponent<sl::CanvasGroup>(); }

int UGUIForm::Depth() const {
  sl::Canvas* c = OwnCanvas();
  return c ? c->SortingOrder() : 0;
}

float UGUIForm::Alpha() const {
  sl::CanvasGroup* g = OwnGroup();
  return g ? g->Alpha() : 1.f;
}

void UGUIForm::OnInit(const std::any& userData) {
  sl::UIFormLogic::OnInit(userData);
  sl::GameObject& go = Owner();
  sl::Canvas* canvas = go.GetComponent<sl::Canvas>();
  if (!canvas) canvas = go.AddComponent<sl::Canvas>();
  canvas->SetOverrideSorting(true);
  originalDepth_ = canvas->SortingOrder();
  if (!go.GetComponent<sl::CanvasGroup>()) go.AddComponent<sl::CanvasGroup>();
  sl::RectTransform& rt = go.Transform();
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  rt.SetSizeDelta({0.f, 0.f});
  if (!go.GetComponent<sl::GraphicRaycaster>()) go.AddComponent<sl::GraphicRaycaster>();
}

void UGUIForm::OnOpen(const std::any& userData) {
  sl::UIFormLogic::OnOpen(userData);
  if (sl::CanvasGroup* g = OwnGroup()) g->SetAlpha(0.f);
  StopFade();
  FadeTo(1.f, FadeTime, false);
}

void UGUIForm::OnClose(bool isShutdown, const std::any& userData) {
  StopFade();
  sl::UIFormLogic::OnClose(isShutdown, userData);
}

void UGUIForm::OnResume() {
  sl::UIFormLogic::OnResume();
  if (sl::CanvasGroup* g = OwnGroup()) g->SetAlpha(0.f);
  StopFade();
  FadeTo(1.f, FadeTime, false);
}

void UGUIForm::Close(bool ignoreFade) {
  StopFade();
  if (ignoreFade || !Visible()) {
    UIExtension::CloseUIForm(*this);
    return;
  }
  FadeTo(0.f, FadeTime, true);
}

void UGUIForm::FadeTo(float alpha, double duration, bool closeAfter) {
  fadeFrom_ = Alpha();
  fadeTo_ = alpha;
  fadeElapsed_ = 0.0;
  fadeDuration_ = duration;
  closeAfterFade_ = closeAfter;
  fading_ = true;
}

void UGUIForm::StopFade() {
  fading_ = false;
  closeAfterFade_ = false;
}

void UGUIForm::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  sl::UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!fading_) return;
  sl::CanvasGroup* g = OwnGroup();
  fadeElapsed_ += std::max(0.0, realElapseSeconds);
  if (fadeElapsed_ < fadeDuration_ && g) {
    double t = std::min(1.0, fadeElapsed_ / fadeDuration_);
    g->SetAlpha(static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * t));
    return;
  }
  if (g) g->SetAlpha(fadeTo_);
  bool close = closeAfterFade_;
  StopFade();
  if (close) UIExtension::CloseUIForm(*this);
}

void UGUIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  sl::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
  int newBase = uiGroupDepth * GroupDepthFactor + depthInUIGroup * DepthFactor + originalDepth_;
  int oldBase = Depth();
  for (sl::Canvas* c : Owner().GetComponentsInChildren<sl::Canvas>(true)) {
    c->SetSortingOrder(newBase + c->SortingOrder() - oldBase);
  }
}

sl::GameObject* UGUIForm::MakeMask(sl::GameObject& go, std::function<void()> onClick, unsigned char alpha) {
  sl::GameObject* mask = go.CreateChild("mask");
  mask->SetAsFirstSibling();
  sl::RectTransform& rt = mask->Transform();
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  rt.SetSizeDelta({2.f, 2.f});
  rt.SetLocalScale({1.f, 1.f});
  auto* image = mask->AddComponent<sl::Image>();
  image->SetType(sl::ImageType::Sliced);
  image->SetColor(sl::Color(0.f, 0.f, 0.f, static_cast<float>(alpha) / 255.f));
  if (onClick) UIExtension::AddClick(*mask, std::move(onClick));
  return mask;
}

void UGUIForm::ClearMask(sl::GameObject& go) {
  if (sl::GameObject* mask = go.Find("mask")) go.GetScene().Destroy(mask);
}

void UGUIForm::ChangeMaskClickAction(sl::GameObject& go, std::function<void()> onClick) {
  sl::GameObject* mask = go.Find("mask");
  if (!mask) return;
  if (auto* trigger = mask->GetComponent<sl::EventTrigger>()) trigger->Clear();
  UIExtension::AddClick(*mask, std::move(onClick));
}

}  // namespace game
