/*
 * Default behaviour of a form's logic, built on two flags: available between opening and closing,
 * and visible within that span. Changes of visibility go through SetVisible to the owner object's
 * active flag.
 */
#include "platform/uimanager/UIFormLogic.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace sl {

UIFormLogic::~UIFormLogic() = default;

// Only the Behaviour part is copied; the record link and both flags start from their defaults.
UIFormLogic::UIFormLogic(const UIFormLogic& other) : Behaviour(other) {}

void UIFormLogic::SetVisible(bool visible) {
  if (!available_) {
    Log::Warning("UI form '" + Owner().Name() + "' is not available; its visibility is not changed.");
    return;
  }
  if (visible_ == visible) return;
  visible_ = visible;
  InternalSetVisible(visible);
}

void UIFormLogic::InternalSetVisible(bool visible) { Owner().SetActive(visible); }

void UIFormLogic::OnInit(const std::any&) {}
void UIFormLogic::OnRecycle() {}

void UIFormLogic::OnOpen(const std::any&) {
  // Has to come before SetVisible, which refuses to act on an unavailable form.
  available_ = true;
  // The instance may come hidden from its template or from its last closing.
  visible_ = false;
  SetVisible(true);
}

void UIFormLogic::OnClose(bool, const std::any&) {
  // Hidden first, while the form still counts as available; the other order would only log a
  // warning.
  SetVisible(false);
  available_ = false;
}

void UIFormLogic::OnPause() { SetVisible(false); }
void UIFormLogic::OnResume() { SetVisible(true); }
void UIFormLogic::OnCover() {}
void UIFormLogic::OnReveal() {}
void UIFormLogic::OnRefocus(const std::any&) {}
void UIFormLogic::OnUpdate(double, double) {}
void UIFormLogic::OnDepthChanged(int, int) {}

}  // namespace sl
