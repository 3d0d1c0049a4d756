/*
 * Carries the manager's and the group's notifications to a form's logic component. Each CallX
 * wrapper goes through Call, which looks the logic up through its weak reference, does nothing
 * once it is gone, and otherwise runs the callback guarded. UpdateDepth adds a filter, so a
 * refresh that changes nothing stays silent.
 */
#include "platform/uimanager/UIForm.h"

#include <utility>

#include "platform/framework/GuardedCall.h"

namespace sl {

UIForm::UIForm(std::string assetName, std::shared_ptr<const Asset> asset, GameObject* handle, UIFormLogic* logic,
               bool pooled)
    : assetName_(std::move(assetName)), asset_(std::move(asset)), handle_(handle), logic_(logic), pooled_(pooled) {
  // The back link is set before OnInit runs, so the logic can already reach its record there;
  // UIManager::FreeRecord clears it.
  if (logic) logic->form_ = this;
}

template <class F>
void UIForm::Call(const char* what, F&& fn) {
  UIFormLogic* logic = Logic();
  if (!logic) return;
  detail::GuardedCall([&] { return std::string(what) + " of UI form '" + assetName_ + "'"; }, [&] { fn(*logic); });
}

void UIForm::CallInit(const std::any& userData) {
  Call("OnInit", [&](UIFormLogic& l) { l.OnInit(userData); });
}
void UIForm::CallRecycle() {
  Call("OnRecycle", [](UIFormLogic& l) { l.OnRecycle(); });
}
void UIForm::CallOpen(const std::any& userData) {
  Call("OnOpen", [&](UIFormLogic& l) { l.OnOpen(userData); });
}
void UIForm::CallClose(bool isShutdown, const std::any& userData) {
  Call("OnClose", [&](UIFormLogic& l) { l.OnClose(isShutdown, userData); });
}
void UIForm::CallPause() {
  Call("OnPause", [](UIFormLogic& l) { l.OnPause(); });
}
void UIForm::CallResume() {
  Call("OnResume", [](UIFormLogic& l) { l.OnResume(); });
}
void UIForm::CallCover() {
  Call("OnCover", [](UIFormLogic& l) { l.OnCover(); });
}
void UIForm::CallReveal() {
  Call("OnReveal", [](UIFormLogic& l) { l.OnReveal(); });
}
void UIForm::CallRefocus(const std::any& userData) {
  Call("OnRefocus", [&](UIFormLogic& l) { l.OnRefocus(userData); });
}
void UIForm::CallUpdate(double elapsed, double realElapsed) {
  Call("OnUpdate", [&](UIFormLogic& l) { l.OnUpdate(elapsed, realElapsed); });
}

void UIForm::UpdateDepth(int groupDepth, int depthInGroup) {
  // All fields are written before the callback, so OnDepthChanged reads the new place and a nested
  // refresh does not tell it twice. After (5, 2) was told, another (5, 2) returns early, while (5,
  // 1) is passed on.
  depthInGroup_ = depthInGroup;
  if (groupDepth == toldGroupDepth_ && depthInGroup == toldDepthInGroup_) return;
  toldGroupDepth_ = groupDepth;
  toldDepthInGroup_ = depthInGroup;
  Call("OnDepthChanged", [&](UIFormLogic& l) { l.OnDepthChanged(groupDepth, depthInGroup); });
}

}  // namespace sl
