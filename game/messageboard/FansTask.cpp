/*
 * Runs the countdown of one fans task and settles how it ends. InitData takes the row and an end
 * callback, reads the elapsed seconds from the player record and starts a repeating one-second
 * task. Tick counts up to the row's time and ends in a timeout dialog; OnTapGo ends the task
 * earlier by paying the reward once the progress is enough. Both stop the countdown and clear the
 * running flag before they report back, so a task ends once. Progress is not counted here but read
 * from the record when the panel opens or the button is tapped.
 */
#include "game/messageboard/FansTask.h"

#include <algorithm>
#include <any>
#include <memory>

#include "game/data/EconomyRows.h"
#include "game/data/PlayerProfile.h"
#include "game/messageboard/FansTaskRules.h"
#include "game/messageboard/MessageBoardServices.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

sl::Text* TextOf(sl::GameObject* go) { return go ? go->GetComponent<sl::Text>() : nullptr; }

}  // namespace

FansTask::~FansTask() = default;

// needCount is the progress so far and condition the goal: 30 and 100 with PopularityNum give
// "需要：人气 30/100". A type without a template gets the fixed text for an unknown condition.
std::string FansTask::ConditionText(int conditionType, int needCount, int condition) {
  const char* tmpl = nullptr;
  switch (static_cast<IdType>(conditionType)) {
    case IdType::PopularityNum:
      tmpl = "需要：人气 {0}/{1}";
      break;
    case IdType::SingingSkills:
      tmpl = "需要：唱功 {0}/{1}";
      break;
    case IdType::ActingSkills:
      tmpl = "需要：演技 {0}/{1}";
      break;
    case IdType::EloquenceLV:
      tmpl = "需要：口才 {0}/{1}";
      break;
    default:
      return "未知条件";
  }
  return sl::Format(tmpl, {needCount, condition});
}

// GetCountDown puts the seconds at index 0 and the minutes at index 1, so 125 seconds give "剩余
// 02:05". A negative rest is shown as zero.
std::string FansTask::RemainText(int secondsLeft) {
  const std::vector<int> parts = TimeComponent::GetCountDown(std::max(secondsLeft, 0));
  return sl::Format("剩余 {0:00}:{1:00}", {parts[1], parts[0]});
}

void FansTask::Awake() { Bind(); }

void FansTask::Bind() {
  // Awake and InitData both call this and either may come first; a second pass would add the click
  // handlers twice.
  if (bound_) return;
  bound_ = true;
  fansTaskBtn = Owner().FindChildRecursive("fansTaskBtn");
  if (!fansTaskBtn) fansTaskBtn = &Owner();
  fansTaskTime = TextOf(Owner().FindChildRecursive("fansTaskTime"));
  fansTaskOpen_ = Owner().FindChildRecursive("fansTaskOpen");
  fansTaskTitle = TextOf(Owner().FindChildRecursive("fansTaskTitle"));
  fansTaskNeed = TextOf(Owner().FindChildRecursive("fansTaskNeed"));
  fansTaskAward = TextOf(Owner().FindChildRecursive("fansTaskAward"));
  GoButton = Owner().FindChildRecursive("GoButton");
  goButtonLabel = GoButton ? TextOf(GoButton->Find("Label")) : nullptr;
  if (!fansTaskTime || !fansTaskOpen_ || !GoButton) {
    sl::Log::Warning("FansTask: fansTaskTime, fansTaskOpen or GoButton is missing under " + Owner().Path() + ".");
  }
  // The handlers capture this, so each checks the owner's life token before it touches the widget.
  std::weak_ptr<void> alive = Owner().LifeToken();
  UIExtension::AddClick(*fansTaskBtn, [this, alive] {
    if (!alive.expired()) OnTapWidget();
  });
  if (GoButton) {
    UIExtension::AddClick(*GoButton, [this, alive] {
      if (!alive.expired()) OnTapGo();
    });
  }
}

