/*
 * Runs the friends form: three tabs over four scroll lists, the search box, the batch buttons and
 * the daily visits. Buttons mostly just ask the friend service; its answers come back as events,
 * whose handlers refill the list concerned. OnInit finds the parts and binds the buttons, OnOpen
 * subscribes and plans the daily reset, and OnClose undoes what OnOpen set up. Visiting all
 * friends waits for a reward video, so its callback must cope with a form that has gone in the
 * meantime.
 */
#include "game/social/FriendInfoUIPanel.h"

#include <optional>
#include <memory>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/social/FriendListProfile.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/SocialCellSource.h"
#include "game/social/SocialUIKit.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// A cell source that is already set is kept. A missing list is logged here and gives null, which
// Refill and the other users of the lists accept.
sl::LoopScrollRect* ListAt(sl::GameObject& root, const char* name) {
  sl::GameObject* go = social::Child(root, name);
  sl::LoopScrollRect* list = go ? go->GetComponent<sl::LoopScrollRect>() : nullptr;
  if (!list) {
    sl::Log::Error(std::string("FriendInfoUIPanel: the layout has no list ") + name + ".");
    return nullptr;
  }
  if (!list->CellSource()) list->SetCellSource(MakeSocialCellSource());
  return list;
}

// Tab captions: the one on show stands out.
void MarkTab(sl::GameObject* btn, bool on) {
  if (!btn) return;
  if (auto* img = btn->GetComponent<sl::Image>()) {
    img->SetColor(on ? sl::Color{0.96f, 0.78f, 0.29f, 1.f} : sl::Color{0.86f, 0.83f, 0.79f, 1.f});
  }
}

}  // namespace

// The event handlers capture `this`, so none may stay subscribed after the form is destroyed, even
// if OnClose did not run.
FriendInfoUIPanel::~FriendInfoUIPanel() {
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

void FriendInfoUIPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  safePanel = social::Child(root, "SafePanel");
  returnBtn = social::Child(root, "returnBtn");
  FriendListBtn = social::Child(root, "FriendListBtn");
  NewFriendReqBtn = social::Child(root, "NewFriendReqBtn");
  AddFriendBtn = social::Child(root, "AddFriendBtn");
  FriendListWgt = social::Child(root, "FriendListWgt");
  NewFriendReqListWgt = social::Child(root, "NewFriendReqListWgt");
  AddFriendListWgt = social::Child(root, "AddFriendListWgt");
  // The label and the visit button are searched for inside FriendListWgt, so that has to be found
  // first.
  if (FriendListWgt) {
    FriendListTips = social::TextAt(*FriendListWgt, "FriendListTips");
    visitBtn = FriendListWgt->Find("visitBtn");
  }
  AllRefuseBtn = social::Child(root, "AllRefuseBtn");
  AllAgreeBtn = social::Child(root, "AllAgreeBtn");
  SearchInput = social::Child(root, "SearchInput");
  SearchBtn = social::Child(root, "SearchBtn");
  RefBtn = social::Child(root, "RefBtn");
  ApllyBtn = social::Child(root, "ApllyBtn");
  SearchFriendFailTips = social::Child(root, "SearchFriendFailTips");
  FriendList = ListAt(root, "FriendList");
  NewFriendReqList = ListAt(root, "NewFriendReqList");
  AddFriendList = ListAt(root, "AddFriendList");
  RecommendFriendList = ListAt(root, "RecommendFriendList");

  social::Bind(returnBtn, [this] { Close(); });
  social::Bind(FriendListBtn, [this] { friendListBtn_OnClick(); });
  social::Bind(NewFriendReqBtn, [this] { newFriendReqBtn_OnClick(); });
  social::Bind(AddFriendBtn, [this] { addFriendBtn_OnClick(); });
  social::Bind(visitBtn, [this] { visitBtn_OnClick(); });
  social::Bind(AllAgreeBtn, [this] { allAgreeBtn_OnClick(); });
  social::Bind(AllRefuseBtn, [this] { allRefuseBtn_OnClick(); });
  social::Bind(SearchBtn, [this] { searchBtn_OnClick(); });
  social::Bind(RefBtn, [this] { refBtn_OnClick(); });
  social::Bind(ApllyBtn, [this] { apllyBtn_OnClick(); });

  // The record pointers are fetched once and kept. Without the visits record the label shows 0, no
  // reset is planned and VisitAll does nothing.
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    friendprofile = store->Get<FriendListProfile>(UserDataType::FriendListProfile);
    myPlayerprofile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  if (!friendprofile) sl::Log::Error("FriendInfoUIPanel: there is no visits record; visits are refused.");
  if (friendprofile) friendprofile->RefVisitTimes();
}

void FriendInfoUIPanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (safePanel) MakePanelSafe(safePanel->Transform());
  // Assigning a new token releases the one from the previous opening, so a video callback that
  // still refers to that opening finds its token expired.
  alive_ = std::make_shared<int>(0);
  // Every handler is registered with `this` as owner, which lets OnClose remove them all with one
  // call.
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Subscribe(FriendAgreeOrRefuseSuccessEventArgs::EventId(), this,
                    [this](const sl::GameEventArgs&) { refNewfriendList(); });
    pool->Subscribe(RefFriendListEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { reffriendList(); });
    pool->Subscribe(SearchFriendSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { refSearchFriend(); });
    pool->Subscribe(ApplyFriendSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { refAddFriendList(); });
    pool->Subscribe(RefRecommendFriendListEventArgs::EventId(), this,
                    [this](const sl::GameEventArgs&) { refAddFriendList(); });
    pool->Subscribe(VisitTimesRefEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { WriteVisitsLeft(); });
  }
  // OnUpdate, OnResume and OnReset do their work only while this is set.
  open_ = true;
  // Each opening starts on the friends tab, whichever tab was on show before. The tab is switched
  // first and its list filled after.
  refBtnSelecet();
  reffriendList();
  // The reset runs before the label is written, so a period that ended while
  // the form was closed never shows yesterday's count.
  if (friendprofile) friendprofile->RefVisitTimes();
  WriteVisitsLeft();
  PlanReset();
}

void FriendInfoUIPanel::OnClose(bool isShutdown, const std::any& userData) {
  open_ = false;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  // The planned task captures `this`, so it is deleted along with the subscriptions. Clearing the
  // id keeps the next PlanReset from deleting it a second time.
  if (auto* tasks = MainGame::Task(); tasks && !refvisittaskId.empty()) tasks->Delete(refvisittaskId);
  refvisittaskId.clear();
  UGUIForm::OnClose(isShutdown, userData);
}

void FriendInfoUIPanel::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  FriendSystemComponent* fs = MainGame::FriendSystem();
  if (!open_ || !fs) return;
  // Catches a list whose length changed without an event. Only counts are compared, so a swap of
  // one player for another needs an event to be redrawn. Refill stores the new count, which stops
  // the refill from repeating on every frame. The add tab is not watched here.
  if (tab_ == Tab::Friends && FriendList && FriendList->totalCount != fs->GetFriendNum()) reffriendList();
  if (tab_ == Tab::Requests && NewFriendReqList && NewFriendReqList->totalCount != fs->GetApplyFriendNum()) {
    refNewfriendList();
  }
}

void FriendInfoUIPanel::OnResume() {
  UGUIForm::OnResume();
  if (open_) WriteVisitsLeft();
}

// Keeps at most one reset pending: an earlier task is deleted before the new one is made, so
// calling this again does not stack resets.
void FriendInfoUIPanel::PlanReset() {
  auto* tasks = MainGame::Task();
  auto* clock = MainGame::Time();
  if (!tasks || !clock || !friendprofile) return;
  if (!refvisittaskId.empty()) tasks->Delete(refvisittaskId);
  // Both times are in milliseconds and the task takes seconds: 90500 ms left gives 90.5. Zero or
  // less becomes 1 second.
  const double seconds =
      static_cast<double>(friendprofile->NextRefvisitTimes - clock->CurrentTimeStamp()) / 1000.0;
  // A reset due now has run already (OnOpen); the next one is a day away.
  refvisittaskId = tasks->AddTimeTask(static_cast<float>(seconds > 0 ? seconds : 1.0), [this] { OnReset(); }, 1);
}

// The task has fired, so its id is dropped before PlanReset can try to delete it. Each reset plans
// the next one; a closed form breaks the chain, and OnOpen starts it again.
void FriendInfoUIPanel::OnReset() {
  refvisittaskId.clear();
  if (!open_ || !friendprofile) return;
  friendprofile->RefVisitTimes();
  WriteVisitsLeft();
  PlanReset();
}

void FriendInfoUIPanel::WriteVisitsLeft() {
  const int left = friendprofile ? friendprofile->VisitsLeft() : 0;
  social::SetText(FriendListTips, kVisitsLeftLabel + std::to_string(left));
}

