/*
 * Shows the current guide task with its award and progress, and lets the player claim it or go
 * where it can be done. OnInit finds the widgets; OnOpen subscribes to the task events and draws
 * the panel, and each such event draws it again until OnClose. The panel keeps no task state of
 * its own: both refTaskUI and the button handler read the record anew. The state of the task
 * decides whether the button claims, leads to another screen or just closes.
 */
#include "game/tasks/TaskPanelUI.h"

#include <memory>
#include <vector>

#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/reddot/RedDotEvents.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/story/AVGUIModule.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskProfile.h"
#include "game/tools/OrderedDictionary.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Null when the root, the child or its Text is missing. The panel checks each widget before use,
// so a layout may leave some out.
sl::Text* TextAt(sl::GameObject* root, const char* path) {
  sl::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

void SetActive(sl::Text* text, bool active) {
  if (text) text->Owner().SetActive(active);
}

void OpenForm(UIType type) {
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, type);
}

// Reaches the main screen through an event, so the panel needs no pointer to it. Without an event
// pool the request is dropped.
void PostMainUI(std::vector<std::any> args) {
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::move(args)));
}

}  // namespace

TaskPanelUI::~TaskPanelUI() { Unsubscribe(); }

TaskProfile* TaskPanelUI::Record() const { return CurrentTaskProfile(); }

void TaskPanelUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  // A mask that the layout already has is kept. The one made here gets an empty click handler, so
  // closing is left to the buttons.
  if (!root.Find("mask")) MakeMask(root, {}, 125);
  TaskDec = TextAt(&root, "TaskDec");
  AwardDec = TextAt(&root, "AwardDec");
  sliderNum = TextAt(&root, "sliderNum");
  TaskBtn = root.Find("TaskBtn");
  TaskBtnLabel = TextAt(TaskBtn, "Text");
  ClsoeBtn = root.Find("ClsoeBtn");
  if (sl::GameObject* s = root.Find("slider")) slider = s->GetComponent<sl::Slider>();
  TestEffect = root.Find("TestEffect");
  if (TaskBtn) UIExtension::AddClick(*TaskBtn, [this] { TaskBtn_OnClick(); });
  if (ClsoeBtn) UIExtension::AddClick(*ClsoeBtn, [this] { CloseNow(); });
  if (!Record()) sl::Log::Warning("TaskPanelUI: there is no task record.");
}

void TaskPanelUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  Subscribe();
  // Drawn at once, because events fired while the panel was closed did not reach it.
  refTaskUI();
}

void TaskPanelUI::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  UGUIForm::OnClose(isShutdown, userData);
}

void TaskPanelUI::Subscribe() {
  if (subscribed_) return;
  sl::EventPool* pool = MainGame::Event();
  if (!pool) return;
  auto refresh = [this](const sl::GameEventArgs&) {
    // An event may arrive while the form is not available; it is then ignored, and the next OnOpen
    // draws the current state.
    if (Available()) refTaskUI();
  };
  // Both events lead to the same full redraw. The subscriptions are keyed by event id and this
  // object, so Unsubscribe has to name the same two ids.
  pool->Subscribe(GameTaskFinishEventArgs::EventId(), this, refresh);
  pool->Subscribe(GameTaskRefEventArgs::EventId(), this, refresh);
  subscribed_ = true;
}

void TaskPanelUI::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Unsubscribe(GameTaskFinishEventArgs::EventId(), this);
    pool->Unsubscribe(GameTaskRefEventArgs::EventId(), this);
  }
}

// Hides the award, the counter and the slider. refTaskUI switches them on again when a task
// follows, so a widget hidden here must also be shown there.
void TaskPanelUI::ShowNoTask() {
  if (TaskDec) TaskDec->SetText(kNoTaskText);
  if (TaskBtnLabel) TaskBtnLabel->SetText(kCloseLabel);
  SetActive(AwardDec, false);
  SetActive(sliderNum, false);
  if (slider) slider->Owner().SetActive(false);
}

