#pragma once
// A cell source for the recycling lists: cells come from the game's
// list-cell pool by the list's template name and go back to it. Shipped cell
// layouts carry no logic of their own, so `prepare` may add it to each cell
// taken (it is given the template name and the cell).
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
}

namespace game {

using CellPreparer = std::function<void(const std::string& templateName, sl::GameObject& cell)>;

std::shared_ptr<sl::ILoopCellSource> MakePooledCellSource(CellPreparer prepare = {});

}  // namespace game
