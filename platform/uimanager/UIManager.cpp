/*
 * Runs the life of UI forms from request to release. OpenUIForm files a pending entry under a
 * serial id; a finished asset load, or a kept instance at a later frame, leads to InternalOpen,
 * which puts the form on its group's stack. Closing takes it off the stack and queues it, and a
 * later Update recycles it into the idle list or frees it. records_ owns the form records while
 * groups, idle list and queue hold plain pointers, so a record must be destroyed through
 * FreeRecord, which unlinks it first.
 */
#include "platform/uimanager/UIManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/GuardedCall.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "platform/uimanager/DefaultUIGroupHelper.h"

namespace sl {

namespace {
constexpr int kKeptOpenHookOrder = 100;  // after the asset loads of the same step
}

UIManager::UIManager(Runtime& runtime) : runtime_(runtime) {
  // Both hooks capture `this`, so their ids are kept for the destructor to remove them.
  hookIds_.push_back(runtime_.AddHook(
      Phase::Loaders, [this] { ProcessKeptInstanceOpens(); }, "UIManager.KeptInstanceOpens", kKeptOpenHookOrder));
  hookIds_.push_back(runtime_.AddHook(
      Phase::UI, [this] { Update(); }, "UIManager.Update"));
  lastAutoRelease_ = Now();
}

UIManager::~UIManager() {
  // Comes first because it releases the instances through formHelper_, which must still exist.
  Shutdown();
  for (int id : hookIds_) runtime_.RemoveHook(id);
  // The helper goes before the records so it never sees a form it does not know.
  formHelper_.reset();
}

// Unscaled time, so idle expiry and opening durations do not depend on the game's time scale.
double UIManager::Now() const { return runtime_.clock().UnscaledTime(); }

// ------------------------------------------------------------------ helpers

IUIFormHelper& UIManager::SetUIFormHelper(std::unique_ptr<IUIFormHelper> helper) {
  // The helper must not be null, since the returned reference is taken from it.
  formHelper_ = std::move(helper);
  return *formHelper_;
}

GameObject* UIManager::InstanceRoot() {
  // Made on first use and made again if it was destroyed; without a Scene the result is null.
  if (GameObject* root = instanceRoot_.Get(); root && !root->IsDestroyed()) return root;
  Scene* scene = runtime_.Find<Scene>();
  if (!scene) return nullptr;
  GameObject* root = scene->CreateObject("UI Form Instances");
  scene->DontDestroyOnLoad(root);
  instanceRoot_ = root;
  return root;
}

// ------------------------------------------------------------------ pool

void UIManager::SetInstanceCapacity(int capacity) {
  // A negative capacity counts as 0, which keeps nothing. Surplus instances go at once, the
  // longest idle first: with 5 idle and a capacity of 2, the three at the front are freed.
  instanceCapacity_ = capacity < 0 ? 0 : capacity;
  while (static_cast<int>(idle_.size()) > instanceCapacity_) FreeRecord(idle_.front(), true);
}

// With 0, every idle instance is due at the next automatic release.
void UIManager::SetInstanceExpireTime(double seconds) { instanceExpireTime_ = seconds < 0 ? 0 : seconds; }

int UIManager::IdleInstanceCount() const { return static_cast<int>(idle_.size()); }

int UIManager::IdleInstanceCount(std::string_view uiFormAssetName) const {
  return static_cast<int>(
      std::count_if(idle_.begin(), idle_.end(), [&](UIForm* f) { return f->UIFormAssetName() == uiFormAssetName; }));
}

int UIManager::ReleaseUnusedInstances() {
  int n = 0;
  while (!idle_.empty()) {
    // FreeRecord takes the form out of idle_, which is what ends this loop.
    FreeRecord(idle_.front(), true);
    ++n;
  }
  return n;
}

void UIManager::ReleaseExpiredInstances() {
  double now = Now();
  // Collected first, because FreeRecord erases from idle_ and would break a loop over it.
  std::vector<UIForm*> expired;
  for (UIForm* f : idle_) {
    // With an expire time of 60, an instance idle since second 100 goes at the first check at
    // second 160 or later.
    if (now - f->idleSince_ >= instanceExpireTime_) expired.push_back(f);
  }
  for (UIForm* f : expired) FreeRecord(f, true);
}

UIForm* UIManager::TakeIdle(const std::string& assetName) {
  // Searches from the back, so the most recently idled instance is reused first. Counting down
  // also keeps the index right when a dead entry is freed, since only entries already visited
  // shift.
  for (size_t i = idle_.size(); i-- > 0;) {
    UIForm* f = idle_[i];
    if (f->UIFormAssetName() != assetName) continue;
    if (!f->Alive()) {
      FreeRecord(f, true);
      continue;
    }
    // Out of the idle list at once, so that a second request cannot be given the same instance.
    idle_.erase(idle_.begin() + static_cast<std::ptrdiff_t>(i));
    return f;
  }
  return nullptr;
}

UIForm* UIManager::MakeRecord(std::string assetName, std::shared_ptr<const Asset> asset, GameObject* handle,
                              UIFormLogic* logic, bool pooled) {
  // Plain new, because the constructor is private and std::make_unique could not reach it.
  records_.push_back(std::unique_ptr<UIForm>(new UIForm(std::move(assetName), std::move(asset), handle, logic, pooled)));
  return records_.back().get();
}

// Unlinks the record from the idle list, the groups and its logic, lets the helper release the
// instance, and only then destroys it; `form` dangles afterwards. No form callback is called, so
// callers that owe the form an OnClose or OnRecycle must make that call first.
void UIManager::FreeRecord(UIForm* form, bool releaseInstance) {
  idle_.erase(std::remove(idle_.begin(), idle_.end(), form), idle_.end());
  for (auto& g : groups_) g->DropUIForm(form);
  // The logic may outlive the record, so its back link is cleared, but only if it still points
  // here.
  if (UIFormLogic* logic = form->Logic(); logic && logic->form_ == form) logic->form_ = nullptr;
  if (releaseInstance && formHelper_) {
    // Must run before the erase below, as asset and handle are read from the record.
    detail::GuardedCall([&] { return "release of UI form '" + form->UIFormAssetName() + "'"; },
                        [&] { formHelper_->ReleaseUIForm(form->UIFormAsset(), form->Handle()); });
  }
  auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == form; });
  if (it != records_.end()) records_.erase(it);
}

