/*
 * Runs the common life of a form: OnInit adds the canvas, group and raycaster it needs, OnOpen
 * subscribes to tutorial events and starts a fade-in, and OnUpdate advances the fade. A fading
 * Close only records the wish to close; OnUpdate carries it out when the fade ends. The fade
 * fields are therefore the shared state between opening, closing and updating, and StopFade clears
 * both the fade and its pending close. Tutorial targets are collected afresh from the children
 * each time they are offered.
 */
#include "game/ui/UGUIForm.h"

#include <algorithm>
#include <vector>

#include "game/ui/MainFonts.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/SoundExtension.h"
#include "game/ui/RedDotWidget.h"
#include "game/ui/UIExtension.h"
#include "game/ui/GuideSteps.h"
#include "game/uikit/GuideTarget.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Text.h"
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

// Only the original depth is copied. Fade state, targets and the subscribed flag start fresh,
// because the original's event handlers point to the original and the copy has to subscribe for
// itself.
UGUIForm::UGUIForm(const UGUIForm& other) : sl::UIFormLogic(other), originalDepth_(other.originalDepth_) {}

// The handlers capture this, so they must be gone before the object is, even when OnClose never
// ran.
UGUIForm::~UGUIForm() { UnsubscribeBaseEvents(); }

namespace {

IGuideSteps* Guide() {
  auto* modules = MainGame::Module();
  return modules ? modules->FindModule<IGuideSteps>() : nullptr;
}

// The player's IsFirstInGame, 0 while no player record is there.
int IsFirstInGame() {
  auto* store = MainGame::GetSvrData();
  auto* profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  return profile ? profile->GetIntValue(IdType::IsFirstInGame) : 0;
}

}  // namespace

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
  // Without the override the canvas would sort with its parent, and the orders set in
  // OnDepthChanged would have no effect.
  canvas->SetOverrideSorting(true);
  // The order found on the canvas at this point becomes the form's own offset, which
  // OnDepthChanged adds to each base it computes.
  originalDepth_ = canvas->SortingOrder();
  if (!go.GetComponent<sl::CanvasGroup>()) go.AddComponent<sl::CanvasGroup>();
  sl::RectTransform& rt = go.Transform();
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  rt.SetSizeDelta({0.f, 0.f});
  if (!go.GetComponent<sl::GraphicRaycaster>()) go.AddComponent<sl::GraphicRaycaster>();
  // Forms made before the fonts have loaded (the first loading screen) keep
  // the text layer's default font.
  if (auto font = MainFonts::MainTMPFont()) {
    // Inactive texts are included, so parts of the form shown later have the font too; texts
    // created after this call are not touched.
    for (sl::Text* text : go.GetComponentsInChildren<sl::Text>(true)) text->SetFont(font->Face);
  }
}

void UGUIForm::SubscribeBaseEvents() {
  if (baseSubscribed_) return;
  sl::EventPool* pool = MainGame::Event();
  // The flag stays false here, so the next open tries again.
  if (!pool) return;
  // Only the address of baseSubscriptions_ is used, as the owner key that UnsubscribeBaseEvents
  // passes to drop both handlers together.
  pool->Subscribe(PlayerAttributeChangeEventArgs::EventId(), &baseSubscriptions_, [this](const sl::GameEventArgs& e) {
    if (static_cast<const PlayerAttributeChangeEventArgs&>(e).ChangeType != IdType::CurrentGuideId) return;
    OfferGuideTargetsForNextStep();
  });
  pool->Subscribe(GuideInitEventArgs::EventId(), &baseSubscriptions_, [this](const sl::GameEventArgs&) { checkGuide(); });
  baseSubscribed_ = true;
}

void UGUIForm::UnsubscribeBaseEvents() {
  if (!baseSubscribed_) return;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(&baseSubscriptions_);
  baseSubscribed_ = false;
}

void UGUIForm::OfferGuideTargetsForNextStep() {
  IGuideSteps* guide = Guide();
  if (!guide || !guide->HasCurrentStep()) return;
  sl::Log::Info("CurrentGuideId");
  // The targets as they are now: one that came on screen since the form
  // opened (a strip cell unlocked by an earlier step) must be found, or the
  // tutorial stops at the step before it.
  guideTargets.clear();
  for (GuideTarget* t : Owner().GetComponentsInChildren<GuideTarget>(false)) guideTargets.emplace_back(t);
  for (const auto& target : guideTargets) {
    // Stops at the first target the tutorial accepts, unlike checkGuide. The weak reference is
    // read again for each target, so one destroyed during an earlier ShowGuide is skipped.
    if (GuideTarget* t = target.Get(); t && guide->ShowGuide(t->TargetId)) break;
  }
}

void UGUIForm::RefreshRedDot() {
  for (RedDotWidget* dot : Owner().GetComponentsInChildren<RedDotWidget>(false)) dot->CheckState();
}

