#pragma once
// Connects the schedule feature to its neighbours: the story's plot item bag
// and its next section (for the board's story cell), the fans' feed, and the
// feed's view of finished schedules.
namespace game {

void ConnectScheduleHooks();

}  // namespace game
