/*
 * Draws the schedule board from the player, schedule and popularity data and passes taps on to
 * ScheduleModule. OnInit finds the widgets and wires the clicks, OnOpen subscribes, collects the
 * slot cells and draws each part, and OnUpdate runs the emergency countdown. Later redraws come
 * through refui, on resume or on a UI refresh event, or through the pool event. Two timed tasks,
 * the daily refresh and the emergency reveal, are kept by id so that a reopening replaces them and
 * OnClose deletes them.
 */
#include "game/schedule/ScheduleUIPanel.h"

#include <memory>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/economy/RenQiModule.h"
#include "game/schedule/ScheduleTypes.h"
#include "game/schedule/ScheduleEvents.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

namespace {

constexpr const char* kForm = "ScheduleUIPanel";

// Both ends are included: 6001, 6002 and 6003 pass, 6000 and 6004 don't.
bool WorkKind(int kind) { return kind >= 6001 && kind <= 6003; }

}  // namespace

// Returns a reference to one function shared by all boards, so boot connects the hook by assigning
// to the result. The local static is built on first use, which makes the hook usable however early
// it is assigned.
ScheduleUIPanel::MainPlotQuery& ScheduleUIPanel::MainPlotSource() {
  static MainPlotQuery query;
  return query;
}

std::function<void()>& ScheduleUIPanel::StartMainPlot() {
  static std::function<void()> start;
  return start;
}

// Covers a board destroyed without OnClose, whose event handlers would otherwise still hold its
// pointer. After a normal close the flag is already false and this does nothing.
ScheduleUIPanel::~ScheduleUIPanel() { Unsubscribe(); }

// Takes a zero-based slot and returns null when it is out of range, when the object wasn't found,
// or before OnOpen has filled the list.
sl::GameObject* ScheduleUIPanel::Cell(int i) const {
  return i >= 0 && i < static_cast<int>(ScheduleCellList.size()) ? ScheduleCellList[static_cast<size_t>(i)] : nullptr;
}

void ScheduleUIPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  SafePanel = Child(root, "SafePanel", kForm);
  backBtn = Child(root, "SafePanel/Top/backBtn", kForm);
  refBtn = Child(root, "SafePanel/WorkSchedulePanel/refBtn", kForm);
  upLvBtn = Child(root, "SafePanel/Top/upLvBtn", kForm);
  workBtn = Child(root, "SafePanel/workBtn", kForm);
  npcBtn = Child(root, "SafePanel/npcBtn", kForm);
  if (auto* go = Child(root, "SafePanel/Top/popularitySlider", kForm)) popularitySlider = go->GetComponent<sl::Slider>();
  curPopularityNum = TextAt(root, "SafePanel/Top/curPopularityNum", kForm);
  popularityLv = TextAt(root, "SafePanel/Top/popularityLv", kForm);
  refbtntips = TextAt(root, "SafePanel/WorkSchedulePanel/refbtntips", kForm);
  actionLV = TextAt(root, "SafePanel/Top/actionLV", kForm);
  singleLV = TextAt(root, "SafePanel/Top/singleLV", kForm);
  eloquenceLV = TextAt(root, "SafePanel/Top/eloquenceLV", kForm);
  networkLv = TextAt(root, "SafePanel/Top/networkLv", kForm);
  EmergencyLastTime = TextAt(root, "SafePanel/EmergencyLastTime", kForm);
  MainPlotCell = Child(root, "SafePanel/WorkSchedulePanel/MainPlotCell", kForm);
  WorkSchedulePanel = Child(root, "SafePanel/WorkSchedulePanel", kForm);
  NpcSchedulePanel = Child(root, "SafePanel/NpcSchedulePanel", kForm);
  EmergencyPanel = Child(root, "SafePanel/EmergencyPanel", kForm);
  EmergencyEff = EmergencyPanel ? EmergencyPanel->Find("EmergencyEff") : nullptr;
  // May be null; StaminaLine checks it before drawing.
  StaminaBar = root.Find("SafePanel/Top/StaminaBar");
  if (auto* go = Child(root, "SafePanel/NpcSchedulePanel/ScrollRect", kForm)) {
    scrollRect = go->GetComponent<sl::LoopScrollRect>();
    if (scrollRect && !scrollRect->CellSource()) scrollRect->SetCellSource(MakeScheduleCellSource());
  }

  if (backBtn) UIExtension::AddClick(*backBtn, [this] { Close(true); });
  if (refBtn) UIExtension::AddClick(*refBtn, [this] { refBtn_OnClick(); });
  if (upLvBtn) {
    // The level-up changes the level row and perhaps the popularity, so the lines, the slider and
    // this button's own state are redrawn at once.
    UIExtension::AddClick(*upLvBtn, [this] {
      auto* modules = MainGame::Module();
      if (auto* renqi = modules ? modules->GetModule<RenQiModule>() : nullptr) renqi->RenQiLevelUp(1);
      PopularityLines();
    });
  }
  if (workBtn) UIExtension::AddClick(*workBtn, [this] { workBtn_OnClick(); });
  if (npcBtn) UIExtension::AddClick(*npcBtn, [this] { npcBtn_OnClick(); });
  if (sl::GameObject* start = MainPlotCell ? MainPlotCell->Find("StartBtn") : nullptr) {
    UIExtension::AddClick(*start, [] {
      // The hook is read at the tap, not when the click is wired, so it may be connected after the
      // board was initialised.
      if (const auto& go = StartMainPlot()) {
        go();
      } else {
        sl::Log::Info("ScheduleUIPanel: the story player is not part of this build yet; the story cell starts nothing.");
        Toast("剧情即将开放，敬请期待");
      }
    });
  }
  for (int i = 1; i <= 4; ++i) {
    sl::GameObject* cell = Child(root, "SafePanel/WorkSchedulePanel/ScheduleCell" + std::to_string(i), kForm);
    // A tap on a slot is how the tutorial's "look at this gig" step ends;
    // the step after it (its start button) is offered then.
    if (cell && i == 1) UIExtension::AddClick(*cell, [this] { checkGuide(); });
    sl::GameObject* start = cell ? cell->Find("StartBtn") : nullptr;
    if (!start) continue;
    // Object names count from 1 and pool slots from 0, so ScheduleCell1 starts pool slot 0. The
    // lambda copies the slot number.
    const int slot = i - 1;
    UIExtension::AddClick(*start, [this, slot] {
      ScheduleProfile* profile = Schedules();
      // The pool is read at the tap, so after a refresh the same button starts the new schedule in
      // its slot. A pool shorter than the slot number is ignored.
      if (!profile || slot >= static_cast<int>(profile->schedulePool.size())) return;
      beginscheduleById(profile->schedulePool[static_cast<size_t>(slot)]);
    });
  }
  if (EmergencyPanel) {
    if (sl::GameObject* go = EmergencyPanel->Find("window/StartBtn")) UIExtension::AddClick(*go, [this] { EmergencyStartBtn_OnClick(); });
    if (sl::GameObject* go = EmergencyPanel->Find("window/AdvBtn")) UIExtension::AddClick(*go, [this] { EmergencyAdvBtn_OnClick(); });
  }
  // The board isn't subscribed yet on its first initialisation, so nothing is redrawn here; OnOpen
  // draws the resulting pool.
  if (ScheduleProfile* profile = Schedules()) profile->AutoRefSchedulePool();
  WorkSchedulePanelActive_ = true;
  if (workBtn) LoadSprite(workBtn->GetComponent<sl::Image>(), "Assets/GameResources/UIAtlas/ScheduleUI/Work_HighLight_Btn.png");
  ScheduleCellList.clear();
}

// The flag keeps a repeated call from adding the handlers twice. It is set only once the event
// component was there, so a call that came too early can be repeated.
void ScheduleUIPanel::Subscribe() {
  auto* events = MainGame::Event();
  if (!events || subscribed_) return;
  // The pool is redrawn by the daily refresh too (the module runs it when it
  // is due, also while the board is open): the free-refresh count goes with it.
  events->Subscribe(SchedulePoolRefEventArgs::EventId(), this, [this](const sl::GameEventArgs&) {
    refSchedulecell();
    refReshTimeText();
  });
  // This event serves other forms too, so the handler checks the type and redraws only when the
  // board is the one meant.
  events->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    if (static_cast<const UiRefreshDataEventArgs&>(e).uiType == UIType::ScheduleUIPanel) refui();
  });
  subscribed_ = true;
}

void ScheduleUIPanel::Unsubscribe() {
  if (!subscribed_) return;
  // Removes both handlers in one call, since both were registered with this board as owner.
  if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
  subscribed_ = false;
}

