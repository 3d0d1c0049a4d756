/*
 * Shows a long list with few cells by repeating one update until it settles: measure the bound
 * cells, lay the items out along the axis, find which fall in the view window, give back cells
 * outside it, bind missing ones and place them. Operations change the count, sizes, offset or a
 * pending target and then rely on UpdateCells for the rest. Cell code runs in the middle of an
 * update and may call the list again, so operations that use Defer are queued and a nested
 * UpdateCells only requests another pass. LateUpdate picks up changes made without a call.
 */
#include "platform/ui/LoopScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TemplateCellSource.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
// Shared by ReadSettings and WriteSettings, so the names written are the names that can be read
// back.
constexpr std::initializer_list<std::pair<const char*, ScrollDirection>> kDirections = {
    {"Vertical", ScrollDirection::Vertical}, {"Horizontal", ScrollDirection::Horizontal}};
// Bounds the update when cells keep changing size or keep asking for another pass from their
// callbacks.
constexpr int kMaxPasses = 16;
// Differences in pixels up to this count as equal, so rounding in a layout does not cause endless
// updates.
constexpr float kSizeEpsilon = 0.01f;
}  // namespace

// Members are copied one by one, so a new setting has to be added here as well as to ReadSettings
// and WriteSettings. Those left out, such as the offset, the measured sizes and resolved_, start
// at their defaults.
LoopScrollRect::LoopScrollRect(const LoopScrollRect& other)
    : Cloneable<LoopScrollRect, Behaviour>(other),
      totalCount(other.totalCount),
      direction_(other.direction_),
      contentPath_(other.contentPath_),
      viewportPath_(other.viewportPath_),
      content_(other.content_),
      viewport_(other.viewport_),
      cellTemplateName_(other.cellTemplateName_),
      poolSize_(other.poolSize_),
      spacing_(other.spacing_),
      paddingStart_(other.paddingStart_),
      paddingEnd_(other.paddingEnd_),
      defaultCellSize_(other.defaultCellSize_),
      margin_(other.margin_) {}

LoopScrollRect::~LoopScrollRect() = default;

// ---------------------------------------------------------------- set-up

void LoopScrollRect::Resolve() {
  if (resolved_) return;
  // Set before the lookup, so a missing content object is logged once and not on every update.
  resolved_ = true;
  GameObject& self = Owner();
  if (!content_) {
    GameObject* c = nullptr;
    if (!contentPath_.empty()) {
      c = ResolveRelativePath(self, contentPath_);
    } else {
      c = self.Find("Viewport/Content");
      if (!c) c = self.Find("Content");
    }
    if (c) {
      content_ = &c->Transform();
    } else {
      Log::Error("Scroll list '" + self.Path() + "' has no content object (" +
                 (contentPath_.empty() ? std::string("\"Viewport/Content\" or \"Content\"") : "\"" + contentPath_ + "\"") +
                 "); it shows no cells");
    }
  }
  if (!viewport_) {
    GameObject* v = viewportPath_.empty() ? self.Find("Viewport") : ResolveRelativePath(self, viewportPath_);
    // Falling back to the list's own rectangle gives ViewportLength something to measure when
    // there is no separate viewport object.
    viewport_ = v ? &v->Transform() : &self.Transform();
  }
}

void LoopScrollRect::Awake() {
  Resolve();
  UpdateCells();
}

RectTransform* LoopScrollRect::Content() {
  Resolve();
  return content_.Get();
}

RectTransform* LoopScrollRect::Viewport() {
  Resolve();
  return viewport_.Get();
}

void LoopScrollRect::SetContent(RectTransform* content) {
  // The cells go back before the switch; UpdateCells then takes cells again and Bind parents them
  // to the new content.
  ReturnAll();
  content_ = content;
  // The path no longer describes the content in use, and WriteSettings would otherwise still save
  // it.
  contentPath_.clear();
  UpdateCells();
}

void LoopScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  viewportPath_.clear();
  UpdateCells();
}

