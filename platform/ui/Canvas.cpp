/*
 * Finds the canvas that decides the drawing order by walking up the hierarchy. An object on the
 * way counts through its first enabled canvas, and the search for a sorting root ends at one that
 * overrides the sorting or has no canvas above it.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
Canvas* EnabledCanvasOn(const GameObject& o) {
  for (Canvas* c : o.GetComponents<Canvas>()) {
    if (c->Enabled()) return c;
  }
  return nullptr;
}
}  // namespace

Canvas* Canvas::ParentCanvas() const {
  for (GameObject* o = Owner().Parent(); o; o = o->Parent()) {
    if (Canvas* c = EnabledCanvasOn(*o)) return c;
  }
  return nullptr;
}

bool Canvas::IsSortingRoot() const { return overrideSorting_ || ParentCanvas() == nullptr; }

int Canvas::EffectiveSortingOrder() const {
  // A canvas of order 5 inside a root of order 2 gets 2, or 5 if it overrides. A canvas that is
  // not a root has a parent canvas, so the loop ends on a root.
  const Canvas* c = this;
  while (c && !c->IsSortingRoot()) c = c->ParentCanvas();
  return c ? c->sortingOrder_ : sortingOrder_;
}

Canvas* Canvas::SortingRootOf(const GameObject& object) {
  // Starts at the object itself, so a canvas on it counts too.
  for (const GameObject* o = &object; o; o = o->Parent()) {
    if (Canvas* c = EnabledCanvasOn(*o)) {
      if (c->IsSortingRoot()) return c;
    }
  }
  return nullptr;
}

void Canvas::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Int("sortingOrder", sortingOrder_);
  r.Bool("overrideSorting", overrideSorting_);
}

void Canvas::WriteSettings(json::Json& settings) const {
  settings["sortingOrder"] = sortingOrder_;
  settings["overrideSorting"] = overrideSorting_;
}

}  // namespace sl