// The order counts: the pool is made playable before it is drawn, and the cell list is rebuilt
// before refSchedulecell, which reaches its cells through it.
void ScheduleUIPanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (SafePanel) MakePanelSafe(SafePanel->Transform());
  Subscribe();
  if (ScheduleModule* module = Module()) module->EnsurePoolPlayable();
  Header(true);
  ScheduleCellList.clear();
  for (int i = 1; i <= 4; ++i) {
    // A cell that isn't found is stored as null to keep the positions aligned with the pool;
    // refSchedulecell skips it.
    ScheduleCellList.push_back(Owner().Find("SafePanel/WorkSchedulePanel/ScheduleCell" + std::to_string(i)));
  }
  refMainPlotcell();
  refEmergencyPanel();
  refSchedulecell();
  if (auto* tasks = MainGame::Task()) {
    // A task left from an earlier opening is dropped first, so that two refresh tasks don't run
    // side by side.
    if (!refschedulepooltaskId.empty()) tasks->Delete(refschedulepooltaskId);
    ScheduleProfile* profile = Schedules();
    ScheduleModule* module = Module();
    const int64_t now = module ? module->Now() : 0;
    // The difference is in milliseconds and the task takes whole seconds: 90500 left becomes 90.
    const int64_t left = profile ? (profile->NextRefSchedulepoolTimes - now) / 1000 : 0;
    // The task belongs to the task component and can outlive the board, so it holds a weak
    // reference and checks that the form is still available.
    sl::WeakRef<ScheduleUIPanel> self(this);
    refschedulepooltaskId = tasks->AddTimeTask(static_cast<float>(left), [self] {
      ScheduleUIPanel* board = self.Get();
      if (board && board->Available()) board->DailyRefresh();
    }, 1);
  }
  refReshTimeText();
}

void ScheduleUIPanel::OnResume() {
  UGUIForm::OnResume();
  refui();
}

// Redraws the board without reopening it: subscriptions, the cell list and the daily task stay as
// they are. The network value is left out, as Header(false) skips it.
void ScheduleUIPanel::refui() {
  Header(false);
  refSchedulecell();
  refMainPlotcell();
  refEmergencyPanel();
  refReshTimeText();
  // Back from a gig the tutorial goes on on the board.
  checkGuide();
}

// The network value is drawn only when asked for, which OnOpen does and refui doesn't. Without a
// player the old texts stay.
void ScheduleUIPanel::Header(bool withNetwork) {
  PlayerProfile* player = Player();
  if (!player) return;
  SetText(actionLV, std::to_string(player->GetIntValue(IdType::ActingSkills)));
  SetText(singleLV, std::to_string(player->GetIntValue(IdType::SingingSkills)));
  SetText(eloquenceLV, std::to_string(player->GetIntValue(IdType::EloquenceLV)));
  if (withNetwork) SetText(networkLv, std::to_string(player->GetIntValue(IdType::NetworkValue)));
  PopularityLines();
  StaminaLine();
}

void ScheduleUIPanel::StaminaLine() {
  PlayerProfile* player = Player();
  if (StaminaBar && player) SetText(StaminaBar, "体力 " + std::to_string(player->GetIntValue(IdType::PhysicalStrength)));
}

void ScheduleUIPanel::PopularityLines() {
  auto* modules = MainGame::Module();
  RenQiModule* renqi = modules ? modules->GetModule<RenQiModule>() : nullptr;
  // A null module gives a null row, so the check below also covers the later use of renqi. If the
  // row or the player is missing, the lines, the slider and the button keep their last state.
  const RenQiDengJiPrototype* row = renqi ? renqi->GetPopularityLvPrototype() : nullptr;
  PlayerProfile* player = Player();
  if (!row || !player) return;
  const int popularity = player->GetIntValue(IdType::PopularityNum);
  SetText(curPopularityNum, "当前人气值:" + std::to_string(popularity) + "/" + std::to_string(row->renqishangxian));
  SetText(popularityLv, "艺人等级:" + row->name);
  if (popularitySlider) {
    // The slider takes a fraction: 150 of 600 gives 0.25. The cast comes before the division,
    // which would otherwise drop the fraction, and a limit of zero gives an empty bar instead of a
    // division by zero.
    popularitySlider->SetValue(row->renqishangxian > 0 ? static_cast<float>(popularity) / row->renqishangxian : 0.f);
  }
  SetClickable(upLvBtn, renqi->CheckRenQiLevelUp(*row));
}