void TaskPanelUI::refTaskUI() {
  TaskProfile* record = Record();
  const TaskPrototype* row = record ? record->CurrentRow() : nullptr;
  if (!row) {
    // No record, no task yet, or a task the tables no longer have: nothing
    // can be done here, so the panel says so and its button closes it.
    ShowNoTask();
    return;
  }
  const BaseGameTask& task = record->CurTask;
  if (TaskDec) TaskDec->SetText(row->TaskDescribe);
  if (AwardDec) {
    std::string text;
    auto* tasks = MainGame::GameTask();
    auto* tools = MainGame::Tools();
    const AwardConfigPrototype* award = tasks ? tasks->GetAwardPrototype(row->RewardID) : nullptr;
    if (award && tools) {
      OrderedDictionary<IdType, int> list;
      for (const auto& [key, amount] : award->AwardList) list.Set(key, amount);
      text = tools->GetIdtypeStr(list);
    }
    AwardDec->SetText(text);
  }
  // 3 steps out of 5 fill the bar to 0.6. A target of 0 counts as complete, which also avoids a
  // division by zero.
  const float progress =
      task.maxFinshTime > 0 ? static_cast<float>(task.finshTime) / static_cast<float>(task.maxFinshTime) : 1.0f;
  if (slider) {
    slider->Owner().SetActive(true);
    // Set without notifying, so a redraw does not look like the player moving the slider.
    slider->SetValueWithoutNotify(progress);
  }
  if (sliderNum) sliderNum->SetText(std::to_string(task.finshTime) + "/" + std::to_string(task.maxFinshTime));
  SetActive(sliderNum, true);
  SetActive(AwardDec, true);
  switch (task.taskState) {
    case TaskState::None:
      if (TaskBtnLabel) TaskBtnLabel->SetText(kGoLabel);
      break;
    case TaskState::Finish:
      if (TaskBtnLabel) TaskBtnLabel->SetText(kClaimLabel);
      break;
    case TaskState::GetAward:
      // An award already taken leaves nothing to do. This must come after the texts and widgets
      // above, because it replaces or hides what they have just set.
      ShowNoTask();
      break;
  }
}

void TaskPanelUI::TaskBtn_OnClick() {
  if (!Available()) return;
  TaskProfile* record = Record();
  const TaskPrototype* row = record ? record->CurrentRow() : nullptr;
  // The same condition under which refTaskUI shows the no-task panel, so the button does what its
  // close label says.
  if (!record || !row) {
    CloseNow();
    return;
  }
  switch (record->CurTask.taskState) {
    // Claiming returns without closing, so that the effect can be seen on the open panel. An
    // unfinished task goes on to the second switch, which opens the place where it is done.
    case TaskState::Finish:
      if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotCloseEventArgs>(TaskProfile::kRedDotId));
      record->GetTaskAward();
      playEffect();
      return;
    case TaskState::GetAward:
      CloseNow();
      return;
    case TaskState::None:
      break;
  }
  switch (static_cast<GameTaskType>(row->Stype)) {
    case GameTaskType::MainPlot: {
      auto* modules = MainGame::Module();
      if (auto* story = modules ? modules->GetModule<AVGUIModule>() : nullptr) {
        story->GoToAppointAVG(-1, -1, false);
      } else {
        sl::Log::Warning("TaskPanelUI: the story module is not registered.");
      }
      break;
    }
    case GameTaskType::SchedulePlot:
      OpenForm(UIType::ScheduleUIPanel);
      break;
    case GameTaskType::PopularityLv:
      OpenForm(UIType::PlayerInfoUI);
      break;
    case GameTaskType::HairLv:
    case GameTaskType::ClothesLv:
    case GameTaskType::EarringsLv:
    case GameTaskType::NecklaceLv:
    case GameTaskType::SceneLv:
    case GameTaskType::LightingLv:
      PostMainUI({6});
      break;
    case GameTaskType::GetLiveRoomGift:
      // The argument types matter as much as their order, since std::any gives a value back only
      // as the exact type stored. Writing 100 for 100.0f would store an int, and reading it as a
      // float would fail. The third value is 100 for the SpuerLiveGift condition and 250 for any
      // other.
      PostMainUI({5, static_cast<IdType>(row->Conditions),
                  row->Conditions == static_cast<int>(IdType::SpuerLiveGift) ? 100.0f : 250.0f, 100.0f});
      break;
    case GameTaskType::FinishQuotations:
      OpenForm(UIType::MQHMainUI);
      break;
    // Task kinds without a screen of their own only close the panel.
    default:
      break;
  }
  CloseNow();
}

void TaskPanelUI::playEffect() {
  if (!TestEffect) return;
  // Hidden and shown again so that the effect starts over.
  TestEffect->SetActive(false);
  TestEffect->SetActive(true);
  auto* tasks = MainGame::Task();
  if (!tasks) return;
  // The timer of an earlier claim is removed first; otherwise it would hide the restarted effect
  // too soon.
  if (!effectTaskId_.empty()) tasks->Delete(effectTaskId_);
  std::weak_ptr<void> alive = TestEffect->LifeToken();
  sl::GameObject* effect = TestEffect;
  effectTaskId_ = tasks->AddTimeTask(
      kEffectSeconds,
      [this, alive, effect] {
        // The token expires with the effect object, so after that the callback touches neither of
        // its raw pointers.
        if (alive.expired()) return;
        effect->SetActive(false);
        // The timer has run, so its id is forgotten and the next claim does not try to delete it.
        effectTaskId_.clear();
      },
      1);
}

void TaskPanelUI::CloseNow() {
  // Closing is asked for only while the form is available, so a second call after the close does
  // nothing.
  if (Available()) UIExtension::CloseUIForm(*this);
}

}  // namespace game
