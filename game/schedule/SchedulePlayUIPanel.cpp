/*
 * Plays one schedule run on screen: it shows the current point's lines, offers or takes the ways
 * onward, and hands over to an end form when the section ends. ScheduleModule holds the position
 * in the run. Clicks here call its Next, and the next-point event brings control back to
 * showpoint, which reads that position again and redraws. Points without speakers, and points
 * marked as automatic, are passed through by testing their ways against player attributes or plot
 * items. The form listens to events from OnOpen until OnClose, so the module's current schedule,
 * section and point must be set before it opens.
 */
#include "game/schedule/SchedulePlayUIPanel.h"

#include <memory>

#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/schedule/ScheduleEvents.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskProfile.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/expr/Expression.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

namespace {

constexpr const char* kForm = "SchedulePlayUIPanel";

// Null when the module component or the scene module is absent, so callers test it before touching
// the cameras or the background.
MainGameSceneModule* Stage() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<MainGameSceneModule>() : nullptr;
}

// Gives the path below the atlas folder without its extension; OnOpen adds both. Kinds without a
// card of their own, courses among them, share the C card.
std::string StartCardSprite(IdType kind) {
  switch (kind) {
    case IdType::Annunciate_WorkS: return "ScheduleUI/Start_S_BG";
    case IdType::Annunciate_WorkA: return "ScheduleUI/Start_A_BG";
    case IdType::Annunciate_Random: return "ScheduleUI/Start_Emergency_Bg";
    default: return "ScheduleUI/Start_C_Bg";
  }
}

}  // namespace

// The event handlers capture this form's raw pointer, so they must be gone before it is destroyed,
// even when OnClose did not run.
SchedulePlayUIPanel::~SchedulePlayUIPanel() { Unsubscribe(); }

// The id in a point's test has two meanings: a defined IdType reads that attribute from the
// player, and any other number is taken as a plot item and counted in the bag. An item whose id
// equals a defined IdType would therefore be read as an attribute. A missing player or an
// unconnected bag gives 0, so the formula still runs.
int SchedulePlayUIPanel::CheckValue(int id) {
  if (IsDefinedIdType(id)) {
    PlayerProfile* player = Player();
    return player ? player->GetIntValue(static_cast<IdType>(id)) : 0;
  }
  const ScheduleModule::ItemBag& bag = ScheduleModule::PlotItemBag();
  return bag.GetPropNum ? bag.GetPropNum(id) : 0;
}

// The value is the formula's single argument. A formula that fails, or that gives something other
// than true or false, closes the way instead of stopping the run, and the log names the formula.
bool SchedulePlayUIPanel::Check(const std::string& formula, int value) {
  const sl::expr::Result result = sl::expr::Evaluate(formula, {value});
  const std::optional<bool> passed = result.AsBoolean();
  if (!passed) {
    sl::Log::Error(std::string(kForm) + ": the check \"" + formula + "\" does not give true or false (" +
                   result.message + "); it counts as false.");
    return false;
  }
  return *passed;
}

// Items and formulas are paired by position: with three items and two formulas, the first two are
// handled and the third is logged and left alone. A bad entry skips only itself. The caller must
// run this once per point, since every call applies the formulas again.
void SchedulePlayUIPanel::changePropNum(const SchedulePointConfigPrototype& point) {
  const ScheduleModule::ItemBag& bag = ScheduleModule::PlotItemBag();
  for (size_t i = 0; i < point.AddItemList.size(); ++i) {
    const int item = point.AddItemList[i];
    if (i >= point.ItemFormulaList.size()) {
      sl::Log::Error(std::string(kForm) + ": point " + std::to_string(point.PointId) + " has no formula for item " +
                     std::to_string(item) + "; it is not changed.");
      continue;
    }
    // The count is read anew for each entry and passed to the formula as its argument. Without a
    // connected bag the formula still runs with 0, and the change is then dropped with a warning.
    const int n = bag.GetPropNum ? bag.GetPropNum(item) : 0;
    const sl::expr::Result result = sl::expr::Evaluate(point.ItemFormulaList[i], {n});
    const std::optional<int> count = result.AsInt();
    if (!count) {
      sl::Log::Error(std::string(kForm) + ": the item formula \"" + point.ItemFormulaList[i] +
                     "\" does not give a whole number (" + result.message + "); item " + std::to_string(item) +
                     " is not changed.");
      continue;
    }
    if (bag.ChangeProp) {
      bag.ChangeProp(item, *count);
    } else {
      sl::Log::Warning(std::string(kForm) + ": the plot item bag is not connected; item " + std::to_string(item) +
                       " is not changed.");
    }
  }
}

void SchedulePlayUIPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  SafePanel = Child(root, "SafePanel", kForm);
  ClickUI = Child(root, "SafePanel/SchedulePanel/ClickUI", kForm);
  ScheduleStartWgt = Child(root, "SafePanel/ScheduleStartWgt", kForm);
  if (auto* go = Child(root, "SafePanel/ScheduleStartWgt/StartBg", kForm)) StartBg = go->GetComponent<sl::Image>();
  ScheduleName = TextAt(root, "SafePanel/ScheduleStartWgt/ScheduleName", kForm);
  ScheduleTarget = TextAt(root, "SafePanel/ScheduleStartWgt/ScheduleTarget", kForm);
  ScheduleAward = TextAt(root, "SafePanel/ScheduleStartWgt/ScheduleAward", kForm);
  SchedulePanel = Child(root, "SafePanel/SchedulePanel", kForm);
  ScheduleName1 = TextAt(root, "SafePanel/SchedulePanel/ScheduleName1", kForm);
  ScheduleSec = TextAt(root, "SafePanel/SchedulePanel/ScheduleSec", kForm);
  ReviewBtn = Child(root, "SafePanel/SchedulePanel/ReviewBtn", kForm);
  ReturnBtn = Child(root, "SafePanel/SchedulePanel/ReturnBtn", kForm);
  choicWgt = Child(root, "SafePanel/SchedulePanel/choicWgt", kForm);
  TalkAbout = TextAt(root, "SafePanel/SchedulePanel/TalkBox/TalkAbout", kForm);
  CourseTips = Child(root, "SafePanel/SchedulePanel/CourseTips", kForm);
  CourseAccuracy = TextAt(root, "SafePanel/SchedulePanel/CourseAccuracy", kForm);
  if (auto* go = Child(root, "SafePanel/SchedulePanel/IconEmoji", kForm)) IconEmoji = go->GetComponent<sl::Image>();
  NextBtn = Child(root, "SafePanel/SchedulePanel/NextBtn", kForm);
  if (ReviewBtn) UIExtension::AddClick(*ReviewBtn, [this] { reviewBtn_Onclick(); });
  if (ReturnBtn) UIExtension::AddClick(*ReturnBtn, [this] { returnBtn_Onclick(); });
  // Button names count from 1 while ways count from 0: ChoicBtn1 passes k = 0 and so picks the
  // first entry of nextPointList.
  for (int k = 0; k < 4; ++k) {
    sl::GameObject* button = choicWgt ? choicWgt->Find("ChoicBtn" + std::to_string(k + 1)) : nullptr;
    if (button) UIExtension::AddClick(*button, [this, k] { choiceBtnClickFunc(k); });
  }
  if (ClickUI) UIExtension::AddClick(*ClickUI, [this] { ClickUI_OnClick(); });
  if (NextBtn) UIExtension::AddClick(*NextBtn, [this] { ClickUI_OnClick(); });
}

// The flag keeps a second call from registering the handlers twice, which would make every event
// act twice. Without an event component it stays false, so a later OnOpen can try again.
void SchedulePlayUIPanel::Subscribe() {
  auto* events = MainGame::Event();
  if (!events || subscribed_) return;
  // The event's contents are not used; showpoint takes the position from the module.
  events->Subscribe(ScheduleNextPointEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { showpoint(); });
  events->Subscribe(ScheduleEndPointEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    scheduleend(static_cast<const ScheduleEndPointEventArgs&>(e));
  });
  subscribed_ = true;
}

