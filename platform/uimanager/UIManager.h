#pragma once
// The UI manager: forms in named groups, opened by asset path.
//
//   auto& ui = runtime.Emplace<sl::UIManager>(runtime);
//   ui.SetUIFormHelper(std::make_unique<sl::SceneUIFormHelper>(scene, layoutSource));
//   ui.AddUIGroup("Common", 2);
//   auto id = ui.OpenUIForm("Assets/GameResources/UI/UIPanel/MainUI.json", "Common", 50, true);
//
// Opening. Each accepted opening takes the next serial id (from 1). The form
// is "loading" until a later step: its asset is loaded through the
// ResourceManager (answered in Phase::Loaders), or, when a closed instance of
// the same asset is kept, that instance is taken at once and opened in
// Phase::Loaders of the next step (after the asset loads of that step). When
// it opens: a new instance is made (helper) and gets OnInit once; then the
// form is pushed on its group, gets OnOpen, and the group is refreshed (see
// UIGroup: the forms below are covered and, under a pausing form, paused; the
// new form is resumed and revealed unless a form above it says otherwise).
// Then the success callback runs and OpenUIFormSuccessEventArgs is fired. A
// load or instantiation that fails runs the failure callback and fires
// OpenUIFormFailureEventArgs (and logs a warning). An unknown group or an
// empty asset name is a logged error: nothing opens and no id is given.
//
// Closing. A form still loading is cancelled: it never appears, and a kept
// instance it had taken goes back to the pool. An open form is covered and
// paused when it was not, gets OnClose, the group is refreshed (the form below
// resumes), and at the next step (Phase::UI, before the form updates) it gets
// OnRecycle and its instance is kept for reuse by a later opening of the same
// asset, without a second OnInit. The pool keeps at most InstanceCapacity idle
// instances and frees those idle for longer than InstanceExpireTime, checked
// every InstanceAutoReleaseInterval seconds of real time.
//
// OpenUIFormFromAsset makes a new instance of an asset already in memory and
// opens it at once, inside the call, pausing no covered form; such instances
// are freed when recycled, never reused.
//
// Every frame (Phase::UI): the recycle queue, the pool's auto release, then
// OnUpdate of every open form (groups in the order added, top form first).
//
// Shutdown cancels every loading form, closes every open form with isShutdown
// true and frees every instance; after it, openings are refused. The
// destructor shuts down when that was not done. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/Asset.h"
#include "platform/scene/WeakRef.h"
#include "platform/uimanager/IUIFormHelper.h"
#include "platform/uimanager/IUIGroupHelper.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIFormEvents.h"
#include "platform/uimanager/UIFormLogic.h"
#include "platform/uimanager/UIGroup.h"

namespace sl {

class GameObject;
class Runtime;

struct OpenUIFormCallbacks {
  std::function<void(UIForm& form, double duration, const std::any& userData)> Success;
  std::function<void(int serialId, const std::string& uiFormAssetName, const std::string& uiGroupName,
                     bool pauseCoveredUIForm, const std::string& errorMessage, const std::any& userData)>
      Failure;
};

class UIManager {
 public:
  // Makes a group helper for a new group; null lets the manager use its own.
  using UIGroupHelperFactory = std::function<IUIGroupHelper*(const std::string& groupName, int depth)>;

  explicit UIManager(Runtime& runtime);
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // ---- helpers ----
  IUIFormHelper* GetUIFormHelper() const { return formHelper_.get(); }
  IUIFormHelper& SetUIFormHelper(std::unique_ptr<IUIFormHelper> helper);
  void SetUIGroupHelperFactory(UIGroupHelperFactory factory) { groupHelperFactory_ = std::move(factory); }
  // The object the default group objects go under: a root kept across scene
  // loads, "UI Form Instances", made on first use (null without a Scene).
  GameObject* InstanceRoot();
  void SetInstanceRoot(GameObject* root) { instanceRoot_ = root; }

  // ---- the instance pool ----
  int InstanceCapacity() const { return instanceCapacity_; }
  void SetInstanceCapacity(int capacity);
  double InstanceExpireTime() const { return instanceExpireTime_; }
  void SetInstanceExpireTime(double seconds);
  double InstanceAutoReleaseInterval() const { return autoReleaseInterval_; }
  void SetInstanceAutoReleaseInterval(double seconds) { autoReleaseInterval_ = seconds; }
  // Idle instances kept now (of one asset, or all).
  int IdleInstanceCount() const;
  int IdleInstanceCount(std::string_view uiFormAssetName) const;
  // Frees every idle instance; returns how many.
  int ReleaseUnusedInstances();