// ------------------------------------------------------------------ groups

bool UIManager::AddUIGroup(const std::string& uiGroupName, int depth) {
  // Checked here as well as in the other overload, so that a refused name does not run the factory
  // or create an object.
  if (uiGroupName.empty() || HasUIGroup(uiGroupName)) {
    Log::Warning("UI group '" + uiGroupName + "' cannot be added: the name is empty or taken.");
    return false;
  }
  IUIGroupHelper* helper = nullptr;
  if (groupHelperFactory_) {
    detail::GuardedCall([&] { return "group helper factory for UI group '" + uiGroupName + "'"; },
                        [&] { helper = groupHelperFactory_(uiGroupName, depth); });
  }
  // Reached when there is no factory, or when it threw or returned null. Without a Scene the
  // helper stays null and the group works without one.
  if (!helper) {
    if (Scene* scene = runtime_.Find<Scene>()) {
      GameObject* go = scene->CreateObject("UI Group - " + uiGroupName, InstanceRoot());
      helper = go->AddComponent<DefaultUIGroupHelper>();
    }
  }
  return AddUIGroup(uiGroupName, depth, helper);
}

bool UIManager::AddUIGroup(const std::string& uiGroupName, int depth, IUIGroupHelper* helper) {
  if (uiGroupName.empty() || HasUIGroup(uiGroupName)) {
    Log::Warning("UI group '" + uiGroupName + "' cannot be added: the name is empty or taken.");
    return false;
  }
  groups_.push_back(std::unique_ptr<UIGroup>(new UIGroup(uiGroupName, depth, helper)));
  // The group's constructor only stores the depth, so the helper hears its first value here.
  if (helper) {
    detail::GuardedCall([&] { return "SetDepth of the helper of UI group '" + uiGroupName + "'"; },
                        [&] { helper->SetDepth(depth); });
  }
  return true;
}

UIGroup* UIManager::GetUIGroup(std::string_view uiGroupName) const {
  for (const auto& g : groups_) {
    if (g->Name() == uiGroupName) return g.get();
  }
  return nullptr;
}

