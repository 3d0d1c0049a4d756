/*
 * Turns the nodes of one tree row into rectangles, then tests each rectangle against the tree's
 * bounds and against those after it in the list. The row's strings are parsed first, sections,
 * then ends, then choices, and that order decides which node a message names first. Rows give y as
 * negative going down; the rectangles flip it, so depth can be compared with the tree's height.
 * One item that fails to parse drops the whole row from this check.
 */
#include "tests/content/TreeLayoutCheck.h"

#include <string>
#include <vector>

#include "game/data/SharedRows.h"
#include "game/review/MagnumOpusCell.h"
#include "game/review/MagnumOpusInterface.h"
#include "game/review/ReviewPointCell.h"
#include "game/story/BaseBodyCell.h"
#include "game/story/SecCell.h"

namespace content {

namespace {

struct Box {
  std::string what;
  float x0, x1, y0, y1;  // y grows downwards from the tree's top (y0 < y1 in depth)
};

// x and y are the node's centre. With y = -70 and h = 40 the box runs from depth 50 to 90.
Box Around(std::string what, float x, float y, float w, float h) {
  return {std::move(what), x - w / 2, x + w / 2, -y - h / 2, -y + h / 2};
}

// The comparisons are strict, so boxes that only share an edge do not overlap.
bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

}  // namespace

// x is measured from the tree's middle, so the bounds are plus and minus half the width, while
// depth runs from 0 to the scaled Length.
void CheckTreeLayout(const game::CoordinatePrototype& row, TreeKind kind, const std::set<int>& finalEnds, Problems& p) {
  const float width = game::MagnumOpusCell::kTreeWidth;
  const float height = static_cast<float>(row.Length) *
                       (kind == TreeKind::Works ? game::MagnumOpusInterface::kLengthScale : game::BaseBodyCell::kLengthScale);
  std::vector<Box> boxes;
  try {
    for (const auto& item : row.BarCoordinatesList) {
      auto n = game::CoordinatePrototype::ParseSectionNode(item);
      boxes.push_back(Around("section " + std::to_string(n.SectionId), n.X, n.Y, game::SecCell::kWidth, game::SecCell::kHeight));
    }
    for (const auto& item : row.ReviewPointCellInfoList) {
      auto m = game::CoordinatePrototype::ParsePointMarker(item, false);
      std::string id = m.PointIds.empty() ? "?" : std::to_string(m.PointIds.front());
      boxes.push_back(Around("end " + id, m.X, m.Y, game::ReviewPointCell::kEndWidth, game::ReviewPointCell::kEndHeight));
      if (kind != TreeKind::Works) continue;
      for (int pid : m.PointIds) {
        // Subtracting the offset makes y more negative, which puts this node deeper than its end.
        if (finalEnds.count(pid)) {
          boxes.push_back(Around("final-ending node of " + std::to_string(pid), m.X,
                                 m.Y - game::MagnumOpusCell::kFinalEndOffset, 180.f, 44.f));
        }
      }
    }
    for (const auto& item : row.ReviewChoiseCellInfoList) {
      auto m = game::CoordinatePrototype::ParsePointMarker(item, true);
      std::string id = m.PointIds.empty() ? "?" : std::to_string(m.PointIds.front());
      boxes.push_back(Around("choice " + id, m.X, m.Y, m.Width, game::ReviewPointCell::kChoiceHeight));
    }
  } catch (const std::exception&) {
    return;  // the row's own check reports items that do not read
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    if (a.x0 < -width / 2 || a.x1 > width / 2 || a.y0 < 0 || a.y1 > height) {
      p.Add("Coordinate", row.Id(), "Length", a.what + " lies outside the tree (" + std::to_string(static_cast<int>(width)) +
                                                  " x " + std::to_string(static_cast<int>(height)) + ")");
    }
    // Starting at i + 1 reports a pair once and never tests a box against itself.
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (Overlap(a, boxes[j])) p.Add("Coordinate", row.Id(), "BarCoordinates", a.what + " overlaps " + boxes[j].what);
    }
  }
}

}  // namespace content