void LoopScrollRect::SetCellTemplate(GameObject* cellTemplate) {
  SetCellSource(cellTemplate ? std::make_shared<TemplateCellSource>(cellTemplate) : nullptr);
}

void LoopScrollRect::SetCellSource(std::shared_ptr<ILoopCellSource> source) {
  // The queued call holds its own shared pointer, so the source stays alive until the update ends.
  if (Defer([this, source] { SetCellSource(source); })) return;
  // Must come before the assignment below: each bound entry keeps a plain pointer to its source,
  // and replacing ownSource_ may destroy that object.
  ReturnAll();
  ownSource_ = std::move(source);
  // Lets the missing source error be logged once more if the new source is null and the runtime
  // provides none.
  warnedNoSource_ = false;
  UpdateCells();
}

ILoopCellSource* LoopScrollRect::CellSource() const {
  if (ownSource_) return ownSource_.get();
  return IsDestroyed() ? nullptr : GetScene().GetRuntime().Find<ILoopCellSource>();
}

// A null provider returns the list to measured sizes. MeasureBound keeps recording those while a
// provider is set, so they are already there for items that have been bound.
void LoopScrollRect::SetSizeProvider(SizeProvider provider) {
  sizeProvider_ = std::move(provider);
  UpdateCells();
}

// ---------------------------------------------------------------- sizes

float LoopScrollRect::Estimate() const {
  // A configured size wins over the last measured one, which keeps the estimate steady; the final
  // 100 applies only until something has been measured.
  if (defaultCellSize_ > 0.0f) return defaultCellSize_;
  if (lastMeasured_ > 0.0f) return lastMeasured_;
  return 100.0f;
}

float LoopScrollRect::SizeOf(int idx) const {
  if (sizeProvider_) {
    // Starts negative so that a provider call that yields no value falls through to the measured
    // size, as do negative, infinite and NaN results.
    float v = -1.0f;
    Runtime::Guard("size provider of a scroll list", [&] { v = sizeProvider_(idx); });
    if (std::isfinite(v) && v >= 0.0f) return v;
  }
  if (idx >= 0 && static_cast<size_t>(idx) < sizes_.size() && sizes_[idx] >= 0.0f) return sizes_[idx];
  return Estimate();
}

std::optional<float> LoopScrollRect::Measure(GameObject& cell) const {
  if (cell.IsDestroyed()) return std::nullopt;
  for (LayoutElement* le : cell.GetComponents<LayoutElement>()) {
    // The first enabled element with a preferred size of zero or more decides; a negative one
    // means no preference, and the search goes on.
    if (!le->Enabled() || le->IgnoreLayout()) continue;
    float p = IsVertical() ? le->PreferredHeight() : le->PreferredWidth();
    if (p >= 0.0f) return p;
  }
  Vec2 size = cell.Transform().Size();
  return IsVertical() ? size.y : size.x;
}

// Fills one more entry than there are items, the last being the end of the final item. With start
// padding 5, spacing 10 and three items of 50, the entries are 5, 65, 125 and 175.
void LoopScrollRect::ComputePositions() {
  positions_.assign(static_cast<size_t>(totalCount) + 1, 0.0f);
  float at = paddingStart_;
  for (int i = 0; i < totalCount; ++i) {
    positions_[i] = at;
    at += SizeOf(i) + spacing_;
  }
  // The loop adds spacing after the last item too, so it is taken off again; an empty list has had
  // none added.
  positions_[totalCount] = totalCount > 0 ? at - spacing_ : at;
}

float LoopScrollRect::ContentLength() const {
  // The count is public and may have changed since the last layout, which shows as a length
  // mismatch. A change of sizes alone is not noticed here.
  if (positions_.size() != static_cast<size_t>(totalCount) + 1) {
    const_cast<LoopScrollRect*>(this)->ComputePositions();
  }
  return positions_.back() + paddingEnd_;
}

float LoopScrollRect::ViewportLength() const {
  const RectTransform* v = viewport_.Get();
  if (!v) v = &Transform();
  Vec2 size = v->Size();
  return std::max(0.0f, IsVertical() ? size.y : size.x);
}