std::vector<UIGroup*> UIManager::GetAllUIGroups() const {
  std::vector<UIGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

// ------------------------------------------------------------------ opening

std::optional<int> UIManager::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                                         int priority, bool pauseCoveredUIForm, std::any userData,
                                         OpenUIFormCallbacks callbacks) {
  // A request refused by these checks gets a log line and nullopt, with no callback and no event.
  // Once a serial id has been given, failures arrive through ReportFailure instead.
  if (shutdown_) {
    Log::Warning("The UI manager is shut down; UI form '" + uiFormAssetName + "' is not opened.");
    return std::nullopt;
  }
  if (uiFormAssetName.empty()) {
    Log::Error("UI form asset name is invalid.");
    return std::nullopt;
  }
  if (!GetUIGroup(uiGroupName)) {
    Log::Error("UI group '" + uiGroupName + "' is not exist.");
    return std::nullopt;
  }
  Pending p;
  p.serialId = nextSerialId_++;
  p.assetName = uiFormAssetName;
  p.groupName = uiGroupName;
  p.pauseCovered = pauseCoveredUIForm;
  p.userData = std::move(userData);
  p.callbacks = std::move(callbacks);
  p.frame = runtime_.clock().FrameCount();
  p.startTime = Now();
  // Reserves the kept instance now, although it is opened later; until then this pending entry is
  // what refers to it.
  p.kept = TakeIdle(uiFormAssetName);
  // Both values are read before `p` is moved into the map.
  int serialId = p.serialId;
  bool kept = p.kept != nullptr;
  loading_.emplace(serialId, std::move(p));
  // ProcessKeptInstanceOpens takes over at a later frame, so the caller has the serial id before
  // any callback of this opening runs.
  if (kept) return serialId;

  ResourceManager* resources = runtime_.Find<ResourceManager>();
  if (!resources) {
    // The queued call may outlive the manager; the expired token then stops it from touching
    // `this`. Queuing also keeps the failure from arriving inside this call.
    std::weak_ptr<int> alive = alive_;
    runtime_.RunNext(
        Phase::Loaders,
        [this, alive, serialId] {
          if (!alive.expired()) OnLoadFailure(serialId, "there is no resource manager to load it");
        },
        "UIManager.NoResources");
    return serialId;
  }
  LoadAssetCallbacks cb;
  cb.Success = [this, serialId](const std::string&, std::shared_ptr<const Asset> asset, double, const std::any&) {
    OnLoadSuccess(serialId, asset);
  };
  cb.Failure = [this, serialId, uiFormAssetName](const std::string&, LoadResourceStatus status,
                                                 const std::string& error, const std::any&) {
    OnLoadFailure(serialId, "Load UI form failure, asset name '" + uiFormAssetName + "', status '" +
                                LoadResourceStatusName(status) + "', error message '" + error + "'.");
  };
  resources->LoadAsset(uiFormAssetName, priority, std::move(cb), {}, alive_);
  return serialId;
}

std::optional<int> UIManager::OpenUIFormFromAsset(const std::string& uiFormName, std::shared_ptr<const Asset> asset,
                                                  const std::string& uiGroupName) {
  if (shutdown_) {
    Log::Warning("The UI manager is shut down; UI form '" + uiFormName + "' is not opened.");
    return std::nullopt;
  }
  UIGroup* group = GetUIGroup(uiGroupName);
  if (!group) {
    Log::Error("UI group '" + uiGroupName + "' is not exist.");
    return std::nullopt;
  }
  if (!asset) {
    Log::Error("UI form '" + uiFormName + "' has no asset to open.");
    return std::nullopt;
  }
  Pending p;
  p.serialId = nextSerialId_++;
  p.assetName = uiFormName;
  p.groupName = uiGroupName;
  p.frame = runtime_.clock().FrameCount();
  p.startTime = Now();
  // Not pooled: after closing, ProcessRecycleQueue frees this instance instead of keeping it for
  // reuse.
  UIForm* form = CreateInstance(p, *group, asset, /*pooled=*/false);
  if (!form) return std::nullopt;
  // Opens within this call, so OnInit and OnOpen run before the caller knows the serial id, unlike
  // with OpenUIForm.
  InternalOpen(form, p, *group, /*isNewInstance=*/true);
  return p.serialId;
}

