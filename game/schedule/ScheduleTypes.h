#pragma once
// Registers the schedule feature's forms and list cells with the layout
// loader and the form layer.
#include <memory>

namespace sl {
class ILoopCellSource;
class SceneUIFormHelper;
}  // namespace sl

namespace game {

void RegisterScheduleTypes();
void RegisterScheduleFormLogics(sl::SceneUIFormHelper& helper);
// Cells from the list-cell pool, with their logic added (NPC, favour-event
// and transcript cells).
std::shared_ptr<sl::ILoopCellSource> MakeScheduleCellSource();

}  // namespace game
