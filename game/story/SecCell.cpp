/*
 * Drives one node of an ending tree, for a story section, a schedule section or one of their
 * endings. The node's type and three ids decide which config row it reads, which progress record
 * it checks and what a click does. OnInit must run first, since it finds the child objects and the
 * config row; RefreshData then fills the texts, the lock and the marks from those, and can be
 * called again whenever progress changes. On the story section the player is in, a repeating task
 * moves a target height up and down and Update slides the marker towards it, until CanCelTask
 * stops both.
 */
#include "game/story/SecCell.h"

#include <algorithm>
#include <cmath>

#include "game/data/ScheduleRows.h"
#include "game/data/StoryRows.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/story/AVGProfile.h"
#include "game/story/AVGUIModule.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

constexpr float kSwing = 10.f;       // units above and below the marker's place
constexpr float kSwingSeconds = 1.f;  // one way

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Null when the game is not bound, has no module component or has no such module, so callers test
// one pointer only.
template <class T>
T* ModuleOf() {
  auto* modules = MainGame::IsBound() ? MainGame::Module() : nullptr;
  return modules ? modules->GetModule<T>() : nullptr;
}

void SetActive(sl::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Splits on every comma and keeps empty parts: "a,b" gives two parts and "a,,b" gives three. TipOf
// relies on the exact count.
std::vector<std::string> SplitTip(const std::string& tip) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = tip.find(',', start);
    parts.push_back(tip.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

sl::GameObject* SecCell::Child(const char* name) const { return Owner().FindChildRecursive(name); }

void SecCell::Bind(const AVGProfile* avg, const ScheduleProfile* schedule) {
  AVGProfile_ = avg;
  ScheduleProfile_ = schedule;
  // Set even when both records are null, so that initData does not replace them with the store's.
  // The node shows the new records only at the next RefreshData.
  bound_ = true;
}

void SecCell::OnInit() {
  UnLock = Child("UnLock");
  Lock = Child("Lock");
  if (sl::GameObject* t = Child("Title")) Title = t->GetComponent<sl::Text>();
  if (sl::GameObject* t = Child("Message")) Message = t->GetComponent<sl::Text>();
  isIn = Child("isIn");
  ChooseFinalEnd = Child("ChooseFinalEnd");
  initData();
  // The flag keeps a second OnInit from adding a second click handler, which would run OnClick
  // twice for one click.
  if (UnLock && !clickBound_) {
    clickBound_ = true;
    // The handler holds a weak reference, because the button may still call it after the cell has
    // been destroyed.
    sl::WeakRef<SecCell> self(this);
    UIExtension::AddClick(*UnLock, [self] {
      if (SecCell* cell = self.Get()) cell->OnClick();
    });
  }
}

void SecCell::initData() {
  SetActive(isIn, false);
  SetActive(ChooseFinalEnd, false);
  // Both rows are cleared before the lookup, so a node that is set up again with another type or
  // id never keeps the earlier row.
  secConfigPrototype = nullptr;
  scheduleChapConfigPrototype = nullptr;
  // Relies on the numeric order of SecType: 1 to 3 are the story kinds and 4 to 6 the schedule
  // kinds. Type None matches neither range and leaves both rows null. Ending nodes also look up by
  // SecondId, the section they belong to.
  const int kind = static_cast<int>(type);
  if (kind >= 4 && kind <= 6) {
    if (auto* schedules = ModuleOf<ScheduleModule>()) {
      scheduleChapConfigPrototype = schedules->GetScheduleChapConfigByScheduleChapId(SecondId);
    }
  } else if (kind >= 1 && kind <= 3) {
    if (auto* story = ModuleOf<AVGUIModule>()) secConfigPrototype = story->GetSecPrototype(SecondId);
  }
  if (!bound_ && MainGame::IsBound()) {
    if (auto* store = MainGame::GetSvrData()) {
      AVGProfile_ = store->Get<AVGProfile>(UserDataType::AVGProfile);
      ScheduleProfile_ = store->Get<ScheduleProfile>(UserDataType::ScheduleProfile);
    }
  }
}

// Finds ThirdId among the ending ids and uses the tip at the same index, so the two lists must run
// in parallel. With ids {11, 12} and ThirdId 12, the second tip is used; "Name,Text" puts "Name"
// in the title and "Text" in the message. A tip that does not split into exactly two parts leaves
// both texts as they were.
bool SecCell::TipOf(const std::vector<int>& ids, const std::vector<std::string>& tips) {
  for (size_t k = 0; k < ids.size(); ++k) {
    if (ids[k] != ThirdId) continue;
    if (k < tips.size()) {
      auto parts = SplitTip(tips[k]);
      if (parts.size() == 2) {
        if (Title) Title->SetText(parts[0]);
        if (Message) Message->SetText(parts[1]);
      }
    }
    return true;
  }
  return false;
}

// A missing record counts as locked, and so does a schedule without an entry in the record.
// Sections are looked up by SecondId and endings by ThirdId; the schedule kinds first pick the
// list that belongs to FirstId.
bool SecCell::Locked() const {
  switch (type) {
    case SecType::Sec:
      return !AVGProfile_ || !Contains(AVGProfile_->UnLockSec, SecondId);
    case SecType::SecEnd:
    case SecType::FinalEnd:
      return !AVGProfile_ || !Contains(AVGProfile_->FinishEnds, ThirdId);
    case SecType::schedule: {
      const std::vector<int>* secs = ScheduleProfile_ ? ScheduleProfile_->scheduleFinshSec.Find(FirstId) : nullptr;
      return !secs || !Contains(*secs, SecondId);
    }
    case SecType::scheduleEnd:
    case SecType::scheduleFinalEnd: {
      const std::vector<int>* ends = ScheduleProfile_ ? ScheduleProfile_->scheduleFinshEnd.Find(FirstId) : nullptr;
      return !ends || !Contains(*ends, ThirdId);
    }
    default:
      return true;
  }
}

void SecCell::RefreshData() {
  switch (type) {
    case SecType::Sec: {
      if (!secConfigPrototype) {
        sl::Log::Error("SecCell: section " + std::to_string(SecondId) + " of plot " + std::to_string(FirstId) +
                       " has no SecConfig row; the node stays locked.");
        SetActive(Lock, true);
        return;
      }
      if (Title) Title->SetText(secConfigPrototype->Name);
      int good = 0;
      // Each test adds 0 or 1, so two reached endings out of three show as "2/3". Without a record
      // the count stays 0.
      for (int id : secConfigPrototype->GoodEndingList) good += AVGProfile_ && AVGProfile_->GetPointIsUnLockById(id);
      if (Message) Message->SetText(std::to_string(good) + "/" + std::to_string(secConfigPrototype->GoodEndingList.size()));
      SetActive(Lock, Locked());
      if (AVGProfile_) refreshAVGData(AVGProfile_->curPlotID, AVGProfile_->curSecID);
      return;
    }
    case SecType::schedule: {
      const ScheduleChapConfigPrototype* chap = scheduleChapConfigPrototype;
      if (!chap) {
        sl::Log::Error("SecCell: section " + std::to_string(SecondId) + " of schedule " + std::to_string(FirstId) +
                       " has no ScheduleChapConfig row; the node stays locked.");
        return;
      }
      if (Title) Title->SetText(chap->Name);
      int good = 0;
      for (int id : chap->GoodEndingList) good += ScheduleProfile_ && ScheduleProfile_->GetEndPointIdIsEnd(FirstId, id);
      if (Message) Message->SetText(std::to_string(good) + "/" + std::to_string(chap->GoodEndingList.size()));
      SetActive(Lock, Locked());
      return;
    }
    case SecType::scheduleEnd:
    case SecType::scheduleFinalEnd: {
      if (scheduleChapConfigPrototype) TipOf(scheduleChapConfigPrototype->endsIDList, scheduleChapConfigPrototype->endsTipList);
      SetActive(Lock, Locked());
      // The record holds one chosen final ending per schedule, so among its ending nodes only the
      // one with that id shows the mark. Without an entry the mark keeps the state initData gave
      // it, hidden.
      const int* final = ScheduleProfile_ ? ScheduleProfile_->finshSchedule.Find(FirstId) : nullptr;
      if (final) SetActive(ChooseFinalEnd, *final == ThirdId);
      return;
    }
    case SecType::SecEnd:
    case SecType::FinalEnd:
      if (secConfigPrototype) TipOf(secConfigPrototype->endsIDList, secConfigPrototype->endsTipList);
      SetActive(Lock, Locked());
      return;
    default:
      return;
  }
}

void SecCell::refreshAVGData(int nowPlotId, int nowSecId) {
  auto* tasks = MainGame::IsBound() ? MainGame::Task() : nullptr;
  if (FirstId != nowPlotId || SecondId != nowSecId) {
    CanCelTask();
    SetActive(isIn, false);
    return;
  }
  // Stopping the old swing first puts the marker back at its resting place, which is read just
  // below. If the place is 50 and the marker is at 57, reading it without this step would make 57
  // the new centre, and the marker would drift with each refresh.
  CanCelTask();
  if (!isIn) return;
  if (!swinging_) baseY_ = isIn->Transform().AnchoredPosition().y;
  isIn->Transform().SetAnchoredPosition({isIn->Transform().AnchoredPosition().x, baseY_});
  SetActive(isIn, true);
  swinging_ = true;
  targetY_ = baseY_;
  if (!tasks) return;
  // Shared, so that the sign flip lasts from one run of the task to the next, even if the callback
  // is copied.
  auto offset = std::make_shared<float>(-kSwing);
  sl::WeakRef<SecCell> self(this);
  sl::WeakRef<sl::GameObject> marker(isIn);
  task = tasks->AddTimeTask(kSwingSeconds, [self, marker, offset] {
    // The marker can be gone while the cell still lives; the task then cancels itself, as it has
    // nothing left to move.
    SecCell* cell = self.Get();
    if (!cell || !marker.Get()) {
      if (cell) cell->CanCelTask();
      return;
    }
    // The first run aims 10 units below the resting place, the next 10 above it, and so on. Only
    // the target jumps; Update does the moving.
    cell->targetY_ = cell->baseY_ + *offset;
    *offset = -*offset;
  }, 0);
}

void SecCell::Update() {
  if (!swinging_ || !isIn || task.empty()) return;
  sl::Vec2 p = isIn->Transform().AnchoredPosition();
  if (p.y == targetY_) return;
  // The speed covers the full 20 units between the two ends in one second, so a frame of 0.05 s
  // moves the marker 1 unit. The first leg, from the middle, is only 10 units and ends early.
  const float step = static_cast<float>(GetScene().GetClock().DeltaTime()) * (2.f * kSwing / kSwingSeconds);
  const float d = targetY_ - p.y;
  // Lands exactly on the target once it is within one step, so the marker does not overshoot and
  // tremble around it.
  p.y = std::fabs(d) <= step ? targetY_ : p.y + (d > 0 ? step : -step);
  isIn->Transform().SetAnchoredPosition(p);
}

// Can be called at any time, also when nothing is running. The position is restored only if a
// swing was under way, because baseY_ holds no measured place before the first one.
void SecCell::CanCelTask() {
  if (!task.empty()) {
    if (auto* tasks = MainGame::IsBound() ? MainGame::Task() : nullptr) tasks->Delete(task);
    task.clear();
  }
  if (swinging_ && isIn) isIn->Transform().SetAnchoredPosition({isIn->Transform().AnchoredPosition().x, baseY_});
  swinging_ = false;
}

bool SecCell::MarkerShown() const { return isIn && isIn->ActiveSelf(); }

std::string SecCell::TitleText() const { return Title ? Title->GetText() : std::string(); }
std::string SecCell::MessageText() const { return Message ? Message->GetText() : std::string(); }

void SecCell::OnClick() {
  if (Locked()) {
    sl::Log::Info("SecCell: node " + std::to_string(FirstId) + "/" + std::to_string(SecondId) +
                  (ThirdId ? "/" + std::to_string(ThirdId) : std::string()) + " is locked; the click is ignored.");
    return;
  }
  switch (type) {
    case SecType::scheduleFinalEnd: {
      auto* ui = MainGame::IsBound() ? MainGame::UI() : nullptr;
      if (!ui) return;
      ChangeSchEndData data;
      data.SchId = FirstId;
      data.PointId = ThirdId;
      data.ChooseFinalEnd = ChooseFinalEnd;
      data.refreshEndChoose = refreshEndChoose;
      UIExtension::OpenUIForm(*ui, UIType::ChangeSchEndUI, data);
      return;
    }
    case SecType::schedule:
      if (auto* schedules = ModuleOf<ScheduleModule>()) schedules->StartSchdule(FirstId, SecondId, false);
      return;
    case SecType::Sec:
      if (auto* story = ModuleOf<AVGUIModule>()) story->GoToAppointAVG(FirstId, SecondId, true);
      return;
    // The remaining ending kinds, SecEnd, FinalEnd and scheduleEnd, only show information; a click
    // on them does nothing even when they are open.
    default:
      return;
  }
}

}  // namespace game