float LoopScrollRect::MaxScrollOffset() const { return std::max(0.0f, ContentLength() - ViewportLength()); }

float LoopScrollRect::ItemSize(int idx) const { return SizeOf(idx); }

float LoopScrollRect::ItemPosition(int idx) const {
  if (positions_.size() != static_cast<size_t>(totalCount) + 1) const_cast<LoopScrollRect*>(this)->ComputePositions();
  // The index equal to the count is accepted and gives the end of the last item; others out of
  // range give 0.
  if (idx < 0 || idx > totalCount) return 0.0f;
  return positions_[idx];
}

// ---------------------------------------------------------------- binding

bool LoopScrollRect::Defer(std::function<void()> op) {
  if (!updating_) return false;
  deferred_.push_back(std::move(op));
  again_ = true;
  return true;
}

void LoopScrollRect::CallScrollCellIndex(GameObject& cell, int idx) {
  // Works on a copy of the list, because a callback may add or remove components on its own cell.
  std::vector<Component*> components = cell.Components();
  for (Component* c : components) {
    if (c->IsDestroyed()) continue;
    if (auto* sc = dynamic_cast<IScrollCell*>(c)) {
      std::string where = "ScrollCellIndex(" + std::to_string(idx) + ") of '" + cell.Path() + "'";
      Runtime::Guard(where.c_str(), [&] { sc->ScrollCellIndex(idx); });
    }
  }
}

// Takes a cell for an item and shows it there. False means nothing was bound, and UpdateCells then
// stops binding for that pass, since the next item would likely fail the same way.
bool LoopScrollRect::Bind(int idx) {
  RectTransform* content = content_.Get();
  ILoopCellSource* source = CellSource();
  if (!content) return false;
  if (!source) {
    if (!warnedNoSource_) {
      Log::Error("Scroll list '" + Owner().Path() + "' has no cell source (no template, no source given, none provided)");
      warnedNoSource_ = true;
    }
    return false;
  }
  GameObject* cell = nullptr;
  std::string where = "cell source of scroll list '" + Owner().Path() + "'";
  Runtime::Guard(where.c_str(), [&] { cell = source->TakeCell(*this); });
  if (!cell || cell->IsDestroyed()) {
    Log::Error("Scroll list '" + Owner().Path() + "' got no cell for item " + std::to_string(idx));
    return false;
  }
  for (const auto& [i, b] : bound_) {
    // The weak reference is checked too, because a new cell can have the same address as a
    // destroyed one that is still listed.
    if (b.raw == cell && b.cell.Get()) {
      Log::Error("Scroll list '" + Owner().Path() + "' was handed cell '" + cell->Path() + "', which shows item " +
                 std::to_string(i) + " already; it is not used twice");
      return false;
    }
  }
  if (cell->Parent() != &content->Owner()) cell->SetParent(&content->Owner(), false);
  // Recorded before ScrollCellIndex runs, so CellAt already finds the cell from inside that
  // callback. The source is stored with it because the cell must go back to the one it came from,
  // even if CellSource changes later.
  bound_[idx] = Bound{cell, cell, source};
  // Placed before binding so the cell sees where it is; its size is its own
  // until it has been measured.
  PlaceCell(*cell, idx, false);
  cell->SetActive(true);
  CallScrollCellIndex(*cell, idx);
  return true;
}

void LoopScrollRect::ReturnCell(int idx) {
  auto it = bound_.find(idx);
  if (it == bound_.end()) return;
  Bound b = it->second;
  // Erased before any callback runs, so a nested return of the same item finds nothing and the
  // cell is handed back only once.
  bound_.erase(it);
  GameObject* cell = b.cell.Get();
  // A cell destroyed by someone else is simply forgotten.
  if (!cell || cell->IsDestroyed() || !b.source) return;
  for (Component* c : cell->Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* sc = dynamic_cast<IScrollCell*>(c)) {
      std::string at = "ScrollCellReturn of '" + cell->Path() + "'";
      Runtime::Guard(at.c_str(), [&] { sc->ScrollCellReturn(); });
    }
  }
  // ScrollCellReturn may have destroyed the cell, which then must not reach the source.
  if (cell->IsDestroyed()) return;
  std::string where = "cell source of scroll list '" + Owner().Path() + "'";
  Runtime::Guard(where.c_str(), [&] { b.source->ReturnCell(*this, cell); });
}

