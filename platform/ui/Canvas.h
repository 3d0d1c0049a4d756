#pragma once
// A canvas: the root of a piece of UI drawn and hit-tested together. Canvases
// are drawn by sorting order (higher on top); a canvas inside another one
// belongs to it unless it overrides the sorting, in which case it sorts on its
// own order like a root canvas. Canvases with the same order keep hierarchy
// order (later on top). A disabled canvas hides everything under it.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class Canvas : public Cloneable<Canvas, Behaviour> {
 public:
  Canvas() = default;

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  // The nearest enabled canvas above this one, if any.
  Canvas* ParentCanvas() const;
  // A root canvas or one that overrides the sorting.
  bool IsSortingRoot() const;
  // The order this canvas is drawn with: its own when it is a sorting root,
  // otherwise that of the canvas it belongs to.
  int EffectiveSortingOrder() const;
  // The sorting root that the object belongs to (null outside every canvas).
  static Canvas* SortingRootOf(const GameObject& object);

  std::string TypeName() const override { return RegisteredTypeName(*this, "Canvas"); }
  // Settings: "sortingOrder" (int), "overrideSorting" (bool).
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace sl