void SchedulePlayUIPanel::Unsubscribe() {
  if (!subscribed_) return;
  // Removes both handlers at once by their owner. The flag is cleared even when the event
  // component is already gone.
  if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
  subscribed_ = false;
}

void SchedulePlayUIPanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (SafePanel) MakePanelSafe(SafePanel->Transform());
  PlayerProfile* player = Player();
  SetActive(ReturnBtn, !(player && player->GetIntValue(IdType::CurrentGuideId) == 4));
  // The pointer form of any_cast gives null for another payload type instead of throwing, in which
  // case scheduleType keeps its earlier value.
  if (const IdType* kind = std::any_cast<IdType>(&userData)) scheduleType = *kind;
  // Must come before the showpoint call at the end: that first point may be passed at once through
  // Next, and the form has to be listening for what follows.
  Subscribe();
  choicBtnList.clear();
  if (choicWgt) {
    // A button that is not found is kept as null, so that position k in the list still belongs to
    // way k. Dropping it would shift the later buttons onto the wrong options.
    for (int k = 0; k < 4; ++k) choicBtnList.push_back(choicWgt->Find("ChoicBtn" + std::to_string(k + 1)));
  }
  autoFallback_ = false;
  ScheduleModule* module = Module();
  if (!module) return;
  if (const ScheduleConfigPrototype* row = module->GetScheduleConfigByScheduleId(module->curScheduleID)) {
    SetText(ScheduleName, row->Name);
    SetText(ScheduleName1, row->Name);
    SetText(ScheduleTarget, row->Brief);
    SetText(ScheduleAward, ScheduleModule::AwardText(row->AwardDic));
  }
  SetActive(ScheduleStartWgt, true);
  SetActive(SchedulePanel, false);
  if (MainGameSceneModule* stage = Stage()) {
    stage->ShowMainGameMainCamera();
    stage->ShowMainGameBG();
  }
  const ScheduleChapConfigPrototype* chap = module->GetScheduleChapConfigByScheduleChapId(module->curScheduleChapId);
  SetActive(CourseTips, false);
  // Both counters are reset before showpoint, because a first point with a single line can already
  // offer options and count as floor 1.
  curfloor = 0;
  maxfloor = 0;
  // Only courses show progress. Their total comes from the section's PointFloor; for other kinds
  // maxfloor stays 0, which also keeps showpoint from writing the text.
  if (scheduleType == IdType::Annunciate_Course) {
    maxfloor = chap ? chap->PointFloor : 0;
    SetText(CourseAccuracy, "0/" + std::to_string(maxfloor));
  } else {
    SetText(CourseAccuracy, "");
  }
  SetText(ScheduleSec, chap ? chap->Name : std::string());
  LoadSprite(StartBg, "Assets/GameResources/UIAtlas/" + StartCardSprite(scheduleType) + ".png");
  SetActive(SchedulePanel, true);
  showpoint();
}

bool SchedulePlayUIPanel::OptionsShown() const { return choicWgt && choicWgt->ActiveSelf() && !NextBtn->ActiveSelf(); }

void SchedulePlayUIPanel::HideOptions() {
  for (sl::GameObject* button : choicBtnList) SetActive(button, false);
}

// Picks a way without asking the player. Tested ways go first, in list order, and the first that
// passes wins; only when none passes is the first untested way taken. With ways 11, 12 and 13 and
// a test on 12 alone, a pass calls Next(1) and a failure calls Next(0). Next is given the position
// in nextPointList, not the point id. False means the run has not moved and the caller must offer
// something else.
bool SchedulePlayUIPanel::TakeOpenWay(const SchedulePointConfigPrototype& point, size_t limit, bool playerAttributes) {
  ScheduleModule* module = Module();
  if (!module) return false;
  // Ways at or beyond the limit are ignored in both passes.
  const size_t count = std::min(limit, point.nextPointList.size());
  for (size_t i = 0; i < count; ++i) {
    const int key = point.nextPointList[i];
    auto test = point.CheckItemIdDic.find(key);
    if (test == point.CheckItemIdDic.end()) continue;
    auto formula = point.CheckItemIdFormulaDic.find(key);
    if (formula == point.CheckItemIdFormulaDic.end()) {
      sl::Log::Error(std::string(kForm) + ": point " + std::to_string(point.PointId) + " tests the way to " +
                     std::to_string(key) + " without a formula; that way stays closed.");
      // The way has a test entry, so the second pass will not take it as an untested one either.
      continue;
    }
    const int value = playerAttributes ? CheckValue(test->second) : CheckValue(test->second);
    if (Check(formula->second, value)) {
      module->Next(static_cast<int>(i), false);
      return true;
    }
  }
  // No tested way is open: an untested way is always open.
  for (size_t i = 0; i < count; ++i) {
    if (!point.CheckItemIdDic.count(point.nextPointList[i])) {
      module->Next(static_cast<int>(i), false);
      return true;
    }
  }
  return false;
}