  // ---- groups ----
  // False (with a warning) for an empty or taken name. Without a helper the
  // factory's is used, else an object "UI Group - <name>" under InstanceRoot
  // with a DefaultUIGroupHelper (no object when there is no Scene).
  bool AddUIGroup(const std::string& uiGroupName, int depth = 0);
  bool AddUIGroup(const std::string& uiGroupName, int depth, IUIGroupHelper* helper);
  bool HasUIGroup(std::string_view uiGroupName) const { return GetUIGroup(uiGroupName) != nullptr; }
  UIGroup* GetUIGroup(std::string_view uiGroupName) const;
  std::vector<UIGroup*> GetAllUIGroups() const;
  int UIGroupCount() const { return static_cast<int>(groups_.size()); }

  // ---- opening and closing ----
  std::optional<int> OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority = 0,
                                bool pauseCoveredUIForm = false, std::any userData = {},
                                OpenUIFormCallbacks callbacks = {});
  std::optional<int> OpenUIFormFromAsset(const std::string& uiFormName, std::shared_ptr<const Asset> asset,
                                         const std::string& uiGroupName);
  // False when there is no such form (open or loading) or it is closing already.
  bool CloseUIForm(int serialId, std::any userData = {});
  bool CloseUIForm(UIForm* uiForm, std::any userData = {});
  void CloseAllLoadedUIForms(std::any userData = {});
  void CloseAllLoadingUIForms();
  // Brings an open form to the top of its group, refreshes the group and
  // calls OnRefocus. False for a form that is not open.
  bool RefocusUIForm(UIForm* uiForm, std::any userData = {});

  // ---- queries (open forms; "loading" ones are asked for separately) ----
  bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
  bool HasUIForm(std::string_view uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }
  UIForm* GetUIForm(int serialId) const;
  // The first found: groups in the order added, top form first.
  UIForm* GetUIForm(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetUIForms(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetAllLoadedUIForms() const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;
  bool IsLoadingUIForm(int serialId) const { return loading_.count(serialId) != 0; }
  bool IsLoadingUIForm(std::string_view uiFormAssetName) const;
  // True when the pointer is a form open now.
  bool IsValidUIForm(const UIForm* uiForm) const;

  void Shutdown();
  bool IsShutdown() const { return shutdown_; }

  // The frame work, run by the manager's hooks; public so tests may drive a
  // manager alone.
  void ProcessKeptInstanceOpens();
  void Update();

 private:
  struct Pending {
    int serialId = 0;
    std::string assetName;
    std::string groupName;
    bool pauseCovered = false;
    std::any userData;
    OpenUIFormCallbacks callbacks;
    UIForm* kept = nullptr;  // a kept instance taken for this opening
    int64_t frame = 0;
    double startTime = 0.0;
  };
  struct Recycle {
    UIForm* form;
    int64_t frame;
  };

  UIForm* MakeRecord(std::string assetName, std::shared_ptr<const Asset> asset, GameObject* handle,
                     UIFormLogic* logic, bool pooled);
  void FreeRecord(UIForm* form, bool releaseInstance);
  UIForm* TakeIdle(const std::string& assetName);

  void OnLoadSuccess(int serialId, const std::shared_ptr<const Asset>& asset);
  void OnLoadFailure(int serialId, const std::string& error);
  // Makes a new instance; null after reporting the failure.
  UIForm* CreateInstance(Pending& p, UIGroup& group, const std::shared_ptr<const Asset>& asset, bool pooled);
  void InternalOpen(UIForm* form, Pending& p, UIGroup& group, bool isNewInstance);
  void InternalClose(UIForm* form, bool isShutdown, const std::any& userData);
  void ReportFailure(Pending& p, const std::string& error);
  void FireEvent(std::shared_ptr<GameEventArgs> e);
  void ProcessRecycleQueue();
  void ReleaseExpiredInstances();
  void SweepDeadForms();
  double Now() const;

  Runtime& runtime_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::vector<int> hookIds_;
  std::unique_ptr<IUIFormHelper> formHelper_;
  UIGroupHelperFactory groupHelperFactory_;
  WeakRef<GameObject> instanceRoot_;

  std::vector<std::unique_ptr<UIGroup>> groups_;
  std::vector<std::unique_ptr<UIForm>> records_;
  std::map<int, Pending> loading_;
  std::vector<Recycle> recycleQueue_;
  std::vector<UIForm*> idle_;  // oldest first

  int nextSerialId_ = 1;
  int instanceCapacity_ = 16;
  double instanceExpireTime_ = 60.0;
  double autoReleaseInterval_ = 60.0;
  double lastAutoRelease_ = 0.0;
  bool shutdown_ = false;
};

}  // namespace sl
