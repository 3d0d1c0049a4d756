/*
 * Walks the object trees into a back-to-front list of graphics grouped by canvas, then answers hit
 * tests by reading that list in reverse, so hits follow the drawing order. Both raycasts start
 * from Batches, which walks the scene anew on each call, so the raw pointers in a result are good
 * only while their objects live. Accepts judges one graphic alone; the order and the canvas's
 * takesHits flag are left to the two raycasts.
 */
#include "platform/ui/UIRaycaster.h"

#include <algorithm>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEvents.h"

namespace sl {

namespace {

struct Collector {
  std::vector<UICanvasBatch> batches;

  // `current` is the index of the batch that takes graphics here, or -1 outside a canvas. It is an
  // index because push_back may move the batches, and it is passed by value so a nested canvas
  // redirects its own subtree only; later siblings go on in the outer batch.
  void Visit(GameObject* o, int current) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) return;
    bool disabledCanvas = false;
    Canvas* enabled = nullptr;
    for (Canvas* c : o->GetComponents<Canvas>()) {
      if (c->Enabled()) {
        enabled = c;
        break;
      }
      disabledCanvas = true;
    }
    // A canvas switched off hides everything under it.
    if (!enabled && disabledCanvas) return;
    // A nested canvas that does not override the sorting opens no batch, so its graphics join the
    // outer one.
    if (enabled && (current < 0 || enabled->OverrideSorting())) {
      batches.push_back(UICanvasBatch{enabled, enabled->SortingOrder(), {}, GraphicRaycaster::AllowsHits(*o)});
      current = static_cast<int>(batches.size()) - 1;
    }
    if (current >= 0) {
      for (Graphic* g : o->GetComponents<Graphic>()) {
        if (g->IsActiveAndEnabled()) batches[current].graphics.push_back(g);
      }
    }
    for (GameObject* child : o->Children()) Visit(child, current);
  }
};

bool FiltersAccept(const GameObject& start, Vec2 point) {
  for (const GameObject* o = &start; o; o = o->Parent()) {
    for (Component* c : o->Components()) {
      if (c->IsDestroyed()) continue;
      auto* f = dynamic_cast<IRaycastFilter*>(c);
      if (!f) continue;
      // A filter that is also a Behaviour has a say only while active and enabled.
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->IsActiveAndEnabled()) continue;
      if (!f->IsRaycastLocationValid(point)) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<UICanvasBatch> UIRaycaster::Batches(const Scene& scene) {
  Collector col;
  for (GameObject* root : scene.RootObjects()) col.Visit(root, -1);
  for (GameObject* root : scene.PersistentObjects()) col.Visit(root, -1);
  // The sort must be stable: orders 1, 0, 1 become 0, 1, 1 with the two equal ones still in walk
  // order. Persistent roots are walked last, so they lie above scene canvases of the same order.
  std::stable_sort(col.batches.begin(), col.batches.end(),
                   [](const UICanvasBatch& a, const UICanvasBatch& b) { return a.sortingOrder < b.sortingOrder; });
  return std::move(col.batches);
}

bool UIRaycaster::Accepts(const Graphic& g, Vec2 point) {
  if (!g.IsActiveAndEnabled() || !g.IsRaycastTarget()) return false;
  const GameObject& o = g.Owner();
  if (!o.Transform().Contains(point)) return false;
  if (Mask::IsClippedOut(o, point)) return false;
  if (!CanvasGroup::AllowsRaycasts(o)) return false;
  return FiltersAccept(o, point);
}

std::vector<UIRaycastHit> UIRaycaster::RaycastAll(const Scene& scene, Vec2 point) {
  std::vector<UIRaycastHit> hits;
  std::vector<UICanvasBatch> batches = Batches(scene);
  for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
    if (!b->takesHits) continue;
    for (auto g = b->graphics.rbegin(); g != b->graphics.rend(); ++g) {
      if (Accepts(**g, point)) hits.push_back(UIRaycastHit{*g, &(*g)->Owner(), b->canvas, b->sortingOrder});
    }
  }
  return hits;
}

// Takes the same path as RaycastAll but stops at the first graphic accepted, so the ones below it
// are not tested.
GameObject* UIRaycaster::Raycast(const Scene& scene, Vec2 point) {
  std::vector<UICanvasBatch> batches = Batches(scene);
  for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
    if (!b->takesHits) continue;
    for (auto g = b->graphics.rbegin(); g != b->graphics.rend(); ++g) {
      if (Accepts(**g, point)) return &(*g)->Owner();
    }
  }
  return nullptr;
}

}  // namespace sl
