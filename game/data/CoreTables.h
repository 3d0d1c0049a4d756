#pragma once
// The tables of the player data, the tools, the tutorial and task chain and
// the main-screen economy, by name, in preloading order.
#include <vector>

#include "game/data/TableText.h"

namespace game {

std::vector<TableInfo> CoreTables();

}  // namespace game
