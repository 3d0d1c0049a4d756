/*
 * Turns a Coordinate row into node objects in two passes: sections first, then point markers, with
 * end markers ahead of choice markers. Each item is parsed, its template copied into place, the
 * cell component found or added, its fields filled and OnInit called. A bad item costs only its
 * own node. The returned pointers refer to components owned by the scene objects, so they are
 * valid only while those objects live.
 */
#include "game/story/EndingTree.h"

#include "game/data/SharedRows.h"
#include "game/review/ReviewPointCell.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace game {

namespace {

// The copy is named and placed before it is activated, so it does not appear at the template's
// position first.
sl::GameObject* Copy(sl::GameObject* tmpl, sl::GameObject& parent, const std::string& name, float x, float y) {
  sl::GameObject* go = parent.GetScene().Instantiate(tmpl, &parent);
  if (!go) return nullptr;
  go->SetName(name);
  go->Transform().SetAnchoredPosition({x, y});
  go->SetActive(true);
  return go;
}

}  // namespace

EndingTree::Nodes EndingTree::Build(const CoordinatePrototype& row, sl::GameObject& parent, sl::GameObject* secTemplate,
                                    sl::GameObject* pointTemplate, const TreeKind& kind) {
  Nodes nodes;
  const std::string where = "Coordinate row " + std::to_string(row.Id());
  if (secTemplate) {
    for (const std::string& item : row.BarCoordinatesList) {
      CoordinatePrototype::SectionNode n;
      try {
        n = CoordinatePrototype::ParseSectionNode(item);
      } catch (const std::exception& e) {
        sl::Log::Error("EndingTree: " + where + ": " + e.what() + "; the node is left out.");
        continue;
      }
      sl::GameObject* go = Copy(secTemplate, parent, kind.sectionPrefix + std::to_string(n.SectionId), n.X, n.Y);
      if (!go) continue;
      SecCell* cell = go->GetComponent<SecCell>();
      if (!cell) cell = go->AddComponent<SecCell>();
      // The cell's identity is set before OnInit, so that OnInit can rely on it. Keep this order
      // when adding fields.
      cell->FirstId = kind.firstId;
      cell->SecondId = n.SectionId;
      cell->type = kind.sectionType;
      cell->OnInit();
      nodes.sections.push_back(cell);
    }
  } else {
    sl::Log::Error("EndingTree: the layout has no section node template; " + where + " shows no sections.");
  }
  // A missing point template ends the build but still returns the sections placed so far; a
  // missing section template likewise does not stop the points.
  if (!pointTemplate) {
    sl::Log::Error("EndingTree: the layout has no point node template; " + where + " shows no points.");
    return nodes;
  }
  auto markers = [&](const std::vector<std::string>& items, bool choice) {
    for (size_t k = 0; k < items.size(); ++k) {
      CoordinatePrototype::PointMarker m;
      try {
        m = CoordinatePrototype::ParsePointMarker(items[k], choice);
      } catch (const std::exception& e) {
        sl::Log::Error("EndingTree: " + where + ": " + e.what() + "; the marker is left out.");
        continue;
      }
      // The name is the item's index in its own list. If item 1 of three fails to parse, the nodes
      // are "0" and "2"; the choice list starts again at "0", so names can repeat under one
      // parent.
      sl::GameObject* go = Copy(pointTemplate, parent, std::to_string(k), m.X, m.Y);
      if (!go) continue;
      ReviewPointCell* cell = go->GetComponent<ReviewPointCell>();
      if (!cell) cell = go->AddComponent<ReviewPointCell>();
      cell->pointId = m.PointIds;
      cell->tips = m.Tip;
      cell->bIsChoise = choice;
      cell->bIsMainPlot = kind.mainPlot;
      // Only choice markers take their width from the row; end markers use the default.
      cell->width = choice ? m.Width : ReviewPointCell::kDefaultWidth;
      cell->OnInit();
      nodes.points.push_back(cell);
    }
  };
  markers(row.ReviewPointCellInfoList, false);
  markers(row.ReviewChoiseCellInfoList, true);
  return nodes;
}

}  // namespace game