void FansTask::BindProfile() {
  // While no record is found the lookup is repeated on each call; once found, the pointer is kept.
  if (!PlayerProfile_) PlayerProfile_ = FansTaskRules::Profile();
}

void FansTask::Start() {
  BindProfile();
  // InitData may have started a task before this first Start, and running_ then keeps the widget
  // visible. Without a task it hides itself until the board activates it.
  if (!running_ && (!PlayerProfile_ || PlayerProfile_->GetIntValue(IdType::FansTaskId) == 0)) {
    Owner().SetActive(false);
  }
}

void FansTask::InitData(const FansTaskPrototype* row, std::function<void()> callBack) {
  Bind();
  BindProfile();
  data = row;
  callback = std::move(callBack);
  if (fansTaskOpen_) fansTaskOpen_->SetActive(false);
  // The record holds elapsed seconds, not remaining ones: with a row time of 300 and a saved 120,
  // the text starts at 03:00.
  deltaTime = PlayerProfile_ ? PlayerProfile_->GetIntValue(IdType::FansTaskTime) : 0;
  running_ = data != nullptr;
  ShowRemain();
  // The earlier countdown has to go before a new one is added, or two tasks would both advance
  // deltaTime and the time would run out twice as fast.
  StopCountDown();
  if (!data) return;
  if (auto* tasks = MainGame::Task()) {
    std::weak_ptr<void> alive = Owner().LifeToken();
    // The count of 0 repeats the task every second until StopCountDown deletes it.
    countDownId = tasks->AddTimeTask(
        1.0f,
        [this, alive] {
          if (!alive.expired()) Tick();
        },
        0);
  } else {
    sl::Log::Warning("FansTask: no task scheduler; the countdown does not run.");
  }
}

void FansTask::ShowRemain() {
  if (fansTaskTime && data) fansTaskTime->SetText(RemainText(data->Time - deltaTime));
}

void FansTask::StopCountDown() {
  if (countDownId.empty()) return;
  if (auto* tasks = MainGame::Task()) tasks->Delete(countDownId);
  countDownId.clear();
}

void FansTask::Tick() {
  // A tick already queued when the task ended must not count or time out again.
  if (!running_ || !data) return;
  ++deltaTime;
  ShowRemain();
  if (deltaTime < data->Time) return;
  // Zeroed so that OnDestroy does not store the finished task's time on the record.
  deltaTime = 0;
  running_ = false;
  StopCountDown();
  if (fansTaskOpen_) fansTaskOpen_->SetActive(false);
  Owner().SetActive(false);
  sl::UIManager* ui = MainGame::UI();
  if (!ui) {
    sl::Log::Warning("FansTask: no form layer for the timeout dialog; the task ends.");
    if (callback) callback();
    return;
  }
  // The dialog can outlive this widget, so its handlers hold a copy of the callback instead of
  // this. Until one of them runs, FansTaskId stays set on the record, which keeps the board from
  // offering another task meanwhile.
  auto end = callback;
  DialogParams params;
  params.Mode = 1;
  params.Title = "提示";
  params.Message = "粉丝任务超时未完成";
  params.ConfirmText = "确定";
  params.CloseType = DialogCloseType::BtnClose;
  params.OnClickConfirm = [end](const std::any&) {
    if (end) end();
  };
  params.OnClickClose = [end](const std::any&) {
    if (end) end();
  };
  UIExtension::OpenDialog(*ui, std::move(params));
}

void FansTask::OnTapWidget() {
  if (!fansTaskOpen_) return;
  if (fansTaskOpen_->ActiveSelf()) {
    fansTaskOpen_->SetActive(false);
  } else {
    fansTaskOpen_->SetActive(true);
    // The progress may have grown while the panel was closed, so the texts and the button are
    // filled anew at each opening.
    refreshData();
  }
}