void UGUIForm::checkGuide() {
  guideTargets.clear();
  for (GuideTarget* t : Owner().GetComponentsInChildren<GuideTarget>(false)) guideTargets.emplace_back(t);
  // The target list is refreshed before this test, so GuideTargets is current even when nothing is
  // offered. A missing player record counts as 0 and also stops the offer.
  if (guideTargets.empty() || IsFirstInGame() == 0) return;
  IGuideSteps* guide = Guide();
  if (!guide) return;
  // Every target is offered, whatever the module answers for each.
  for (const auto& target : guideTargets) {
    if (GuideTarget* t = target.Get()) guide->ShowGuide(t->TargetId);
  }
}

// Turns the safe area into fractions of the screen. On a 1000 x 2000 screen with a safe area at y
// 100, 1000 wide and 1800 high, the anchors become (0, 0.05) and (1, 0.95). Offsets and size delta
// are left alone, so the fit is exact only when they are zero and the parent covers the whole
// screen.
void UGUIForm::MakePanelSafe(sl::RectTransform& rt) {
  const sl::Screen& screen = rt.Owner().GetScene().GetScreen();
  sl::Rect area = screen.SafeArea();
  float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
  if (w <= 0 || h <= 0) return;
  rt.SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

void UGUIForm::PlayUISound(int uiSoundId) {
  SoundExtension::PlayUISound(MainGame::Sound(), uiSoundId);
}

void UGUIForm::SetMainFont(std::shared_ptr<const FontAsset> font) {
  if (!font) {
    sl::Log::Error("Main font is invalid.");
    return;
  }
  MainFonts::SetMainFont(std::move(font));
}

void UGUIForm::SetMainTMPFont(std::shared_ptr<const FontAsset> font) {
  if (!font) {
    sl::Log::Error("Main font is invalid.");
    return;
  }
  MainFonts::SetMainTMPFont(std::move(font));
}

void UGUIForm::OnOpen(const std::any& userData) {
  sl::UIFormLogic::OnOpen(userData);
  SubscribeBaseEvents();
  // Alpha has to be 0 before FadeTo, which takes the current alpha as its start; from 1 the fade
  // would run from 1 to 1 and the form would just pop up.
  if (sl::CanvasGroup* g = OwnGroup()) g->SetAlpha(0.f);
  StopFade();
  FadeTo(1.f, FadeTime, false);
  RefreshRedDot();
  checkGuide();
}

void UGUIForm::OnClose(bool isShutdown, const std::any& userData) {
  // Drops a pending fade first, so that no later update can ask to close the form a second time.
  StopFade();
  sl::UIFormLogic::OnClose(isShutdown, userData);
  UnsubscribeBaseEvents();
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
  // The form stays open until OnUpdate finishes this fade. Calling Close again meanwhile restarts
  // the fade from the alpha reached so far, with the full duration.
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
  // Halfway through a 0.3 second fade from 0 to 1, 0.15 elapsed gives t = 0.5 and alpha 0.5. A
  // duration of 0 fails this test, so it is never divided by and the fade ends at once. A form
  // without a group also falls through, so its pending close still happens.
  if (fadeElapsed_ < fadeDuration_ && g) {
    double t = std::min(1.0, fadeElapsed_ / fadeDuration_);
    g->SetAlpha(static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * t));
    return;
  }
  if (g) g->SetAlpha(fadeTo_);
  // Read before StopFade, which clears it. Closing comes last because it may end the form's life,
  // and nothing may touch the members afterwards.
  bool close = closeAfterFade_;
  StopFade();
  if (close) UIExtension::CloseUIForm(*this);
}

// Moves all canvases of the form by the same distance, so their order among themselves is kept.
// With group depth 2, depth in group 3 and original depth 5 the new base is 2000 + 300 + 5 = 2305;
// if the form's canvas was at 5, a child canvas at 7 goes to 2307.
void UGUIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  sl::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
  int newBase = uiGroupDepth * GroupDepthFactor + depthInUIGroup * DepthFactor + originalDepth_;
  // Must be read before the loop, which can change the very canvas that Depth reads.
  int oldBase = Depth();
  for (sl::Canvas* c : Owner().GetComponentsInChildren<sl::Canvas>(true)) {
    c->SetSortingOrder(newBase + c->SortingOrder() - oldBase);
  }
}

sl::GameObject* UGUIForm::MakeMask(sl::GameObject& go, std::function<void()> onClick, unsigned char alpha) {
  // ClearMask and ChangeMaskClickAction find the mask by this name. No existing mask is looked
  // for, so a second call adds another one.
  sl::GameObject* mask = go.CreateChild("mask");
  // First among the siblings means drawn first, so the mask lies behind the other children of the
  // object.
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
  // The old entries are cleared first, because AddClick adds to what is there and the former
  // action would run as well.
  if (auto* trigger = mask->GetComponent<sl::EventTrigger>()) trigger->Clear();
  UIExtension::AddClick(*mask, std::move(onClick));
}

}  // namespace game