void UIManager::OnLoadSuccess(int serialId, const std::shared_ptr<const Asset>& asset) {
  auto it = loading_.find(serialId);
  if (it == loading_.end()) return;  // cancelled meanwhile
  // The entry leaves loading_ before any game code runs, so a CloseUIForm from a callback finds
  // the open form and not a stale pending entry.
  Pending p = std::move(it->second);
  loading_.erase(it);
  UIGroup* group = GetUIGroup(p.groupName);
  if (!group) {
    ReportFailure(p, "UI group '" + p.groupName + "' is not exist.");
    return;
  }
  UIForm* form = CreateInstance(p, *group, asset, /*pooled=*/true);
  if (form) InternalOpen(form, p, *group, /*isNewInstance=*/true);
}

void UIManager::OnLoadFailure(int serialId, const std::string& error) {
  auto it = loading_.find(serialId);
  // A cancelled request has no entry left, so its failure is not reported.
  if (it == loading_.end()) return;
  Pending p = std::move(it->second);
  loading_.erase(it);
  ReportFailure(p, error);
}

void UIManager::ProcessKeptInstanceOpens() {
  int64_t frame = runtime_.clock().FrameCount();
  // Serial ids are collected first, because the openings below run game callbacks that can add to
  // or remove from loading_.
  std::vector<int> due;
  for (const auto& [serial, p] : loading_) {
    // A request made in frame 10 is due in frame 11 at the earliest, even if this hook runs after
    // it within frame 10.
    if (p.kept && p.frame < frame) due.push_back(serial);
  }
  for (int serial : due) {
    // Earlier openings' callbacks may have cancelled this one.
    auto it = loading_.find(serial);
    if (it == loading_.end()) continue;
    Pending p = std::move(it->second);
    loading_.erase(it);
    UIForm* form = p.kept;
    p.kept = nullptr;
    UIGroup* group = GetUIGroup(p.groupName);
    // The instance waited outside the idle list, where SweepDeadForms does not look, so its life
    // is checked here.
    if (!form->Alive() || !group) {
      FreeRecord(form, true);
      ReportFailure(p, "the kept instance of the UI form is gone");
      continue;
    }
    InternalOpen(form, p, *group, /*isNewInstance=*/false);
  }
}

// Returns null on failure after reporting it, so callers must not report again.
UIForm* UIManager::CreateInstance(Pending& p, UIGroup& group, const std::shared_ptr<const Asset>& asset,
                                  bool pooled) {
  if (!formHelper_) {
    ReportFailure(p, "no UI form helper is set");
    return nullptr;
  }
  std::string error;
  GameObject* instance = nullptr;
  detail::GuardedCall([&] { return "instantiation of UI form '" + p.assetName + "'"; },
                      [&] { instance = formHelper_->InstantiateUIForm(asset, group, error); });
  if (!instance) {
    // A helper that threw may have left no text, hence the fallback.
    ReportFailure(p, "Can not instantiate UI form: " + (error.empty() ? std::string("no instance made") : error));
    return nullptr;
  }
  UIFormLogic* logic = nullptr;
  detail::GuardedCall([&] { return "form logic of UI form '" + p.assetName + "'"; },
                      [&] { logic = formHelper_->CreateUIForm(*instance, p.assetName, group, p.userData, error); });
  if (!logic) {
    // There is no record yet for FreeRecord to work on, so the instance is handed back to the
    // helper directly.
    detail::GuardedCall([&] { return "release of UI form '" + p.assetName + "'"; },
                        [&] { formHelper_->ReleaseUIForm(asset, instance); });
    ReportFailure(p, "Can not create UI form logic: " + (error.empty() ? std::string("none made") : error));
    return nullptr;
  }
  return MakeRecord(p.assetName, asset, instance, logic, pooled);
}

