#pragma once
// A cell of the board's NPC page: the NPC's name, favour and relation, its
// icon, a button that starts one of its ordinary schedules at random, and
// the favour text that opens the NPC card.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace game {

class NPCScheduleCell : public sl::Cloneable<NPCScheduleCell, sl::Component>, public sl::IScrollCell {
 public:
  NPCScheduleCell() = default;
  NPCScheduleCell(const NPCScheduleCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "NPCScheduleCell"; }
  void ScrollCellIndex(int idx) override;
  void schedulebtn_OnClick();
  void npcfavor_OnClick();
  int NpcId() const { return npcId; }

 private:
  int npcId = -1;
};

// A favour event on the NPC card: locked below its favour threshold, else
// a click starts the event schedule.
class NPCFavorScheduleCell : public sl::Cloneable<NPCFavorScheduleCell, sl::Component>, public sl::IScrollCell {
 public:
  NPCFavorScheduleCell() = default;
  NPCFavorScheduleCell(const NPCFavorScheduleCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "NPCFavorScheduleCell"; }
  void ScrollCellIndex(int idx) override;
  bool Locked() const { return locked_; }
  int ScheduleId() const { return scheduleId_; }

 private:
  bool locked_ = true;
  int scheduleId_ = -1;
};

}  // namespace game
