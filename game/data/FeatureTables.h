#pragma once
// The tables of the schedules and career review, the story and live room, the
// wardrobe and the fans' feed, by name, in preloading order.
#include <vector>

#include "game/data/TableText.h"

namespace game {

std::vector<TableInfo> FeatureTables();

}  // namespace game
