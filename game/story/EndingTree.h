#pragma once
// Places the nodes of one ending tree (the story map's chapter maps and the
// works trees) from a Coordinate row: a section node per BarCoordinates item,
// an end marker per ReviewPointCellInfo item, a choice marker per
// ReviewChoiseCellInfo item, each a copy of its template at the item's
// (x, y) from the top centre of the tree. Items that do not read are logged
// with the row and skipped.
#include <string>
#include <vector>

#include "game/story/SecCell.h"

namespace sl {
class GameObject;
}

namespace game {

class CoordinatePrototype;
class ReviewPointCell;

class EndingTree {
 public:
  struct Nodes {
    std::vector<SecCell*> sections;
    std::vector<ReviewPointCell*> points;
  };
  struct TreeKind {
    int firstId = 0;         // plot id or schedule id
    SecType sectionType = SecType::Sec;
    bool mainPlot = true;    // markers lit by story points, else by paid-out schedule points
    std::string sectionPrefix;  // node object names: prefix + section id
  };

  // Copies the templates under `parent` and calls OnInit on every node; the
  // caller refreshes them. Returns what was placed.
  static Nodes Build(const CoordinatePrototype& row, sl::GameObject& parent, sl::GameObject* secTemplate,
                     sl::GameObject* pointTemplate, const TreeKind& kind);
};

}  // namespace game