void ScheduleUIPanel::refMainPlotcell() {
  if (!MainPlotCell) return;
  // The default has hasPlot false, so an unconnected hook and a source with no plot to offer both
  // end in the placeholder below.
  MainPlotInfo info;
  if (const auto& source = MainPlotSource()) info = source();
  if (!info.hasPlot) {
    SetText(MainPlotCell->Find("RefScheduleName"), "敬请期待");
    SetText(MainPlotCell->Find("codition"), "");
    SetText(MainPlotCell->Find("award"), "");
    return;
  }
  SetText(MainPlotCell->Find("RefScheduleName"), info.name);
  SetText(MainPlotCell->Find("codition"), info.condition.empty() ? "" : "需要：" + info.condition);
  SetText(MainPlotCell->Find("award"), info.award.empty() ? "" : "奖励" + info.award);
}

// Draws slot i from rows[i], while its start button uses schedulePool[i]. The list from the module
// must therefore keep the pool's order, with a null for a slot that has no row; a row out of place
// would show one schedule and start another.
void ScheduleUIPanel::refSchedulecell() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  if (!module || !profile) return;
  StaminaLine();
  const std::vector<const ScheduleConfigPrototype*> rows = module->GetScheduleConfigList(profile->schedulePool);
  // -1 means no schedule is in progress.
  const bool busy = profile->curScheduleId != -1;
  auto* tools = MainGame::Tools();
  for (int i = 0; i < 4; ++i) {
    sl::GameObject* cell = Cell(i);
    if (!cell) continue;
    // A list shorter than four leaves the remaining slots without a row, and they are drawn as
    // empty.
    const ScheduleConfigPrototype* row = i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : nullptr;
    sl::GameObject* start = cell->Find("StartBtn");
    sl::GameObject* lock = cell->Find("lockImg");
    sl::GameObject* progress = cell->Find("progress");
    auto* image = cell->GetComponent<sl::Image>();
    if (!row) {
      SetText(cell->Find("RefScheduleName"), "敬请期待");
      SetText(cell->Find("codition"), "");
      SetText(cell->Find("award"), "");
      LoadSprite(image, "Assets/GameResources/UIAtlas/" + ToolsComponent::GetIdtypeBgStr(IdType::Annunciate_WorkS) + ".png");
      SetClickable(start, false);
      // Nothing to lock or to count on an empty slot.
      SetActive(lock, false);
      SetActive(progress, false);
      continue;
    }
    cell->SetActive(true);
    SetText(cell->Find("RefScheduleName"), row->Name);
    const std::string condition = module->GetConditonStr(*row);
    SetText(cell->Find("codition"), condition.empty() ? "" : "需要：" + condition);
    const std::string award = ScheduleModule::AwardText(row->AwardDic);
    SetText(cell->Find("award"), award.empty() ? "" : "奖励：" + award);
    SetClickable(start, true);
    const std::string bg = ToolsComponent::GetIdtypeBgStr(static_cast<IdType>(row->Type));
    // A type without a background name keeps the sprite the cell already has.
    if (!bg.empty()) LoadSprite(image, "Assets/GameResources/UIAtlas/" + bg + ".png");
    // The first three slots are work slots. While a schedule is in progress they show the lock
    // unless they hold that very schedule: with curScheduleId 12, the slot whose PlotId is 12
    // stays open and the other two are locked.
    if (i < 3) {
      SetActive(lock, busy && row->PlotId != profile->curScheduleId);
      SetActive(progress, true);
      SetText(progress, "进度：" + std::to_string(profile->GetFinshSecCount(row->PlotId)) + "/" +
                            std::to_string(row->SectionList.size()));
    } else {
      // The fourth slot never shows the lock, and its progress object appears only for the kinds
      // WorkKind accepts.
      SetActive(lock, false);
      SetActive(progress, WorkKind(row->Type));
    }
  }
  (void)tools;
  if (npcBtn) SetActive(npcBtn->Find("lockImg"), busy);
  // Refreshing the pool or moving to the NPC page is blocked until the schedule in progress is
  // over.
  SetClickable(refBtn, !busy);
  SetClickable(npcBtn, !busy);
}

void ScheduleUIPanel::refReshTimeText() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  const int limit = module ? module->TipsValue(ScheduleModule::kTipsFreeRefreshes) : 0;
  const int used = profile ? profile->RefTimes : 0;
  // Clamped at zero: with a limit of 3, one refresh used shows 2/3 and five used show 0/3. Without
  // a module the limit is 0 and the text reads 0/0.
  const int left = limit - used > 0 ? limit - used : 0;
  SetText(refbtntips, "剩余免费刷新次数（" + std::to_string(left) + "/" + std::to_string(limit) + ")");
}