// Ends because ReturnCell removes the entry even when the cell is gone or a callback fails.
void LoopScrollRect::ReturnAll() {
  while (!bound_.empty()) ReturnCell(bound_.begin()->first);
}

// Pins the cell to the content's start edge and leaves anchors, pivot and size across the axis
// alone. With setSize false the cell keeps its own size, so MeasureBound can read it; sizing it
// first would only read the estimate back.
void LoopScrollRect::PlaceCell(GameObject& cell, int idx, bool setSize) {
  RectTransform& t = cell.Transform();
  float size = SizeOf(idx);
  float pos = idx < static_cast<int>(positions_.size()) ? positions_[idx] : 0.0f;
  Vec2 amin = t.AnchorMin(), amax = t.AnchorMax(), pivot = t.Pivot(), ap = t.AnchoredPosition(), sd = t.SizeDelta();
  if (IsVertical()) {
    amin.y = amax.y = 1.0f;
    pivot.y = 1.0f;
    // The y axis points up, so an item starting at 65 sits at -65 below the top edge.
    ap.y = -pos;
    if (setSize) sd.y = size;
  } else {
    amin.x = amax.x = 0.0f;
    pivot.x = 0.0f;
    ap.x = pos;
    if (setSize) sd.x = size;
  }
  t.SetAnchors(amin, amax);
  t.SetPivot(pivot);
  t.SetAnchoredPosition(ap);
  t.SetSizeDelta(sd);
}

void LoopScrollRect::PlaceContent() {
  RectTransform* c = content_.Get();
  if (!c) return;
  Vec2 amin = c->AnchorMin(), amax = c->AnchorMax(), pivot = c->Pivot(), ap = c->AnchoredPosition(), sd = c->SizeDelta();
  float length = ContentLength();
  if (IsVertical()) {
    amin.y = amax.y = 1.0f;
    pivot.y = 1.0f;
    // Scrolling down moves a vertical content up, hence the positive sign, while a horizontal one
    // moves left.
    ap.y = offset_;
    sd.y = length;
  } else {
    amin.x = amax.x = 0.0f;
    pivot.x = 0.0f;
    ap.x = -offset_;
    sd.x = length;
  }
  c->SetAnchors(amin, amax);
  c->SetPivot(pivot);
  c->SetAnchoredPosition(ap);
  c->SetSizeDelta(sd);
}

// Records the bound cells' sizes and tells whether the layout moved because of them. With a size
// provider it returns false, as positions do not depend on measured sizes then.
bool LoopScrollRect::MeasureBound() {
  bool changed = false;
  for (auto& [idx, b] : bound_) {
    GameObject* cell = b.cell.Get();
    if (!cell || idx >= static_cast<int>(sizes_.size())) continue;
    std::optional<float> m = Measure(*cell);
    if (!m) continue;
    // Before the first measure the item counted as the estimate.
    float before = sizes_[idx] >= 0.0f ? sizes_[idx] : Estimate();
    if (sizes_[idx] < 0.0f || std::abs(sizes_[idx] - *m) > kSizeEpsilon) {
      sizes_[idx] = *m;
      // Must follow the computation of `before`, which may use the old estimate. With no default
      // size, a first cell measuring 60 is compared with 100 and reports a change, and unmeasured
      // items then count as 60.
      lastMeasured_ = *m;
      if (!sizeProvider_ && std::abs(before - *m) > kSizeEpsilon) changed = true;
    }
  }
  return changed;
}

void LoopScrollRect::ClampOffset() {
  // Tested first because a NaN would pass through the clamp unchanged.
  if (!std::isfinite(offset_)) offset_ = 0.0f;
  offset_ = std::clamp(offset_, 0.0f, MaxScrollOffset());
}

