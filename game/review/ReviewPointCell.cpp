/*
 * Shows one node of an ending tree as a choice or an end, in its locked or unlocked look. OnInit
 * finds the child objects and applies label and width, and RefreshData then switches the looks by
 * what Unlocked reads from the bound record.
 */
#include "game/review/ReviewPointCell.h"

#include "game/schedule/ScheduleProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/story/AVGProfile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

sl::GameObject* ReviewPointCell::Child(const char* name) const { return Owner().FindChildRecursive(name); }

// `tips`, `width` and `bIsChoise` are applied here and not in RefreshData, so they must be set
// before this call. Children missing from the layout stay null and are skipped.
void ReviewPointCell::OnInit() {
  ChoisePoint = Child("ChoisePoint");
  EndPoint = Child("EndPoint");
  ChoiseLock = Child("ChoiseLock");
  ChoiseUnLock = Child("ChoiseUnLock");
  EndLock = Child("EndLock");
  EndUnLock = Child("EndUnLock");
  if (sl::GameObject* t = Child("ChoiseTips")) ChoiseTips = t->GetComponent<sl::Text>();
  if (sl::GameObject* t = Child("EndTips")) EndTips = t->GetComponent<sl::Text>();
  if (ChoiseTips) ChoiseTips->SetText(tips);
  if (EndTips) EndTips->SetText(tips);
  if (ChoiseUnLock) ChoiseUnLock->Transform().SetSizeDelta({width, kChoiceHeight});
  // A choice node is as wide as its label needs, locked or not.
  if (bIsChoise) {
    if (ChoiseLock) ChoiseLock->Transform().SetSizeDelta({width, kChoiceHeight});
    Owner().Transform().SetSizeDelta({width, kChoiceHeight});
  }
  // The store is asked only when neither record is bound; after a Bind with just one record the
  // other stays null.
  if (!avgprofile && !scheduleprofile && MainGame::IsBound()) {
    if (auto* store = MainGame::GetSvrData()) {
      avgprofile = store->Get<AVGProfile>(UserDataType::AVGProfile);
      scheduleprofile = store->Get<ScheduleProfile>(UserDataType::ScheduleProfile);
    }
  }
}

void ReviewPointCell::Bind(const AVGProfile* avg, const ScheduleProfile* schedule) {
  avgprofile = avg;
  scheduleprofile = schedule;
}

bool ReviewPointCell::Unlocked() const {
  // A story node depends on the story record alone and a works node on the schedule record alone.
  // Without its record a node counts as locked.
  if (bIsMainPlot) return avgprofile && avgprofile->GetPointIsUnLockById(pointId);
  return scheduleprofile && scheduleprofile->GetCurPointHasAward(pointId);
}

void ReviewPointCell::RefreshData() {
  const bool unlocked = Unlocked();
  auto show = [](sl::GameObject* go, bool on) {
    if (go) go->SetActive(on);
  };
  show(ChoisePoint, bIsChoise);
  show(EndPoint, !bIsChoise);
  // Only the looks of the node's own kind are switched; those of the other kind are left as they
  // are.
  if (bIsChoise) {
    show(ChoiseUnLock, unlocked);
    show(ChoiseLock, !unlocked);
  } else {
    show(EndUnLock, unlocked);
    show(EndLock, !unlocked);
  }
}

}  // namespace game