// Refreshes at once while free refreshes remain, otherwise after a rewarded video. Only the
// counter is redrawn here; the slots are redrawn by the pool event handler set up in Subscribe.
void ScheduleUIPanel::refBtn_OnClick() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  if (!module || !profile) return;
  if (profile->RefTimes < module->TipsValue(ScheduleModule::kTipsFreeRefreshes)) {
    profile->RefSchedulePool();
    refReshTimeText();
    return;
  }
  sl::WeakRef<ScheduleUIPanel> self(this);
  ScheduleModule::PlayRewardVideo([self](bool earned) {
    if (!earned) {
      Toast("请检查网络环境或重启游戏");
      return;
    }
    // The profile is fetched again when the video ends, and the earned refresh is applied even if
    // the board is gone by then. Only the redraw depends on the board.
    if (ScheduleProfile* p = Schedules()) p->RefSchedulePool();
    if (ScheduleUIPanel* board = self.Get()) board->refReshTimeText();
  });
}

void ScheduleUIPanel::workBtn_OnClick() {
  // The flag tells which page is showing, so a tap on the current page's button does nothing.
  // OnOpen doesn't reset it.
  if (WorkSchedulePanelActive_) return;
  WorkSchedulePanelActive_ = true;
  SetActive(WorkSchedulePanel, true);
  SetActive(NpcSchedulePanel, false);
  if (workBtn) LoadSprite(workBtn->GetComponent<sl::Image>(), "Assets/GameResources/UIAtlas/ScheduleUI/Work_HighLight_Btn.png");
  if (npcBtn) LoadSprite(npcBtn->GetComponent<sl::Image>(), "Assets/GameResources/UIAtlas/ScheduleUI/Npc_Normal_Btn.png");
}

void ScheduleUIPanel::npcBtn_OnClick() {
  if (!WorkSchedulePanelActive_) return;
  WorkSchedulePanelActive_ = false;
  SetActive(WorkSchedulePanel, false);
  SetActive(NpcSchedulePanel, true);
  if (workBtn) LoadSprite(workBtn->GetComponent<sl::Image>(), "Assets/GameResources/UIAtlas/ScheduleUI/Work_Normal_Btn.png");
  if (npcBtn) LoadSprite(npcBtn->GetComponent<sl::Image>(), "Assets/GameResources/UIAtlas/ScheduleUI/Npc_HighLight_Btn.png");
  ScheduleModule* module = Module();
  if (scrollRect && module) {
    // The list is counted and refilled from the top on each switch to this page, so changes made
    // while the work page was showing appear. The count has to be set before the refill.
    scrollRect->SetTotalCount(static_cast<int>(module->GetNpcScheduleList().size()));
    scrollRect->RefillCells(0);
  }
}

void ScheduleUIPanel::beginscheduleById(int id) {
  // An empty slot holds this marker instead of a schedule id, so it must not reach StartSchdule.
  if (id == ScheduleProfile::kEmptyPoolSlot) return;
  if (ScheduleModule* module = Module()) module->StartSchdule(id, -1, true);
}

void ScheduleUIPanel::refEmergencyPanel() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  if (!EmergencyPanel || !module || !profile) return;
  // -1 stands for no pending emergency, here as in CountDown and both emergency buttons.
  if (profile->EmergencyId == -1) {
    EmergencyPanel->SetActive(false);
    SetText(EmergencyLastTime, "");
    return;
  }
  const ScheduleConfigPrototype* row = module->GetScheduleConfigByScheduleId(profile->EmergencyId);
  EmergencyPanel->SetActive(true);
  SetActive(EmergencyEff, true);
  sl::GameObject* window = EmergencyPanel->Find("window");
  // The effect plays first with the window hidden, and the task below swaps them after three
  // seconds. Each redraw starts this again, so a resume or a UI refresh hides an open window for
  // another three seconds.
  SetActive(window, false);
  if (row) {
    SetText(EmergencyPanel->Find("window/Titile"), row->Name);
    SetText(EmergencyPanel->Find("window/Brief"), row->Brief);
    SetText(EmergencyPanel->Find("window/Punish"), "惩罚：" + module->GetConditonStr(*row));
  }
  if (auto* time = MainGame::Time()) SetText(EmergencyLastTime, time->GetRemainTime(profile->EmergencyEndTime));
  if (auto* tasks = MainGame::Task()) {
    // Deleting the earlier task keeps it from ending the new three-second wait too soon.
    if (!emergencytaskId.empty()) tasks->Delete(emergencytaskId);
    sl::WeakRef<ScheduleUIPanel> self(this);
    emergencytaskId = tasks->AddTimeTask(3.f, [self] {
      ScheduleUIPanel* board = self.Get();
      // The board may have closed during the wait, so its state is checked again before its
      // objects are touched.
      if (!board || !board->Available() || !board->EmergencyPanel) return;
      SetActive(board->EmergencyPanel->Find("window"), true);
      SetActive(board->EmergencyEff, false);
    }, 1);
  }
}