void UIManager::InternalOpen(UIForm* form, Pending& p, UIGroup& group, bool isNewInstance) {
  // The record may be a reused one, so all state of the last opening is overwritten here.
  form->serialId_ = p.serialId;
  form->group_ = &group;
  form->pauseCovered_ = p.pauseCovered;
  // A form enters its group paused and covered; the refresh below lifts both
  // unless a form above it says otherwise.
  form->paused_ = true;
  form->covered_ = true;
  form->closing_ = false;
  // OnOpen shows the form although paused_ is already true; this flag makes a group refresh that
  // leaves it paused still send OnPause.
  form->enteredPaused_ = true;
  form->depthInGroup_ = 0;
  // No place in a group equals INT_MIN, so the first refresh sends OnDepthChanged even when a
  // reused form returns to its old place.
  form->toldGroupDepth_ = INT_MIN;
  form->toldDepthInGroup_ = INT_MIN;
  if (!isNewInstance) {
    // A kept instance may last have been open in another group, so it is moved under this group's
    // root.
    IUIGroupHelper* helper = group.Helper();
    GameObject* root = helper ? helper->GroupRoot() : nullptr;
    GameObject* handle = form->Handle();
    if (root && handle && handle->Parent() != root) handle->SetParent(root, false);
  }
  // A kept instance had its OnInit when it was made.
  if (isNewInstance) form->CallInit(p.userData);
  // OnInit may have destroyed the object; this is caught before the form enters the group.
  if (!form->Alive()) {
    FreeRecord(form, true);
    ReportFailure(p, "the UI form instance was destroyed while it was set up");
    return;
  }
  // On the stack before OnOpen, so queries made there already find the form; refreshed after it,
  // so OnResume and OnReveal follow OnOpen.
  group.AddUIForm(form);
  form->CallOpen(p.userData);
  group.Refresh();

  // Measured from the request, so it includes loading and the form's own OnInit and OnOpen. A form
  // closed from its own OnOpen is still reported as a success.
  double duration = Now() - p.startTime;
  if (p.callbacks.Success) {
    detail::GuardedCall([&] { return "open success callback of UI form '" + p.assetName + "'"; },
                        [&] { p.callbacks.Success(*form, duration, p.userData); });
  }
  auto e = std::make_shared<OpenUIFormSuccessEventArgs>();
  e->SerialId = p.serialId;
  e->UIFormAssetName = p.assetName;
  e->UIGroupName = group.Name();
  e->Duration = duration;
  e->UserData = p.userData;
  FireEvent(std::move(e));
}

void UIManager::ReportFailure(Pending& p, const std::string& error) {
  // `p` has already left loading_ or was never in it, so the failure callback may request the same
  // form again.
  Log::Warning("Can not open UI form '" + p.assetName + "' (serial id " + std::to_string(p.serialId) + "): " + error);
  if (p.callbacks.Failure) {
    detail::GuardedCall([&] { return "open failure callback of UI form '" + p.assetName + "'"; },
                        [&] {
                          p.callbacks.Failure(p.serialId, p.assetName, p.groupName, p.pauseCovered, error, p.userData);
                        });
  }
  auto e = std::make_shared<OpenUIFormFailureEventArgs>();
  e->SerialId = p.serialId;
  e->UIFormAssetName = p.assetName;
  e->UIGroupName = p.groupName;
  e->PauseCoveredUIForm = p.pauseCovered;
  e->ErrorMessage = error;
  e->UserData = p.userData;
  FireEvent(std::move(e));
}

void UIManager::FireEvent(std::shared_ptr<GameEventArgs> e) {
  // Without an event pool the event is dropped; the request's own callbacks do not depend on it.
  if (auto* pool = runtime_.Find<EventPool>()) pool->Fire(std::move(e), this);
}

// ------------------------------------------------------------------ closing

bool UIManager::CloseUIForm(int serialId, std::any userData) {
  // Requests still loading are looked up first; cancelling one calls neither the failure callback
  // nor an event.
  auto it = loading_.find(serialId);
  if (it != loading_.end()) {
    // Cancelled: the load's answer is dropped, a kept instance goes back.
    if (UIForm* kept = it->second.kept) {
      // The idle time starts anew. The capacity is not checked here; the next ProcessRecycleQueue
      // trims the list.
      kept->idleSince_ = Now();
      idle_.push_back(kept);
    }
    loading_.erase(it);
    return true;
  }
  UIForm* form = GetUIForm(serialId);
  if (!form) {
    Log::Warning("Can not find UI form '" + std::to_string(serialId) + "'.");
    return false;
  }
  return CloseUIForm(form, std::move(userData));
}

