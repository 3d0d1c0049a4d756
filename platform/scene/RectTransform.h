#pragma once
// Where an object sits on screen. Every game object has exactly one.
//
// The rectangle is placed inside its parent's rectangle (the screen for a root
// object) the way a UI toolkit does it:
//   - anchorMin / anchorMax are fractions of the parent rectangle; they give
//     the anchor rectangle (a point when both are equal);
//   - the size is the anchor rectangle's size plus sizeDelta;
//   - pivot is the fraction of its own rectangle that the position refers to;
//   - anchoredPosition is where the pivot sits relative to the point of the
//     anchor rectangle at the pivot fraction;
//   - localScale scales the rectangle and everything under it about the pivot.
// A rotation (degrees, counter-clockwise about the pivot) turns what is
// drawn of the object and everything under it; layout, rectangles and
// hit-tests keep the unturned rectangle. All coordinates are screen pixels with the origin
// at the bottom-left and y up (Geometry.h). A root object's parent rectangle
// is the whole screen, (0, 0) to (width, height).
#include <array>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"

namespace sl {

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 LocalScale() const { return localScale_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
  void SetLocalScale(Vec2 v) { localScale_ = v; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  // Whether this object or one above it is turned.
  bool DrawnRotated() const;
  // A screen point of the unturned layout where it is drawn, every turn of
  // this object and those above applied (innermost first).
  Vec2 TurnForDrawing(Vec2 screenPoint) const;

  // Anchors (0, 0)-(1, 1), position 0, size difference 0: covers the parent.
  void StretchToParent();

  // The rectangle in its own space, relative to the pivot, before scaling.
  Rect GetRect() const;
  Vec2 Size() const { return GetRect().Size(); }
  // Changes sizeDelta so that the size along `axis` becomes `size` with the
  // current anchors and parent.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(Vec2 size);

  // The pivot's position in the parent's space (relative to the parent's pivot).
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 position);

  // The pivot's position on screen, and the scale of the whole chain.
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 position);
  Vec2 WorldScale() const;

  // The rectangle on screen.
  Rect WorldRect() const;
  // Its four corners on screen: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;

  // A screen point in this rectangle's own space (relative to the pivot);
  // nothing when a scale on the way is 0, which maps no point back.
  std::optional<Vec2> ScreenPointToLocalPoint(Vec2 screenPoint) const;
  Vec2 LocalPointToScreenPoint(Vec2 localPoint) const;
  // Whether the screen point lies inside WorldRect (half-open, see Rect).
  bool Contains(Vec2 screenPoint) const;

  std::string TypeName() const override { return "RectTransform"; }
  std::unique_ptr<Component> Clone() const override;
  // Settings: "anchorMin", "anchorMax", "pivot", "anchoredPosition",
  // "sizeDelta", "localScale", each [x, y] (an {"x": .., "y": ..} object is
  // read too), and "localRotation" (degrees).
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  friend class Scene;
  void CopyValuesFrom(const RectTransform& other) {
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    anchoredPosition_ = other.anchoredPosition_;
    sizeDelta_ = other.sizeDelta_;
    localScale_ = other.localScale_;
    localRotation_ = other.localRotation_;
  }

  struct Placement {
    Vec2 parentWorldPos;    // the parent's pivot on screen (origin for roots)
    Vec2 parentWorldScale;  // the parent's world scale (1 for roots)
    Vec2 localPos;          // own pivot in the parent's space
    Vec2 size;              // own size
  };
  // Walks up once and back down, so every query is linear in the depth.
  Placement Resolve() const;
  Vec2 AnchorReference(const Rect& parentRect) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0.0f, 0.0f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 localScale_{1.0f, 1.0f};
  float localRotation_ = 0.0f;
};

}  // namespace sl
