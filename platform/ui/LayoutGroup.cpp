/*
 * Works out where a group's children go and how large the group wants to be. Layout and
 * PreferredSize both start from LaidOutChildren, so placing and measuring count the same children;
 * Layout finds each top-left corner and Place turns it into anchors, size and position.
 * ContentSizeFitter measures through PreferredSize, resizes the object and has the group place
 * again. RebuildTree does this at once for a whole tree, children before parents.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

namespace {
// Reading and writing share this table, so a name that was saved is one that can be read.
constexpr std::initializer_list<std::pair<const char*, GridLayoutGroup::Constraint>> kConstraints = {
    {"Flexible", GridLayoutGroup::Constraint::Flexible},
    {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount}};
constexpr std::initializer_list<std::pair<const char*, ContentSizeFitter::FitMode>> kFits = {
    {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
    {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};

// One enabled element that ignores layout is enough; a disabled element has no say.
bool Ignored(const GameObject& child) {
  for (LayoutElement* e : child.GetComponents<LayoutElement>()) {
    if (e->Enabled() && e->IgnoreLayout()) return true;
  }
  return false;
}
}  // namespace

std::vector<GameObject*> LayoutGroup::LaidOutChildren() const {
  std::vector<GameObject*> out;
  for (GameObject* c : Owner().Children()) {
    if (c->ActiveSelf() && !c->IsDestroyed() && !Ignored(*c)) out.push_back(c);
  }
  return out;
}

// Starts from the child's own size, then lets each enabled element override each axis on its own.
// With several elements a later one wins where it sets a size. Zero counts as set; only negative
// values are passed over.
Vec2 LayoutGroup::ChildSize(const GameObject& child) {
  Vec2 size = child.Transform().Size();
  for (LayoutElement* e : child.GetComponents<LayoutElement>()) {
    if (!e->Enabled()) continue;
    if (e->PreferredWidth() >= 0) {
      size.x = e->PreferredWidth();
    } else if (e->MinWidth() >= 0) {
      size.x = e->MinWidth();
    }
    if (e->PreferredHeight() >= 0) {
      size.y = e->PreferredHeight();
    } else if (e->MinHeight() >= 0) {
      size.y = e->MinHeight();
    }
    // The minimum also holds against a preferred size: preferred 50 with minimum 80 gives 80.
    if (e->MinWidth() >= 0) size.x = std::max(size.x, e->MinWidth());
    if (e->MinHeight() >= 0) size.y = std::max(size.y, e->MinHeight());
  }
  return size;
}

void LayoutGroup::RebuildTree(GameObject& root) {
  // Children go first because a nested fitter may change a child's size, which the groups on this
  // object then read through ChildSize.
  for (GameObject* c : root.Children()) RebuildTree(*c);
  for (LayoutGroup* g : root.GetComponents<LayoutGroup>()) {
    if (g->Enabled()) g->Layout();
  }
  for (ContentSizeFitter* f : root.GetComponents<ContentSizeFitter>()) {
    if (f->Enabled()) f->Fit();
  }
}

void LayoutGroup::Place(GameObject& child, Vec2 topLeft, Vec2 size) const {
  RectTransform& t = child.Transform();
  Rect own = Transform().GetRect();
  // Both anchors sit on the parent's top-left corner, so the size delta is the full size and the
  // position is measured from that corner.
  t.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  t.SetSizeDelta(size);
  Vec2 pivot = t.Pivot();
  Vec2 scale = t.LocalScale();
  (void)own;
  // The position is that of the pivot, and y points up here while `topLeft` counts down, hence the
  // minus and 1 - pivot.y. Size 100x40, pivot (0.5, 0.5), scale 1 at (10, 20) gives (60, -40).
  t.SetAnchoredPosition({topLeft.x + pivot.x * size.x * scale.x, -(topLeft.y + (1.0f - pivot.y) * size.y * scale.y)});
}

void LayoutGroup::ReadGroupSettings(const SettingsReader& r) { r.Edges("padding", padding_); }

void LayoutGroup::WriteGroupSettings(json::Json& settings) const { settings["padding"] = EdgesToJson(padding_); }

// ---------------------------------------------------------------- lines

void HorizontalOrVerticalLayoutGroup::Layout() {
  if (IsDestroyed()) return;
  Vec2 area = Transform().Size();
  // Padding wider than the object leaves zero, so stretched children never get a negative size.
  float innerW = std::max(0.0f, area.x - padding_[0] - padding_[2]);
  float innerH = std::max(0.0f, area.y - padding_[1] - padding_[3]);
  // The running offset starts at the top padding (index 3) or the left padding (index 0).
  float at = vertical_ ? padding_[3] : padding_[0];
  for (GameObject* c : LaidOutChildren()) {
    Vec2 size = ChildSize(*c);
    // Width is stretched only across a vertical group; in a horizontal one each child keeps its
    // own width.
    if (controlWidth_ && vertical_) size.x = innerW;
    if (controlHeight_ && !vertical_) size.y = innerH;
    if (controlHeight_ && vertical_ && size.y < 0) size.y = 0;
    Vec2 scale = c->Transform().LocalScale();
    if (vertical_) {
      Place(*c, {padding_[0], at}, size);
      // Scale counts in the advance: a child 50 high at scale 2 with spacing 10 moves the next one
      // down by 110.
      at += size.y * scale.y + spacing_;
    } else {
      Place(*c, {at, padding_[3]}, size);
      at += size.x * scale.x + spacing_;
    }
  }
}

// Sums the scaled lengths along the axis and takes the largest across it. Without children only
// the padding remains.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  float along = 0.0f, across = 0.0f;
  int n = 0;
  for (GameObject* c : LaidOutChildren()) {
    Vec2 size = Vec2::Scale(ChildSize(*c), c->Transform().LocalScale());
    along += vertical_ ? size.y : size.x;
    across = std::max(across, vertical_ ? size.x : size.y);
    ++n;
  }
  // Gaps lie between children only: three of length 40 with spacing 10 need 140.
  if (n > 1) along += spacing_ * static_cast<float>(n - 1);
  float padAlong = vertical_ ? padding_[1] + padding_[3] : padding_[0] + padding_[2];
  float padAcross = vertical_ ? padding_[0] + padding_[2] : padding_[1] + padding_[3];
  return vertical_ ? Vec2{across + padAcross, along + padAlong} : Vec2{along + padAlong, across + padAcross};
}

void HorizontalOrVerticalLayoutGroup::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadGroupSettings(r);
  r.Float("spacing", spacing_);
  r.Bool("childControlWidth", controlWidth_);
  r.Bool("childControlHeight", controlHeight_);
}

void HorizontalOrVerticalLayoutGroup::WriteSettings(json::Json& settings) const {
  WriteGroupSettings(settings);
  settings["spacing"] = FloatToJson(spacing_);
  settings["childControlWidth"] = controlWidth_;
  settings["childControlHeight"] = controlHeight_;
}

std::string VerticalLayoutGroup::TypeName() const { return RegisteredTypeName(*this, "VerticalLayoutGroup"); }
std::string HorizontalLayoutGroup::TypeName() const { return RegisteredTypeName(*this, "HorizontalLayoutGroup"); }

// ---------------------------------------------------------------- grid

int GridLayoutGroup::Columns() const {
  if (constraint_ == Constraint::FixedColumnCount) return std::max(1, constraintCount_);
  float inner = Transform().Size().x - padding_[0] - padding_[2];
  float step = cellSize_.x + spacing_.x;
  // A zero, negative or NaN step cannot be divided by, so the grid falls back to one column.
  if (!(step > 0)) return 1;
  // The last column needs no gap after it, so one spacing is added to the width: cells of 100 with
  // gaps of 10 in 320 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from losing a
  // column to rounding.
  return std::max(1, static_cast<int>(std::floor((inner + spacing_.x + 0.001f) / step)));
}

void GridLayoutGroup::Layout() {
  if (IsDestroyed()) return;
  int columns = Columns();
  int i = 0;
  for (GameObject* c : LaidOutChildren()) {
    int col = i % columns, row = i / columns;
    Place(*c, {padding_[0] + col * (cellSize_.x + spacing_.x), padding_[3] + row * (cellSize_.y + spacing_.y)},
          cellSize_);
    ++i;
  }
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int n = static_cast<int>(LaidOutChildren().size());
  int columns = Columns();
  int usedColumns = std::min(n, columns);
  // Rounds up so a part-filled row counts: 7 children in 3 columns take 3 rows.
  int rows = n == 0 ? 0 : (n + columns - 1) / columns;
  float w = usedColumns * cellSize_.x + std::max(0, usedColumns - 1) * spacing_.x + padding_[0] + padding_[2];
  float h = rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y + padding_[1] + padding_[3];
  return {w, h};
}

std::string GridLayoutGroup::TypeName() const { return RegisteredTypeName(*this, "GridLayoutGroup"); }

void GridLayoutGroup::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadGroupSettings(r);
  r.Vec("cellSize", cellSize_);
  r.Vec("spacing", spacing_);
  r.Enum("constraint", constraint_, kConstraints);
  r.Int("constraintCount", constraintCount_);
  if (constraintCount_ < 1) constraintCount_ = 1;
}

void GridLayoutGroup::WriteSettings(json::Json& settings) const {
  WriteGroupSettings(settings);
  settings["cellSize"] = VecToJson(cellSize_);
  settings["spacing"] = VecToJson(spacing_);
  settings["constraint"] = EnumName(constraint_, kConstraints);
  settings["constraintCount"] = constraintCount_;
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Fit() {
  if (IsDestroyed()) return;
  LayoutGroup* group = nullptr;
  for (LayoutGroup* g : Owner().GetComponents<LayoutGroup>()) {
    if (g->Enabled()) {
      group = g;
      break;
    }
  }
  // Without an enabled group there is nothing to measure, and the object keeps its size.
  if (!group) return;
  group->Layout();
  Vec2 want = group->PreferredSize();
  RectTransform& t = Transform();
  if (horizontal_ == FitMode::PreferredSize) t.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
  if (vertical_ == FitMode::PreferredSize) t.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
  // Placed again because stretched children and a flexible grid's column count depend on the size
  // just set.
  group->Layout();
}

std::string ContentSizeFitter::TypeName() const { return RegisteredTypeName(*this, "ContentSizeFitter"); }

void ContentSizeFitter::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Enum("horizontalFit", horizontal_, kFits);
  r.Enum("verticalFit", vertical_, kFits);
}

void ContentSizeFitter::WriteSettings(json::Json& settings) const {
  settings["horizontalFit"] = EnumName(horizontal_, kFits);
  settings["verticalFit"] = EnumName(vertical_, kFits);
}

}  // namespace sl