// Runs once for each line shown, not once per point, so work meant for entering a point is tied to
// talk index 0. After a call that moves the run on, it must return at once: the point and index
// read here then describe the place just left.
void SchedulePlayUIPanel::showpoint() {
  ScheduleModule* module = Module();
  // An event that arrives after the section has ended must not redraw the point or apply its items
  // again.
  if (!module || module->SectionEnded()) return;
  const SchedulePointConfigPrototype* point = module->GetCurSchedulePointConfig();
  pointConfig = point;
  autoFallback_ = false;
  if (!point) return;
  // The tutorial's gig offers no way out once its choice step is taken.
  if (PlayerProfile* player = Player()) SetActive(ReturnBtn, player->GetIntValue(IdType::CurrentGuideId) != 4);
  const int index = module->CurTalkIndex;
  // A point with no speakers and one way on shows nothing: its items are changed and the run moves
  // straight to the following point.
  if (point->NpcNames.empty() && point->nextPointList.size() == 1) {
    if (index == 0 && !point->AddItemList.empty()) changePropNum(*point);
    module->Next(-1, false);
    return;
  }
  if (point->NpcNames.empty() && point->nextPointList.size() > 1) {
    // A silent branch weighs all its ways, with no limit of four, since no buttons are involved.
    if (TakeOpenWay(*point, point->nextPointList.size(), false)) return;
    sl::Log::Error(std::string(kForm) + ": no way out of branch point " + std::to_string(point->PointId) +
                   " is open; the continue button takes the first.");
    // Keeps the run from sticking here: the flag brings up the continue button below and makes
    // ClickUI_OnClick let the click through even if the point has options.
    autoFallback_ = true;
  }
  if (!point->Talks.empty() && index >= 0 && index < static_cast<int>(point->Talks.size())) {
    // A line without a matching speaker entry is recorded under speaker 0.
    const int speaker = index < static_cast<int>(point->NpcNames.size()) ? point->NpcNames[static_cast<size_t>(index)] : 0;
    const std::string& line = point->Talks[static_cast<size_t>(index)];
    // The talk record receives the line with its {0} marks still in place; the player's name is
    // put only into the copy shown on screen.
    module->AddScheduleTalkData(speaker, line, speaker == 8);
    std::string shown = line;
    if (shown.find("{0}") != std::string::npos) {
      PlayerProfile* player = Player();
      const std::string name = player ? player->GetStringValue(IdType::Name) : std::string();
      // The search resumes behind the inserted name, so a name that itself contains {0} cannot
      // loop forever. In "Hi {0}, {0}" with the name "Li", the first mark at 3 is replaced, the
      // search goes on from 5 and finds the second at 7.
      for (size_t at = shown.find("{0}"); at != std::string::npos; at = shown.find("{0}", at + name.size())) {
        shown.replace(at, 3, name);
      }
    }
    SetText(TalkAbout, shown);
  }
  // Icon and items belong to entering the point. Without this test a point with three lines would
  // change its items three times.
  if (index == 0) {
    if (point->CuteIcon != curIconEmojiId) {
      auto* tools = MainGame::Tools();
      if (const CuteExpressionIconPrototype* emoji = tools ? tools->GetEmojiConfigByID(point->CuteIcon) : nullptr) {
        // Remembered only once the icon's row is found. An unknown id leaves the old picture up
        // and is looked up again at the next point that uses it.
        curIconEmojiId = point->CuteIcon;
        LoadSprite(IconEmoji, "Assets/GameResources/UIAtlas/" + emoji->IconPath + ".png");
      }
    }
    if (!point->AddItemList.empty()) changePropNum(*point);
  }
  // Options wait for the last line. With three lines, index 1 gives 2 < 3 and shows the continue
  // button, while index 2 gives 3 < 3, which is false, and goes on to the options. A point with
  // options but no lines goes on at once.
  if (autoFallback_ || point->OptionDic.empty() || index + 1 < static_cast<int>(point->Talks.size())) {
    HideOptions();
    SetActive(NextBtn, true);
    return;
  }
  SetActive(NextBtn, false);
  // An automatic point speaks its lines like any other, but at the last one the form chooses the
  // way itself. Only the first four ways are considered, as many as there are choice buttons.
  if (point->jumpNextPoint == "1") {
    if (TakeOpenWay(*point, 4, true)) return;
    sl::Log::Error(std::string(kForm) + ": no way out of automatic point " + std::to_string(point->PointId) +
                   " is open; the continue button takes the first.");
    autoFallback_ = true;
    HideOptions();
    SetActive(NextBtn, true);
    return;
  }
  SetActive(choicWgt, true);
  // Counts the times options were put before the player, so silent branches and automatic points
  // do not add to a course's progress.
  ++curfloor;
  if (maxfloor > 0) SetText(CourseAccuracy, std::to_string(curfloor) + "/" + std::to_string(maxfloor));
  for (size_t k = 0; k < choicBtnList.size(); ++k) {
    sl::GameObject* button = choicBtnList[k];
    if (!button) continue;
    // Needs both an option and a way at this position. A point with three of each hides the fourth
    // button, which may still be showing from an earlier point.
    if (k >= point->OptionDic.size() || k >= point->nextPointList.size()) {
      button->SetActive(false);
      continue;
    }
    const int key = point->nextPointList[k];
    auto option = point->OptionDic.find(key);
    if (option == point->OptionDic.end()) {
      sl::Log::Error(std::string(kForm) + ": point " + std::to_string(point->PointId) + " has no option text for " +
                     std::to_string(key) + "; that option is not offered.");
      button->SetActive(false);
      continue;
    }
    bool enabled = true;
    auto test = point->CheckItemIdDic.find(key);
    if (test != point->CheckItemIdDic.end()) {
      auto formula = point->CheckItemIdFormulaDic.find(key);
      // A failed test leaves the option visible but not clickable. A test without a formula counts
      // as failed, while a way without any test stays enabled.
      enabled = formula != point->CheckItemIdFormulaDic.end() && Check(formula->second, CheckValue(test->second));
    }
    SetClickable(button, enabled);
    button->SetActive(true);
    SetText(button, option->second);
  }
  // The options are the tutorial's target once they are on screen.
  checkGuide();
}

