#pragma once
// A row of the works list: one finished S-class schedule and its tree layout.
namespace game {

class CoordinatePrototype;
class ScheduleConfigPrototype;

class MagnumOpusCellData {
 public:
  int ScheduleId = 0;
  const ScheduleConfigPrototype* scheduleConfigPrototype = nullptr;
  const CoordinatePrototype* coordinatePrototype = nullptr;  // null: the schedule has no tree row
  bool isClick = false;
};

}  // namespace game
