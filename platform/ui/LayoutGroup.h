#pragma once
// Layout groups: place the active children of their object one after the
// other (vertical, horizontal) or in a grid, inside the object's rectangle
// less its padding, every frame after the updates (LateUpdate) or at once
// with Layout(). A child with a LayoutElement that ignores layout is left
// where it is; a child's length along the group's axis is its layout
// element's preferred size, else its minimum, else its own size. A group
// drives its children's anchors (the top-left corner) and positions; it
// leaves their pivots.
//
// Settings shared by all: "padding" [left, bottom, right, top], "spacing"
// (a grid: [x, y]); vertical and horizontal groups: "childControlWidth" /
// "childControlHeight" (stretch children across the group); a grid:
// "cellSize" [w, h], "constraint" ("Flexible", "FixedColumnCount"),
// "constraintCount".
#include <array>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"

namespace sl {

class GameObject;
class RectTransform;
class SettingsReader;

class LayoutGroup : public Behaviour {
 public:
  // Left, bottom, right, top.
  const std::array<float, 4>& Padding() const { return padding_; }
  void SetPadding(const std::array<float, 4>& p) { padding_ = p; }

  // Places the children now.
  virtual void Layout() = 0;
  // The size the group needs for its children (padding included); a content
  // size fitter gives the object this size.
  virtual Vec2 PreferredSize() const = 0;

  // The children a group places, in order.
  std::vector<GameObject*> LaidOutChildren() const;
  // A child's preferred size (see above).
  static Vec2 ChildSize(const GameObject& child);
  // Lays out every group and fitter under `root`, deepest first.
  static void RebuildTree(GameObject& root);

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;
  void LateUpdate() override { Layout(); }
  void ReadGroupSettings(const SettingsReader& r);
  void WriteGroupSettings(json::Json& settings) const;
  // Puts a child's top-left corner at `topLeft` (from the group's top-left,
  // x right, y down) with size `size`.
  void Place(GameObject& child, Vec2 topLeft, Vec2 size) const;

  std::array<float, 4> padding_{0.0f, 0.0f, 0.0f, 0.0f};
};

// One after the other along an axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float v) { spacing_ = v; }
  bool ChildControlWidth() const { return controlWidth_; }
  bool ChildControlHeight() const { return controlHeight_; }
  void SetChildControlWidth(bool v) { controlWidth_ = v; }
  void SetChildControlHeight(bool v) { controlHeight_ = v; }

  void Layout() override;
  Vec2 PreferredSize() const override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

 private:
  bool vertical_;
  float spacing_ = 0.0f;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  VerticalLayoutGroup() : Cloneable(true) {}
  std::string TypeName() const override;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup() : Cloneable(false) {}
  std::string TypeName() const override;
};

// Cells of one size, row by row from the top-left.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount };

  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 v) { cellSize_ = v; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 v) { spacing_ = v; }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint c, int count) {
    constraint_ = c;
    constraintCount_ = count < 1 ? 1 : count;
  }
  // Columns with the group's width now (at least 1).
  int Columns() const;

  void Layout() override;
  Vec2 PreferredSize() const override;
  std::string TypeName() const override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  Vec2 cellSize_{100.0f, 100.0f};
  Vec2 spacing_{0.0f, 0.0f};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 1;
};

// Gives its object the size the layout group on it needs, along the axes it
// fits ("horizontalFit" / "verticalFit": "Unconstrained" or
// "PreferredSize"). It runs after the group on the same object.
class ContentSizeFitter : public Cloneable<ContentSizeFitter, Behaviour> {
 public:
  enum class FitMode { Unconstrained = 0, PreferredSize };

  FitMode HorizontalFit() const { return horizontal_; }
  FitMode VerticalFit() const { return vertical_; }
  void SetHorizontalFit(FitMode m) { horizontal_ = m; }
  void SetVerticalFit(FitMode m) { vertical_ = m; }
  void Fit();

  std::string TypeName() const override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void LateUpdate() override { Fit(); }

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace sl