bool UIManager::CloseUIForm(UIForm* uiForm, std::any userData) {
  if (!IsValidUIForm(uiForm)) {
    Log::Warning("The UI form to close is not open.");
    return false;
  }
  // OnCover and OnPause run while the form is still on the stack, so a second close from inside
  // them would pass the check above.
  if (uiForm->closing_) return false;
  InternalClose(uiForm, false, userData);
  return true;
}

void UIManager::InternalClose(UIForm* form, bool isShutdown, const std::any& userData) {
  form->closing_ = true;
  UIGroup* group = form->group_;
  // The order is what forms rely on: OnCover and OnPause, off the stack, OnClose, and then the
  // refresh that resumes and reveals the forms below.
  group->RemoveUIForm(form);
  form->CallClose(isShutdown, userData);
  group->Refresh();
  // Cleared only after OnClose, which can therefore still ask for its group.
  form->group_ = nullptr;
  form->depthInGroup_ = 0;
  if (isShutdown) {
    // No later frame will recycle it during shutdown, so it goes at once and without OnRecycle.
    FreeRecord(form, true);
  } else {
    // The record outlives this frame, so pointers handed out earlier in it stay usable.
    recycleQueue_.push_back(Recycle{form, runtime_.clock().FrameCount()});
  }
}

void UIManager::CloseAllLoadedUIForms(std::any userData) {
  for (UIForm* f : GetAllLoadedUIForms()) {
    // The list is a copy, and an earlier form's OnClose may have closed this one already.
    if (IsValidUIForm(f) && !f->closing_) InternalClose(f, false, userData);
  }
}

void UIManager::CloseAllLoadingUIForms() {
  for (int serial : GetAllLoadingUIFormSerialIds()) CloseUIForm(serial);
}

bool UIManager::RefocusUIForm(UIForm* uiForm, std::any userData) {
  if (!IsValidUIForm(uiForm) || uiForm->closing_) {
    Log::Warning("The UI form to refocus is not open.");
    return false;
  }
  UIGroup* group = uiForm->group_;
  group->MoveToTop(uiForm);
  // Refreshed first, so by the time of OnRefocus the form is on top and, unless its group is
  // paused, resumed and revealed.
  group->Refresh();
  uiForm->CallRefocus(userData);
  return true;
}

// ------------------------------------------------------------------ queries

UIForm* UIManager::GetUIForm(int serialId) const {
  // Searches open forms only; an id that is still loading gives null.
  for (const auto& g : groups_) {
    if (UIForm* f = g->GetUIForm(serialId)) return f;
  }
  return nullptr;
}

UIForm* UIManager::GetUIForm(std::string_view uiFormAssetName) const {
  for (const auto& g : groups_) {
    if (UIForm* f = g->GetUIForm(uiFormAssetName)) return f;
  }
  return nullptr;
}

std::vector<UIForm*> UIManager::GetUIForms(std::string_view uiFormAssetName) const {
  std::vector<UIForm*> out;
  for (const auto& g : groups_) {
    for (UIForm* f : g->GetUIForms(uiFormAssetName)) out.push_back(f);
  }
  return out;
}

std::vector<UIForm*> UIManager::GetAllLoadedUIForms() const {
  std::vector<UIForm*> out;
  for (const auto& g : groups_) {
    for (UIForm* f : g->GetAllUIForms()) out.push_back(f);
  }
  return out;
}

std::vector<int> UIManager::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> out;
  for (const auto& [serial, p] : loading_) out.push_back(serial);
  return out;
}

bool UIManager::IsLoadingUIForm(std::string_view uiFormAssetName) const {
  for (const auto& [serial, p] : loading_) {
    if (p.assetName == uiFormAssetName) return true;
  }
  return false;
}

bool UIManager::IsValidUIForm(const UIForm* uiForm) const {
  if (!uiForm) return false;
  for (const auto& g : groups_) {
    // Only the address is compared, so a pointer to a freed record may be passed in. A match does
    // not prove it is the same opening, which is why Update also compares serial ids.
    if (g->Contains(uiForm)) return true;
  }
  return false;
}

// ------------------------------------------------------------------ frame