// Serves both the click area and the continue button. At the last line of a point with options the
// click is ignored, so that tapping on through the talk cannot skip the choice, unless
// autoFallback_ says that no way was open.
void SchedulePlayUIPanel::ClickUI_OnClick() {
  ScheduleModule* module = Module();
  if (!module || module->SectionEnded()) return;
  const SchedulePointConfigPrototype* point = module->GetCurSchedulePointConfig();
  if (!point) return;
  if (!autoFallback_ && !point->OptionDic.empty() && module->CurTalkIndex + 1 >= static_cast<int>(point->Talks.size())) {
    return;
  }
  module->Next(-1, false);
}

void SchedulePlayUIPanel::choiceBtnClickFunc(int k) {
  ScheduleModule* module = Module();
  if (!module || module->SectionEnded()) return;
  const SchedulePointConfigPrototype* point = module->GetCurSchedulePointConfig();
  // The buttons stay wired for the form's whole life, so k is checked against the ways of the
  // point the module is at now.
  if (!point || k < 0 || k >= static_cast<int>(point->nextPointList.size())) return;
  // Options are only chosen while they are offered at the point's last line.
  if (point->OptionDic.empty() || module->CurTalkIndex + 1 < static_cast<int>(point->Talks.size())) return;
  auto option = point->OptionDic.find(point->nextPointList[static_cast<size_t>(k)]);
  if (option == point->OptionDic.end()) return;
  // The chosen text joins the talk record as the player's own line, before Next moves the run to
  // another point.
  module->AddScheduleTalkData(0, option->second, true);
  module->Next(k, false);
  SetActive(choicWgt, false);
}