// Needs fresh positions, and runs again after each measuring because the target's place in pixels
// moves as estimates become real sizes.
void LoopScrollRect::ApplyTarget() {
  if (!target_) return;
  if (target_->kind == Target::Kind::Cell) {
    int idx = std::clamp(target_->cell, 0, std::max(0, totalCount - 1));
    // Subtracting the start padding makes item 0 give offset 0, and leaves that same gap before
    // any other target item.
    offset_ = totalCount > 0 ? positions_[idx] - paddingStart_ : 0.0f;
  } else {
    float t = std::clamp(target_->normalized, 0.0f, 1.0f);
    // Vertical positions run backwards: 0.25 with a maximum offset of 400 gives 0.75 * 400 = 300.
    offset_ = (IsVertical() ? 1.0f - t : t) * MaxScrollOffset();
  }
}

// Each pass lays out twice, once to choose the items in view and once after new cells have been
// measured. A pass that bound a cell or changed a size is followed by another, since different
// sizes can bring other items into view.
void LoopScrollRect::UpdateCells() {
  if (updating_) {
    again_ = true;
    return;
  }
  if (IsDestroyed()) return;
  Resolve();
  updating_ = true;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    again_ = false;
    if (totalCount < 0) totalCount = 0;
    // Keeps the sizes already measured and marks added items as unmeasured.
    sizes_.resize(static_cast<size_t>(totalCount), -1.0f);
    // Items that are gone give their cells back.
    while (!bound_.empty() && bound_.rbegin()->first >= totalCount) ReturnCell(bound_.rbegin()->first);
    bool changed = MeasureBound();
    ComputePositions();
    ApplyTarget();
    ClampOffset();

    const float start = offset_ - margin_;
    const float end = offset_ + ViewportLength() + margin_;
    // This empty range makes every bound cell leave when no item is in view or there is no content
    // object.
    int first = totalCount, last = -1;
    if (content_.Get()) {
      for (int i = 0; i < totalCount; ++i) {
        float a = positions_[i], b = a + SizeOf(i);
        if (a >= end) break;
        // The second test admits an item of size zero lying exactly on the start edge, which the
        // first would leave out.
        if (b > start || (b == a && a >= start)) {
          first = std::min(first, i);
          last = i;
        }
      }
    }
    // Collected first because ReturnCell erases from the map being walked.
    std::vector<int> leaving;
    for (const auto& [idx, b] : bound_) {
      if (idx < first || idx > last) leaving.push_back(idx);
    }
    // Returned before binding starts, so a source that reuses cells can hand these out again in
    // the same pass.
    for (int idx : leaving) ReturnCell(idx);
    for (int i = first; i <= last; ++i) {
      if (bound_.count(i)) continue;
      if (!Bind(i)) break;
      changed = true;
    }
    if (MeasureBound()) changed = true;
    ComputePositions();
    ApplyTarget();
    ClampOffset();
    for (auto& [idx, b] : bound_) {
      if (GameObject* cell = b.cell.Get()) PlaceCell(*cell, idx, true);
    }
    PlaceContent();
    if (!changed && !again_) break;
  }
  // A target applies to one update; kept longer, it would pull the list back after each later
  // scroll.
  target_.reset();
  lastViewport_ = ViewportLength();
  // Cleared before the queue runs, otherwise each operation would only queue itself again.
  updating_ = false;
  if (!deferred_.empty()) {
    // Moved out first, because each operation may run a whole update that fills and empties the
    // queue itself.
    auto ops = std::move(deferred_);
    deferred_.clear();
    for (auto& op : ops) op();
  }
}

// ---------------------------------------------------------------- operations

void LoopScrollRect::SetTotalCount(int count) {
  if (Defer([this, count] { SetTotalCount(count); })) return;
  totalCount = std::max(0, count);
  UpdateCells();
}

