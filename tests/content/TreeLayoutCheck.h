#pragma once
// The ending trees must draw their nodes apart: every section, choice, end
// and final-ending node of a Coordinate row lies inside its tree and no two
// of them overlap, at the sizes the layouts give them.
#include <set>

#include "tests/content/ContentTables.h"

namespace game {
class CoordinatePrototype;
}

namespace content {

enum class TreeKind { Works, StoryMap };

// `finalEnds`: end points of a works tree that get a final-ending node under
// their end node (the endings of its last sections).
void CheckTreeLayout(const game::CoordinatePrototype& row, TreeKind kind, const std::set<int>& finalEnds, Problems& p);

}  // namespace content
