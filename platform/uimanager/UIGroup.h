#pragma once
// One named group of forms (for example "Common" or "Pop"), with a depth and
// a paused flag, holding its open forms as a stack: the top form first.
//
// The group's refresh walks the stack from the top down and sets each form's
// state: the top form is uncovered; every form under another form is covered;
// every form under a form that pauses the forms it covers is paused (and
// covered); in a paused group every form is paused and covered. Each change
// is told to the form (OnPause / OnResume / OnCover / OnReveal), and each
// form learns its place (OnDepthChanged) when it changes. A refresh asked for
// from inside a form callback of a running refresh runs again once the
// running one is done, so the final state is always the stack's.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uimanager/IUIGroupHelper.h"

namespace sl {

class UIForm;
class UIManager;

class UIGroup {
 public:
  UIGroup(const UIGroup&) = delete;
  UIGroup& operator=(const UIGroup&) = delete;

  const std::string& Name() const { return name_; }
  int Depth() const { return depth_; }
  // Tells the helper and refreshes the group (every form learns its new depth).
  void SetDepth(int depth);
  bool Pause() const { return pause_; }
  void SetPause(bool pause);

  int UIFormCount() const { return static_cast<int>(forms_.size()); }
  // The top form; null when the group is empty.
  UIForm* CurrentUIForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  // Null once the helper's component has gone.
  IUIGroupHelper* Helper() const;

  bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
  bool HasUIForm(std::string_view uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }
  UIForm* GetUIForm(int serialId) const;
  // The topmost form of that asset.
  UIForm* GetUIForm(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetUIForms(std::string_view uiFormAssetName) const;
  // Top first.
  std::vector<UIForm*> GetAllUIForms() const { return forms_; }

 private:
  friend class UIManager;

  UIGroup(std::string name, int depth, IUIGroupHelper* helper);

  bool Contains(const UIForm* form) const;
  // Pushes the form on top.
  void AddUIForm(UIForm* form);
  // Covers and pauses the form when needed, then takes it off the stack.
  void RemoveUIForm(UIForm* form);
  // Takes a form off the stack without telling it anything.
  void DropUIForm(UIForm* form);
  // Moves the form to the top.
  void MoveToTop(UIForm* form);
  void Refresh();
  void RefreshPass();

  std::string name_;
  int depth_;
  bool pause_ = false;
  IUIGroupHelper* helper_;
  bool helperTracked_ = false;
  std::weak_ptr<void> helperLife_;
  std::vector<UIForm*> forms_;  // top first
  bool refreshing_ = false;
  bool refreshAgain_ = false;
};

}  // namespace sl
