#pragma once
// A recycling scroll list, vertical or horizontal: `totalCount` items, of
// which only those in view (plus `margin` pixels on each side) have a cell.
// Cells come from a cell source (a template to copy, the game's cell pool, or
// the source the runtime provides), are placed under the content one after
// the other, and are bound to their item by IScrollCell::ScrollCellIndex on
// the cell's components. A cell that leaves the view goes back to its source
// at once, exactly once.
//
// Item sizes along the axis come from a size provider when one is set,
// otherwise from the bound cell after binding (its LayoutElement's preferred
// size, else its rectangle); items not measured yet count as the default
// cell size (or the last size measured). The list sets each cell's size along
// the axis to its item size.
//
// Scroll position: an offset in pixels from the start (the top of a vertical
// list, the left of a horizontal one), clamped to the content. Normalised
// positions follow the toolkit convention: vertical 1 at the top and 0 at the
// bottom, horizontal 0 at the left and 1 at the right. Dragging scrolls (the
// content follows the pointer from where it went down); drags that start on a
// cell reach the list unless the cell takes drags itself (see
// DragPassThrough). There is no inertia or elastic overscroll.
//
// Settings: "direction" ("Vertical", "Horizontal"), "content" and "viewport"
// (paths from this object; by default "Viewport/Content", else "Content",
// and "Viewport", else the list itself), "cellTemplate" (the name a pool
// source looks the template up by), "poolSize", "spacing", "paddingStart",
// "paddingEnd", "defaultCellSize", "margin", "totalCount".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollCell.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class GameObject;
class RectTransform;

enum class ScrollDirection { Vertical = 0, Horizontal };

class LoopScrollRect : public Cloneable<LoopScrollRect, Behaviour>,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  using SizeProvider = std::function<float(int idx)>;

  LoopScrollRect() = default;
  // A copy has the same settings and no cells, source or size provider.
  LoopScrollRect(const LoopScrollRect& other);
  ~LoopScrollRect() override;

  // The number of items. Code may set it directly and then call RefillCells
  // or RefreshCells; the list also notices a change by itself at the end of
  // the frame.
  int totalCount = 0;

  ScrollDirection Direction() const { return direction_; }
  void SetDirection(ScrollDirection d) { direction_ = d; }
  bool IsVertical() const { return direction_ == ScrollDirection::Vertical; }

  RectTransform* Content();
  RectTransform* Viewport();
  void SetContent(RectTransform* content);
  void SetViewport(RectTransform* viewport);

  const std::string& CellTemplateName() const { return cellTemplateName_; }
  void SetCellTemplateName(std::string name) { cellTemplateName_ = std::move(name); }
  int PoolSize() const { return poolSize_; }
  void SetPoolSize(int size) { poolSize_ = size < 0 ? 0 : size; }

  // Cells copied from this template (kept for reuse by the list).
  void SetCellTemplate(GameObject* cellTemplate);
  // Cells from this source. The cells bound now go back to the old source.
  void SetCellSource(std::shared_ptr<ILoopCellSource> source);
  // The source in use: the list's own, else the one the runtime provides.
  ILoopCellSource* CellSource() const;
  void SetSizeProvider(SizeProvider provider);

  float Spacing() const { return spacing_; }
  void SetSpacing(float v) { spacing_ = v; }
  float PaddingStart() const { return paddingStart_; }
  float PaddingEnd() const { return paddingEnd_; }
  void SetPadding(float start, float end) { paddingStart_ = start; paddingEnd_ = end; }
  float DefaultCellSize() const { return defaultCellSize_; }
  void SetDefaultCellSize(float v) { defaultCellSize_ = v; }
  float Margin() const { return margin_; }
  void SetMargin(float v) { margin_ = v < 0.0f ? 0.0f : v; }

  // ---- operations ----
  // Sets the count and shows what is now in view (bound cells stay bound).
  void SetTotalCount(int count);
  // Gives every cell back, forgets the measured sizes and builds the view
  // again with item `offset` at the start.
  void RefillCells(int offset = 0);
  // Binds every cell in view again to its item (data changed in place).
  void RefreshCells();
  // Gives every cell back; the count becomes 0.
  void ClearCells();
  // One more item at the end; its cell is built when it is in view.
  void AppendItem();
  // Scrolls so that item `idx` starts the view (as far as the content allows).
  void ScrollToCell(int idx);

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float ScrollOffset() const { return offset_; }
  void SetScrollOffset(float pixels);
  float MaxScrollOffset() const;
  float ContentLength() const;
  float ViewportLength() const;

  // ---- what is bound ----
  // Item index and cell, in item order.
  std::vector<std::pair<int, GameObject*>> BoundCells() const;
  GameObject* CellAt(int idx) const;
  size_t BoundCount() const { return bound_.size(); }
  // The size and start (from the content's start) of an item as the list
  // counts them now.
  float ItemSize(int idx) const;
  float ItemPosition(int idx) const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  bool IsDragging() const { return dragging_; }

  void RemapReferences(const CloneMap& map) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "LoopScrollRect"); }
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override { dragging_ = false; }

 private:
  struct Bound {
    WeakRef<GameObject> cell;
    GameObject* raw = nullptr;
    ILoopCellSource* source = nullptr;
  };
  struct Target {
    enum class Kind { Cell, Normalized } kind = Kind::Cell;
    int cell = 0;
    float normalized = 0.0f;
  };

  void Resolve();
  // Brings the cells up to date with the count, sizes and offset.
  void UpdateCells();
  bool Defer(std::function<void()> op);
  void ComputePositions();
  float SizeOf(int idx) const;
  float Estimate() const;
  std::optional<float> Measure(GameObject& cell) const;
  bool Bind(int idx);
  void CallScrollCellIndex(GameObject& cell, int idx);
  void ReturnCell(int idx);
  void ReturnAll();
  void PlaceCell(GameObject& cell, int idx, bool setSize);
  void PlaceContent();
  bool MeasureBound();
  void ApplyTarget();
  void ClampOffset();
  float ContentScale() const;

  ScrollDirection direction_ = ScrollDirection::Vertical;
  std::string contentPath_;
  std::string viewportPath_;
  WeakRef<RectTransform> content_;
  WeakRef<RectTransform> viewport_;
  bool resolved_ = false;
  std::string cellTemplateName_;
  int poolSize_ = 5;
  float spacing_ = 0.0f;
  float paddingStart_ = 0.0f;
  float paddingEnd_ = 0.0f;
  float defaultCellSize_ = 0.0f;
  float margin_ = 0.0f;

  std::shared_ptr<ILoopCellSource> ownSource_;
  SizeProvider sizeProvider_;

  std::map<int, Bound> bound_;
  std::vector<float> sizes_;      // measured, -1 when not yet
  std::vector<float> positions_;  // start of each item, plus the end
  float lastMeasured_ = -1.0f;
  float offset_ = 0.0f;
  float lastViewport_ = -1.0f;
  std::optional<Target> target_;

  bool updating_ = false;
  bool again_ = false;
  std::vector<std::function<void()>> deferred_;
  bool warnedNoSource_ = false;

  bool dragging_ = false;
  float dragStartOffset_ = 0.0f;
  Vec2 dragStartPointer_;
};

}  // namespace sl
