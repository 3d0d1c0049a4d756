#pragma once
// A plain scroll view: dragging moves its content inside the viewport,
// clamped so the content never leaves a gap at either end (no inertia, no
// elastic overshoot). Content shorter than the viewport stays at its top
// (or left). Positions are in the content's parent's space; normalized
// positions run 0..1, vertical 1 at the top as scroll bars show them.
//
// Settings: "content" and "viewport" (paths from this object; defaults
// "Viewport/Content" or "Content", and "Viewport" or this object),
// "horizontal", "vertical" (which axes move; vertical only by default).
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"

namespace sl {

class ScrollRect : public Cloneable<ScrollRect, Behaviour>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  RectTransform* Content();
  RectTransform* Viewport();
  void SetContent(RectTransform* content) { content_ = content; }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool Horizontal() const { return horizontal_; }
  bool Vertical() const { return vertical_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  void SetVertical(bool v) { vertical_ = v; }

  // How far the content can move on screen along each axis (0 when it fits).
  Vec2 ScrollRange();
  float VerticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  // Pulls the content back inside its bounds (after its size changed, say).
  void Clamp();

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  void RemapReferences(const CloneMap& map) override;
  std::string TypeName() const override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void LateUpdate() override;
  void OnDisable() override { dragging_ = false; }

 private:
  void Resolve();
  // The content moved by `screenDelta` on screen.
  void MoveContent(Vec2 screenDelta);

  std::string contentPath_;
  std::string viewportPath_;
  WeakRef<RectTransform> content_;
  WeakRef<RectTransform> viewport_;
  bool resolved_ = false;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool dragging_ = false;
  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
};

}  // namespace sl