// The add tab has two lists, the search result and the recommendations, and `search` chooses
// between them. It has no effect on the other tabs.
sl::LoopScrollRect* FriendInfoUIPanel::List(Tab tab, bool search) const {
  switch (tab) {
    case Tab::Friends: return FriendList;
    case Tab::Requests: return NewFriendReqList;
    case Tab::Add: return search ? AddFriendList : RecommendFriendList;
  }
  return nullptr;
}

// Old cells are cleared and the count is set before filling, so the new cells are made against the
// new count. Filling starts at row 0, so a refresh also takes the player back to the top of the
// list.
void FriendInfoUIPanel::Refill(sl::LoopScrollRect* list, int count) {
  if (!list) return;
  list->ClearCells();
  list->SetTotalCount(count);
  list->RefillCells(0);
}

// Changes only what is visible and which list OnUpdate watches. It fills nothing, so callers
// refresh the tab's list themselves.
void FriendInfoUIPanel::ShowTab(Tab tab) {
  tab_ = tab;
  social::SetActive(FriendListWgt, tab == Tab::Friends);
  social::SetActive(NewFriendReqListWgt, tab == Tab::Requests);
  social::SetActive(AddFriendListWgt, tab == Tab::Add);
  MarkTab(FriendListBtn, tab == Tab::Friends);
  MarkTab(NewFriendReqBtn, tab == Tab::Requests);
  MarkTab(AddFriendBtn, tab == Tab::Add);
}

void FriendInfoUIPanel::friendListBtn_OnClick() {
  ShowTab(Tab::Friends);
  reffriendList();
}
void FriendInfoUIPanel::newFriendReqBtn_OnClick() {
  ShowTab(Tab::Requests);
  refNewfriendList();
}
void FriendInfoUIPanel::addFriendBtn_OnClick() {
  ShowTab(Tab::Add);
  refAddFriendList();
}
void FriendInfoUIPanel::refBtnSelecet() { ShowTab(Tab::Friends); }

// Without the friend service the count is 0, which empties the list instead of leaving old rows on
// show. The requests and recommendations do the same.
void FriendInfoUIPanel::reffriendList() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  Refill(FriendList, fs ? fs->GetFriendNum() : 0);
}

void FriendInfoUIPanel::refNewfriendList() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  Refill(NewFriendReqList, fs ? fs->GetApplyFriendNum() : 0);
}

// Also the way back from a search: it hides the result and the failure tip and shows the
// recommendations again. Because a successful application ends here too, applying to a player
// found by search returns to the recommendations.
void FriendInfoUIPanel::refAddFriendList() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  social::SetActive(SearchFriendFailTips, false);
  if (AddFriendList) AddFriendList->Owner().SetActive(false);
  if (RecommendFriendList) RecommendFriendList->Owner().SetActive(true);
  Refill(RecommendFriendList, fs ? fs->GetRecommendFriendNum() : 0);
}

// The reverse switch of refAddFriendList. The result list has one row or none; with none, the
// failure tip appears.
void FriendInfoUIPanel::refSearchFriend() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  if (AddFriendList) AddFriendList->Owner().SetActive(true);
  if (RecommendFriendList) RecommendFriendList->Owner().SetActive(false);
  const bool found = fs && fs->GetSearchPlayerInfo().has_value();
  social::SetActive(SearchFriendFailTips, !found);
  Refill(AddFriendList, found ? 1 : 0);
}

// No visit is made here. The visits follow only when the video's callback reports that the reward
// was earned; otherwise the player gets the failure toast.
void FriendInfoUIPanel::visitBtn_OnClick() {
  AdModule* ads = MainGame::Module() ? MainGame::Module()->GetModule<AdModule>() : nullptr;
  if (!ads) {
    sl::Log::Error("FriendInfoUIPanel: there is no ad module; visiting all is refused.");
    social::Toast(kVisitAllFailToast);
    return;
  }
  // Held weakly, so a waiting callback does not itself keep the token alive. VisitAll is called on
  // the captured `this` only while the token lives.
  std::weak_ptr<int> alive = alive_;
  ads->PlayerRewardVideoAd(RewardAdData{}, [this, alive](bool earned) {
    if (!earned) {
      social::Toast(kVisitAllFailToast);
      return;
    }
    if (alive.expired()) {
      // The form closed while the video played: the reward is still given.
      if (auto* ui = MainGame::UI()) {
        // The form may be a new instance by now, so it is looked up again. The cast gives null for
        // no form or one of another type, and the callback then falls through to the warning.
        if (auto* form = dynamic_cast<FriendInfoUIPanel*>(UIExtension::GetUIForm(*ui, UIType::FriendInfoUIPanel))) {
          form->VisitAll();
          return;
        }
      }
      sl::Log::Warning("FriendInfoUIPanel: the friends form is gone; the visits of the video are not made.");
      return;
    }
    VisitAll();
  });
}

