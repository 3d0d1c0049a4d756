#pragma once
// A cell source for the recycling lists that takes cells from the game's
// list-cell pool by the list's template name and gives them back to it.
// Every cell taken carries a MessageCell when the list is the board's.
#include <memory>

#include "platform/ui/ScrollCell.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakePooledCellSource();

}  // namespace game