void LoopScrollRect::RefillCells(int offset) {
  if (Defer([this, offset] { RefillCells(offset); })) return;
  ReturnAll();
  if (totalCount < 0) totalCount = 0;
  // Unlike the resize in UpdateCells, this also drops existing measurements, so changed data
  // cannot inherit old sizes.
  sizes_.assign(static_cast<size_t>(totalCount), -1.0f);
  offset_ = 0.0f;
  target_ = Target{Target::Kind::Cell, std::max(0, offset), 0.0f};
  UpdateCells();
}

void LoopScrollRect::RefreshCells() {
  if (Defer([this] { RefreshCells(); })) return;
  Resolve();
  // Held during the callbacks so that operations they call are queued and do not alter the bound
  // cells; the UpdateCells below runs them.
  updating_ = true;
  std::vector<std::pair<int, GameObject*>> cells = BoundCells();
  for (const auto& [idx, cell] : cells) {
    // Cells beyond a lowered count are skipped here, and UpdateCells gives them back.
    if (idx < totalCount && cell && !cell->IsDestroyed()) CallScrollCellIndex(*cell, idx);
  }
  updating_ = false;
  UpdateCells();
}

void LoopScrollRect::ClearCells() {
  if (Defer([this] { ClearCells(); })) return;
  ReturnAll();
  totalCount = 0;
  sizes_.clear();
  offset_ = 0.0f;
  target_.reset();
  UpdateCells();
}

void LoopScrollRect::AppendItem() {
  if (Defer([this] { AppendItem(); })) return;
  totalCount = std::max(0, totalCount) + 1;
  UpdateCells();
}

void LoopScrollRect::ScrollToCell(int idx) {
  if (Defer([this, idx] { ScrollToCell(idx); })) return;
  // Any index is accepted; ApplyTarget clamps it to the count at that time.
  target_ = Target{Target::Kind::Cell, idx, 0.0f};
  UpdateCells();
}

float LoopScrollRect::VerticalNormalizedPosition() const {
  if (!IsVertical()) return 0.0f;
  float max = MaxScrollOffset();
  // Content that fits the view counts as being at the top. Otherwise offset 300 of 400 gives 0.25.
  return max > 0.0f ? 1.0f - offset_ / max : 1.0f;
}

void LoopScrollRect::SetVerticalNormalizedPosition(float value) {
  if (!IsVertical() || !std::isfinite(value)) return;
  if (Defer([this, value] { SetVerticalNormalizedPosition(value); })) return;
  target_ = Target{Target::Kind::Normalized, 0, value};
  UpdateCells();
}

float LoopScrollRect::HorizontalNormalizedPosition() const {
  if (IsVertical()) return 0.0f;
  float max = MaxScrollOffset();
  return max > 0.0f ? offset_ / max : 0.0f;
}

void LoopScrollRect::SetHorizontalNormalizedPosition(float value) {
  if (IsVertical() || !std::isfinite(value)) return;
  if (Defer([this, value] { SetHorizontalNormalizedPosition(value); })) return;
  target_ = Target{Target::Kind::Normalized, 0, value};
  UpdateCells();
}

void LoopScrollRect::SetScrollOffset(float pixels) {
  if (Defer([this, pixels] { SetScrollOffset(pixels); })) return;
  offset_ = std::isfinite(pixels) ? pixels : 0.0f;
  // A target left in place would overwrite this offset in ApplyTarget.
  target_.reset();
  UpdateCells();
}

// Entries whose cell no longer exists are left out, so the result can be shorter than BoundCount.
std::vector<std::pair<int, GameObject*>> LoopScrollRect::BoundCells() const {
  std::vector<std::pair<int, GameObject*>> out;
  for (const auto& [idx, b] : bound_) {
    if (GameObject* c = b.cell.Get()) out.emplace_back(idx, c);
  }
  return out;
}

GameObject* LoopScrollRect::CellAt(int idx) const {
  auto it = bound_.find(idx);
  return it == bound_.end() ? nullptr : it->second.cell.Get();
}

