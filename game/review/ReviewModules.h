#pragma once
// The modules and records the review forms read, none when the game is not
// running (tests that build a form alone).
namespace game {

class LoopCellModule;
class RenQiModule;
class ScheduleModule;
class ScheduleProfile;

class ReviewModules {
 public:
  static ScheduleModule* Schedules();
  static ScheduleProfile* ScheduleRecord();
  static LoopCellModule* Cells();
  static RenQiModule* Popularity();
};

}  // namespace game
