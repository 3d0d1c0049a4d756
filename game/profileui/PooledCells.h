#pragma once
// A cell source for the recycling lists of the player card and the ladder:
// cells come from the game's list-cell pool by the list's template name and
// go back to it. A ladder cell always carries its HighLadderCell, even from
// a cell layout that names none.
#include <memory>

#include "platform/ui/ScrollCell.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeProfileCellSource();

}  // namespace game
