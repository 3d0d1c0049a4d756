#pragma once
// What the recycling scroll list needs of its cells and of whoever supplies
// them.
#include "platform/scene/Geometry.h"

namespace sl {

class GameObject;
class LoopScrollRect;

// Implemented by a component on a cell's root object: the list calls it each
// time the cell is bound to item `idx` (a cell object is reused for any item).
class IScrollCell {
 public:
  virtual ~IScrollCell() = default;
  virtual void ScrollCellIndex(int idx) = 0;
  // Called once when the list gives the cell back to its source (scrolled
  // out, the count shrunk, the list cleared), before the source takes it:
  // the place to let go of what the item's binding started.
  virtual void ScrollCellReturn() {}
};

// Supplies and takes back cell objects. The list returns each cell it took
// exactly once, when the cell is no longer bound to any item. A source may
// be given to a list, or provided to the whole runtime
// (runtime.Provide<sl::ILoopCellSource>(&pool)) for every list without one;
// it reads the list's CellTemplateName() and PoolSize().
class ILoopCellSource {
 public:
  virtual ~ILoopCellSource() = default;
  // A live cell object (active or not), or null when none can be had.
  virtual GameObject* TakeCell(LoopScrollRect& list) = 0;
  virtual void ReturnCell(LoopScrollRect& list, GameObject* cell) = 0;
};

}  // namespace sl