void FansTask::refreshData() {
  BindProfile();
  if (!data || !PlayerProfile_) return;
  const int need = PlayerProfile_->GetIntValue(IdType::FansTaskNeedCount);
  if (fansTaskTitle) fansTaskTitle->SetText(data->RequestMessage);
  if (fansTaskNeed) fansTaskNeed->SetText(ConditionText(data->ConditionType, need, data->Condition));
  if (fansTaskAward && data->RewardType == static_cast<int>(IdType::PopularityNum)) {
    fansTaskAward->SetText(sl::Format("奖励：人气 {0}", {data->Reward}));
  }
  SetGoSprite(need >= data->Condition);
}

void FansTask::SetGoSprite(bool reached) {
  if (goButtonLabel) goButtonLabel->SetText(reached ? kGoLabel : kUpLabel);
  sl::Image* image = GoButton ? GoButton->GetComponent<sl::Image>() : nullptr;
  if (!image) return;
  // The name stays empty until a load succeeds, so a failed load is tried again at the next
  // refresh, while a loaded sprite is set at once.
  std::string& kept = reached ? goBtnImage : upBtnImage;
  if (!kept.empty()) {
    image->SetSprite(kept);
    return;
  }
  auto* resources = MainGame::Resolve<sl::ResourceManager>();
  if (!resources) return;
  const std::string asset = AssetUtility::GetUIAtlasSpriteAsset(reached ? kGoSprite : kUpSprite);
  const std::string failText = reached ? "Go_Btn加载失败" : "Up_Btn加载失败";
  std::weak_ptr<void> alive = Owner().LifeToken();
  sl::LoadAssetCallbacks callbacks;
  callbacks.Success = [this, alive, reached, image](const std::string& name, std::shared_ptr<const sl::Asset> asset,
                                                    double, const std::any&) {
    if (alive.expired()) return;
    std::string& keep = reached ? goBtnImage : upBtnImage;
    keep = asset ? name : std::string();
    image->SetSprite(keep);
  };
  callbacks.Failure = [failText](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
    sl::Log::Warning(failText);
  };
  resources->LoadAsset(asset, kSpritePriority, std::move(callbacks), {}, alive);
}

void FansTask::OnTapGo() {
  BindProfile();
  if (!running_ || !data || !PlayerProfile_) return;
  // Short of the goal the task goes on: the panel closes and the schedule board opens, but the
  // countdown keeps running.
  if (PlayerProfile_->GetIntValue(IdType::FansTaskNeedCount) < data->Condition) {
    if (fansTaskOpen_) fansTaskOpen_->SetActive(false);
    if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::ScheduleUIPanel);
    return;
  }
  StopCountDown();
  deltaTime = 0;
  running_ = false;
  const int reward = data->Reward;
  auto& services = MessageBoardServices::Get();
  // The payment has to come before the callback: it finds the row through FansTaskId, which the
  // board's callback sets to 0.
  if (services.AddFansTaskRewardValue) {
    sl::Runtime::Guard("FansTask reward", [&] { services.AddFansTaskRewardValue(); });
  } else {
    FansTaskRules::AddFansTaskRewardValue(*PlayerProfile_);
  }
  if (fansTaskOpen_) fansTaskOpen_->SetActive(false);
  Owner().SetActive(false);
  if (callback) callback();
  if (auto* ui = MainGame::UI()) {
    DialogParams params;
    params.Mode = 1;
    params.Title = "提示";
    params.Message = sl::Format("获取人气{0}", {reward});
    params.ConfirmText = "确定";
    UIExtension::OpenDialog(*ui, std::move(params));
  }
}

// Stores how far the countdown got, so that the next InitData continues from there; a task that
// has ended stores 0.
void FansTask::OnDestroy() {
  StopCountDown();
  // The store may be gone already at shutdown: ask for the record afresh.
  if (auto* profile = FansTaskRules::Profile()) profile->ChangeIntValue(IdType::FansTaskTime, deltaTime, true, false);
}

}  // namespace game