// Goes through the friends in list order until the rows or the day's visits run out. Friends that
// AddVisit refuses are passed over.
void FriendInfoUIPanel::VisitAll() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  if (!friendprofile || !fs) return;
  // The day may have turned while the video played.
  friendprofile->RefVisitTimes();
  // Up to the rows shown, and never past the list as it is now.
  int count = fs->GetFriendNum();
  // With 12 friends in the service and 10 rows in the list, 10 are tried; with 8 friends and 10
  // rows, 8 are tried.
  if (FriendList && FriendList->totalCount < count) count = FriendList->totalCount;
  // The limit is tested before every visit, so a batch can stop partway through the list.
  for (int i = 0; i < count && friendprofile->visitTimes < FriendListProfile::kDailyVisitLimit; ++i) {
    const int uid = FriendSystemComponent::UidOf(fs->GetFriendInfoByListIdx(i));
    // A refused visit brings neither popularity nor a toast, and the loop goes on to the next
    // friend.
    if (!friendprofile->AddVisit(uid)) continue;
    if (myPlayerprofile) myPlayerprofile->AddIntValue(IdType::PopularityNum, 1, true, false);
    social::Toast(kVisitToast);
  }
  // The label and the save come once after the loop instead of once per friend.
  WriteVisitsLeft();
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::FriendListProfile);
}

// All requests go to the service in one call, with their ids gathered first. With no requests it
// still gets an empty list. The rows are redrawn when the success event arrives.
void FriendInfoUIPanel::allAgreeBtn_OnClick() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  if (!fs) return;
  std::vector<int> ids;
  for (const auto& p : fs->GetApplyFriendInfo()) ids.push_back(FriendSystemComponent::UidOf(p));
  fs->AgreeFriendApply(ids);
}

void FriendInfoUIPanel::allRefuseBtn_OnClick() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  if (!fs) return;
  std::vector<int> ids;
  for (const auto& p : fs->GetApplyFriendInfo()) ids.push_back(FriendSystemComponent::UidOf(p));
  fs->RefuseFriendApply(ids);
}

// Blank text leaves `any` false, " 1024 " becomes a search for id 1024, and "Mia" a search by
// name. A name that reads as a whole number is therefore looked up as an id. The trimmed view
// points into `text`, so the name is copied to outlive it.
FriendInfoUIPanel::SearchAsk FriendInfoUIPanel::ReadSearch(const std::string& text) {
  SearchAsk ask;
  const std::string_view t = sl::utf8::Trim(text);
  if (t.empty()) return ask;
  ask.any = true;
  if (const std::optional<int> id = sl::ParseInt(t)) {
    ask.byId = true;
    ask.id = *id;
  } else {
    ask.name = std::string(t);
  }
  return ask;
}

// The type of the argument picks the search, by id or by name. Nothing is drawn here;
// refSearchFriend shows the result when the search event arrives.
void FriendInfoUIPanel::searchBtn_OnClick() {
  FriendSystemComponent* fs = MainGame::FriendSystem();
  auto* input = SearchInput ? SearchInput->GetComponent<sl::InputField>() : nullptr;
  if (!fs || !input) return;
  SearchAsk ask = ReadSearch(input->GetText());
  if (!ask.any) return;
  if (ask.byId) {
    fs->SearchPlayer(ask.id);
  } else {
    fs->SearchPlayer(ask.name);
  }
}

// Only asks for new recommendations; the list is refilled by the event that reports them.
void FriendInfoUIPanel::refBtn_OnClick() {
  if (FriendSystemComponent* fs = MainGame::FriendSystem()) fs->GetRecommendFriendList();
}

// Applies to all recommended players at once, not to a single row.
void FriendInfoUIPanel::apllyBtn_OnClick() {
  // A copy: a reply in the middle of the batch replaces the recommendations,
  // and the batch must apply only to the players that were shown.
  if (FriendSystemComponent* fs = MainGame::FriendSystem()) fs->ApplyFriend(std::vector<int>(fs->GettRecommendFriendID()));
}

}  // namespace game
