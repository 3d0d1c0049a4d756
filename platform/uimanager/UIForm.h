#pragma once
// The UI manager's record of one form instance: what was opened (serial id,
// asset name, group, pause flag), where it stands in its group, and the
// instance object with its logic. A record lives as long as its instance: it
// is kept, with a new serial id at each opening, while the instance is reused.
//
// Pointers to a record handed out by the manager are meant for the current
// frame; to keep a form across frames keep its serial id and ask the manager
// (GetUIForm) again.
#include <any>
#include <climits>
#include <memory>
#include <string>

#include "platform/framework/Asset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/uimanager/UIFormLogic.h"

namespace sl {

class UIGroup;

class UIForm {
 public:
  UIForm(const UIForm&) = delete;
  UIForm& operator=(const UIForm&) = delete;

  // The id of the current (or last) opening.
  int SerialId() const { return serialId_; }
  const std::string& UIFormAssetName() const { return assetName_; }
  // The instance object; null once it is gone.
  GameObject* Handle() const { return handle_.Get(); }
  // The form logic on the instance; null once it is gone.
  UIFormLogic* Logic() const { return logic_.Get(); }
  template <class T>
  T* LogicAs() const {
    return dynamic_cast<T*>(Logic());
  }
  // The group it is open in; null while it is not open.
  UIGroup* GetUIGroup() const { return group_; }
  // Its place in the group: 1 for the bottom form, the group's form count for
  // the top one; 0 while not open.
  int DepthInUIGroup() const { return depthInGroup_; }
  bool PauseCoveredUIForm() const { return pauseCovered_; }
  bool IsPaused() const { return paused_; }
  bool IsCovered() const { return covered_; }
  // The asset the instance was made from (kept alive while the record lives).
  const std::shared_ptr<const Asset>& UIFormAsset() const { return asset_; }

 private:
  friend class UIManager;
  friend class UIGroup;

  UIForm(std::string assetName, std::shared_ptr<const Asset> asset, GameObject* handle, UIFormLogic* logic,
         bool pooled);

  bool Alive() const { return Logic() != nullptr && Handle() != nullptr; }

  // The callbacks, each guarded.
  void CallInit(const std::any& userData);
  void CallRecycle();
  void CallOpen(const std::any& userData);
  void CallClose(bool isShutdown, const std::any& userData);
  void CallPause();
  void CallResume();
  void CallCover();
  void CallReveal();
  void CallRefocus(const std::any& userData);
  void CallUpdate(double elapsed, double realElapsed);
  // Tells the logic about a new place, only when it differs from the last one.
  void UpdateDepth(int groupDepth, int depthInGroup);

  template <class F>
  void Call(const char* what, F&& fn);

  std::string assetName_;
  std::shared_ptr<const Asset> asset_;
  WeakRef<GameObject> handle_;
  WeakRef<UIFormLogic> logic_;
  bool pooled_;  // goes back to the instance pool when closed

  int serialId_ = 0;
  UIGroup* group_ = nullptr;
  bool pauseCovered_ = false;
  bool paused_ = true;
  bool covered_ = true;
  bool closing_ = false;
  // Entered its group paused and not yet told either way (OnOpen showed it).
  bool enteredPaused_ = false;
  int depthInGroup_ = 0;
  int toldGroupDepth_ = INT_MIN;
  int toldDepthInGroup_ = INT_MIN;
  double idleSince_ = 0.0;
};

}  // namespace sl
