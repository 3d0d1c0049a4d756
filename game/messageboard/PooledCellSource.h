#pragma once
// The board's chat list takes its cells from the game's list-cell pool;
// every chat cell carries a MessageCell.
#include <memory>

#include "game/uikit/PooledCellSource.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeBoardCellSource();

}  // namespace game