// Spacing, padding, margin and direction are not compared here; changing them shows at the next
// update.
void LoopScrollRect::LateUpdate() {
  // Counts set directly, cells that changed size (a cell unfolded by a tap)
  // and a resized view are picked up here.
  bool stale = sizes_.size() != static_cast<size_t>(std::max(0, totalCount)) ||
               std::abs(ViewportLength() - lastViewport_) > kSizeEpsilon;
  if (!stale) {
    for (const auto& [idx, b] : bound_) {
      GameObject* cell = b.cell.Get();
      if (!cell) {
        stale = true;
        break;
      }
      std::optional<float> m = Measure(*cell);
      // An item not measured yet holds -1, so any measured size counts as different.
      if (m && idx < static_cast<int>(sizes_.size()) && std::abs(*m - sizes_[idx]) > kSizeEpsilon) {
        stale = true;
        break;
      }
    }
  }
  if (stale) UpdateCells();
}

// ---------------------------------------------------------------- dragging

float LoopScrollRect::ContentScale() const {
  const RectTransform* c = content_.Get();
  Vec2 s = c ? c->WorldScale() : Transform().WorldScale();
  float k = IsVertical() ? s.y : s.x;
  // Guards the division in OnDrag when the content is scaled to nothing.
  return k == 0.0f ? 1.0f : k;
}

void LoopScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  dragging_ = true;
  dragStartOffset_ = offset_;
  // Starts from the press position, so movement made before the drag was recognised counts too.
  dragStartPointer_ = e.pressPosition;
}

void LoopScrollRect::OnDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  if (!dragging_) OnBeginDrag(e);
  // Measured from the start of the drag, so clamped steps add no drift. From offset 100 at scale
  // 2, a pointer y grown by 60 gives 130 in a vertical list.
  Vec2 moved = (e.position - dragStartPointer_) / ContentScale();
  SetScrollOffset(IsVertical() ? dragStartOffset_ + moved.y : dragStartOffset_ - moved.x);
}

void LoopScrollRect::OnEndDrag(PointerEventData& e) { dragging_ = false; }

// ---------------------------------------------------------------- settings

void LoopScrollRect::RemapReferences(const CloneMap& map) {
  // The copy constructor took over references to the original's objects; these lines swap them for
  // the mapped ones. Clearing resolved_ lets Resolve look up by path whatever is still null.
  content_ = map.Map(content_);
  viewport_ = map.Map(viewport_);
  resolved_ = false;
}

void LoopScrollRect::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Enum("direction", direction_, kDirections);
  r.String("content", contentPath_);
  r.String("viewport", viewportPath_);
  r.String("cellTemplate", cellTemplateName_);
  r.Int("poolSize", poolSize_);
  // Negative values become 0 here as in SetPoolSize; margin and count are limited likewise below.
  poolSize_ = std::max(0, poolSize_);
  r.Float("spacing", spacing_);
  r.Float("paddingStart", paddingStart_);
  r.Float("paddingEnd", paddingEnd_);
  r.Float("defaultCellSize", defaultCellSize_);
  r.Float("margin", margin_);
  margin_ = std::max(0.0f, margin_);
  r.Int("totalCount", totalCount);
  totalCount = std::max(0, totalCount);
}

void LoopScrollRect::WriteSettings(json::Json& settings) const {
  settings["direction"] = EnumName(direction_, kDirections);
  // Paths are written only when set, so a list using the default names goes on using them after
  // being read back.
  if (!contentPath_.empty()) settings["content"] = contentPath_;
  if (!viewportPath_.empty()) settings["viewport"] = viewportPath_;
  settings["cellTemplate"] = cellTemplateName_;
  settings["poolSize"] = poolSize_;
  settings["spacing"] = FloatToJson(spacing_);
  settings["paddingStart"] = FloatToJson(paddingStart_);
  settings["paddingEnd"] = FloatToJson(paddingEnd_);
  settings["defaultCellSize"] = FloatToJson(defaultCellSize_);
  settings["margin"] = FloatToJson(margin_);
  settings["totalCount"] = totalCount;
}

}  // namespace sl