void SchedulePlayUIPanel::reviewBtn_Onclick() {
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::ScheduleReviewUI);
}

// The dialog's two buttons are used in reverse: the confirm button reads "取消" and stays in the
// run, and the cancel button reads "退出" and leaves. That is why closing hangs on OnClickCancel.
// Leaving this way closes the form without calling ScheduleEnd, so nothing is paid out, as the
// message warns.
void SchedulePlayUIPanel::returnBtn_Onclick() {
  auto* ui = MainGame::UI();
  if (!ui) return;
  DialogParams params;
  params.Mode = 2;
  params.Title = "提示";
  params.Message = "中途退出不会结算数值，且无法获得任何奖励，是否退出？";
  params.ConfirmText = "取消";
  params.CancelText = "退出";
  // The dialog can outlive this form, so its callback holds a weak reference and does nothing once
  // the form is gone or no longer available.
  sl::WeakRef<SchedulePlayUIPanel> self(this);
  params.OnClickCancel = [self](const std::any&) {
    if (SchedulePlayUIPanel* form = self.Get(); form && form->Available()) form->Close();
  };
  params.CloseType = DialogCloseType::None;
  UIExtension::OpenDialog(*ui, std::move(params));
}

void SchedulePlayUIPanel::scheduleend(const ScheduleEndPointEventArgs& e) {
  ScheduleModule* module = Module();
  if (!module || !Available()) return;
  const SchedulePointConfigPrototype* point = module->GetCurSchedulePointConfig();
  pointConfig = point;
  auto* ui = MainGame::UI();
  // "0" marks a rollback ending. Nothing is paid and this form stays open and subscribed, so that
  // after a rollback the run can go on here.
  if (point && point->IsGoodEnd == "0") {
    if (ui) UIExtension::OpenUIForm(*ui, UIType::ScheduleDefaultEndUI);
    return;
  }
  // A run is paid once; a repeated end event must neither pay again nor open a second end form.
  if (module->Paid()) return;
  // The end form receives these by position, so their order and types are a contract with it:
  // kind, good ending, next section, counted.
  std::vector<std::any> args{scheduleType, e.bIsgoodEnding, e.nextSec, e.bIsCount};
  // A next section of 0 means the schedule has no further section. Only then is the refresh asked
  // for and the finished task reported; a section with a successor is paid without either.
  module->ScheduleEnd(e.nextSec == 0);
  if (e.nextSec == 0) {
    const ScheduleConfigPrototype* row = module->GetCurScheduleConfig();
    if (auto* events = MainGame::Event()) {
      // Reports the type from the schedule's row, and falls back to the kind given at opening when
      // the row is missing.
      events->Fire(std::make_shared<GameTaskFinishEventArgs>(GameTaskType::SchedulePlot, 0,
                                                             std::any(row ? row->Type : static_cast<int>(scheduleType))),
                   this);
    }
  }
  if (ui) UIExtension::OpenUIForm(*ui, UIType::ScheduleEndUI, args);
  Close(true);
}

void SchedulePlayUIPanel::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  curfloor = 0;
  maxfloor = 0;
  if (MainGameSceneModule* stage = Stage()) {
    stage->HideMainGameBG();
    stage->HideMainGameMainCamera();
  }
  // However the run is left, the emergency is no longer being answered: a
  // stale start time would stretch its deadline at the next start-up.
  if (ScheduleProfile* profile = Schedules(); profile && profile->EmergencyStartTime != -1) {
    profile->EmergencyStartTime = -1;
    SaveSchedules();
  }
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
