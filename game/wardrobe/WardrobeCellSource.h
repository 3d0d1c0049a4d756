#pragma once
// The cell source of the wardrobe's and the suits' lists: cells come from the
// game's list-cell pool, each carrying its cell component even when its
// layout names none, and a clothes cell is told when the list takes it back
// so it stops listening for worn items.
#include <memory>

#include "platform/ui/ScrollCell.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeWardrobeCellSource();

}  // namespace game