void UIManager::ProcessRecycleQueue() {
  int64_t frame = runtime_.clock().FrameCount();
  std::vector<UIForm*> due;
  for (auto it = recycleQueue_.begin(); it != recycleQueue_.end();) {
    // A form closed in frame 10 is recycled by the first Update of frame 11 or later.
    if (it->frame < frame) {
      due.push_back(it->form);
      // Taken off the queue before OnRecycle runs, since that callback can close other forms and
      // so append to the queue.
      it = recycleQueue_.erase(it);
    } else {
      ++it;
    }
  }
  for (UIForm* form : due) {
    form->CallRecycle();
    // Kept only if it came from a loaded asset and its object and logic survived. New entries go
    // to the back, so the trimming below frees the longest idle first.
    if (form->pooled_ && form->Alive() && !shutdown_) {
      form->idleSince_ = Now();
      idle_.push_back(form);
    } else {
      FreeRecord(form, true);
    }
  }
  while (static_cast<int>(idle_.size()) > instanceCapacity_) FreeRecord(idle_.front(), true);
}

void UIManager::SweepDeadForms() {
  for (auto& g : groups_) {
    bool dropped = false;
    for (UIForm* f : g->GetAllUIForms()) {
      // A form being closed is left to InternalClose, which still uses the record.
      if (f->Alive() || f->closing_) continue;
      Log::Warning("UI form '" + f->UIFormAssetName() + "' (serial id " + std::to_string(f->SerialId()) +
                   ") was destroyed while open; it is dropped.");
      // A form lost this way gets no OnPause or OnClose.
      FreeRecord(f, false);
      dropped = true;
    }
    // Once per group after its dead forms are gone, so the forms below them are resumed or
    // revealed in one go.
    if (dropped) g->Refresh();
  }
  std::vector<UIForm*> deadIdle;
  for (UIForm* f : idle_) {
    if (!f->Alive()) deadIdle.push_back(f);
  }
  for (UIForm* f : deadIdle) FreeRecord(f, true);
}

void UIManager::Update() {
  // Recycling and sweeping come before the updates, so closed forms are settled and dead ones
  // dropped by the time OnUpdate is sent.
  ProcessRecycleQueue();
  SweepDeadForms();
  if (Now() - lastAutoRelease_ >= autoReleaseInterval_) {
    lastAutoRelease_ = Now();
    ReleaseExpiredInstances();
  }
  const Clock& clock = runtime_.clock();
  double elapsed = clock.DeltaTime();
  double realElapsed = clock.UnscaledDeltaTime();
  struct Entry {
    UIForm* form;
    int serialId;
  };
  std::vector<Entry> forms;
  // A snapshot with serial ids: a form opened during these updates gets its first OnUpdate in the
  // next frame.
  for (UIForm* f : GetAllLoadedUIForms()) forms.push_back(Entry{f, f->SerialId()});
  for (const Entry& e : forms) {
    // A form closed (or reopened under a new id) by an earlier update is skipped.
    if (!IsValidUIForm(e.form) || e.form->SerialId() != e.serialId || e.form->closing_) continue;
    e.form->CallUpdate(elapsed, realElapsed);
  }
}

// ------------------------------------------------------------------ shutdown

void UIManager::Shutdown() {
  // The destructor calls this again after an explicit shutdown.
  if (shutdown_) return;
  // Set before anything closes, so that form callbacks cannot open new forms meanwhile.
  shutdown_ = true;
  // Returns reserved kept instances to the idle list, so no pending entry refers to a record when
  // the records are freed.
  CloseAllLoadingUIForms();
  for (auto& g : groups_) {
    for (UIForm* f : g->GetAllUIForms()) {
      // Contains goes first because it only compares the address: an earlier OnClose may have
      // taken this form off the stack.
      if (g->Contains(f) && !f->closing_) InternalClose(f, true, {});
    }
  }
  // Forms closed shortly before are freed without OnRecycle. The loop after this frees the
  // remaining records, such as idle instances, and ends because FreeRecord erases each one.
  for (const Recycle& r : recycleQueue_) FreeRecord(r.form, true);
  recycleQueue_.clear();
  while (!records_.empty()) FreeRecord(records_.back().get(), true);
}

}  // namespace sl