void ScheduleUIPanel::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  CountDown();
}

// Checks the two play forms and the two end forms; CountDown uses it to hold back an expiry.
bool ScheduleUIPanel::RunOpen() {
  sl::UIManager* ui = MainGame::UI();
  if (!ui) return false;
  for (UIType open : {UIType::SchedulePlayUIPanel, UIType::NPCSchedulePlayUIPanel, UIType::ScheduleEndUI,
                      UIType::ScheduleDefaultEndUI}) {
    if (UIExtension::HasUIForm(*ui, open)) return true;
  }
  return false;
}

void ScheduleUIPanel::DailyRefresh() {
  ScheduleProfile* profile = Schedules();
  if (profile) profile->AutoRefSchedulePool();
  refReshTimeText();
}

// Runs on each update. Before the deadline it only rewrites the remaining time; a time equal to
// EmergencyEndTime already counts as expired.
void ScheduleUIPanel::CountDown() {
  ScheduleProfile* profile = Schedules();
  ScheduleModule* module = Module();
  if (!profile || !module || profile->EmergencyId == -1) return;
  if (module->Now() < profile->EmergencyEndTime) {
    if (auto* time = MainGame::Time()) SetText(EmergencyLastTime, time->GetRemainTime(profile->EmergencyEndTime));
    return;
  }
  // The board stays active under the play form, which does not pause it:
  // while the emergency is being answered (its run or its end form is
  // open) the deadline does not fail it; the end form settles it.
  if (RunOpen()) return;
  // Reached only when the deadline has passed and no play or end form is open. The display is
  // cleared first, then the module settles the failure.
  SetActive(EmergencyPanel, false);
  SetText(EmergencyLastTime, "");
  module->EmergencyFail();
}

void ScheduleUIPanel::EmergencyStartBtn_OnClick() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  if (!module || !profile || profile->EmergencyId == -1) return;
  // The start time is set before the run begins, and saving comes last so that it also covers what
  // StartSchdule changed in the profile.
  profile->EmergencyStartTime = module->Now();
  module->StartSchdule(profile->EmergencyId, -1, false);
  SaveSchedules();
}

void ScheduleUIPanel::EmergencyAdvBtn_OnClick() {
  sl::WeakRef<ScheduleUIPanel> self(this);
  ScheduleModule::PlayRewardVideo([self](bool earned) {
    if (!earned) {
      Toast("请检查网络环境或重启游戏");
      return;
    }
    // Watching the video to the end cancels the emergency without a run. An id of -1 makes
    // CountDown return early, so the failure isn't applied later. The profile is changed and saved
    // even when the board no longer exists.
    if (ScheduleProfile* p = Schedules()) {
      p->EmergencyEndTime = -1;
      p->EmergencyId = -1;
      SaveSchedules();
    }
    if (ScheduleUIPanel* board = self.Get()) {
      SetActive(board->EmergencyPanel, false);
      SetText(board->EmergencyLastTime, "");
    }
  });
}

void ScheduleUIPanel::OnClose(bool isShutdown, const std::any& userData) {
  // Handlers and tasks go before the base class closes the form, so neither acts on a closed
  // board.
  Unsubscribe();
  if (auto* tasks = MainGame::Task()) {
    if (!refschedulepooltaskId.empty()) tasks->Delete(refschedulepooltaskId);
    if (!emergencytaskId.empty()) tasks->Delete(emergencytaskId);
  }
  // Cleared even without a task component, so the next opening doesn't try to delete tasks by old
  // ids.
  refschedulepooltaskId.clear();
  emergencytaskId.clear();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
