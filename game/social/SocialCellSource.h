#pragma once
// The cell source of the friend, feed-hub and label lists: cells come from
// the game's list-cell pool by template name, each given its cell component
// when its layout names none.
#include <memory>

#include "platform/ui/ScrollCell.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeSocialCellSource();

}  // namespace game
