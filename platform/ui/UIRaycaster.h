#pragma once
// The order graphics are drawn in and the hit test that follows it.
//
// Canvases that sort on their own (root canvases and those that override the
// sorting) are drawn by sorting order, lowest first; equal orders keep
// hierarchy order. Within one, graphics are drawn in hierarchy order, depth
// first, so later siblings and children lie on top. Only live objects count
// (active in the hierarchy, enabled graphics, not destroyed), and nothing
// outside a canvas is drawn or hit.
//
// A point hits a graphic when the graphic is a raycast target, the point
// lies in its rectangle, no mask above it leaves the point out, no canvas
// group above it lets raycasts through, and no hit-test filter on it or
// above it refuses the point. The topmost such graphic is the hit; a refused
// graphic lets the point pass to the graphics below. A canvas whose
// raycasters are all disabled is drawn but never hit (GraphicRaycaster).
#include <vector>

#include "platform/scene/Geometry.h"

namespace sl {

class Canvas;
class GameObject;
class Graphic;
class Scene;

struct UICanvasBatch {
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  std::vector<Graphic*> graphics;  // back to front
  bool takesHits = true;           // see GraphicRaycaster
};

struct UIRaycastHit {
  Graphic* graphic = nullptr;
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
};

class UIRaycaster {
 public:
  // Back to front.
  static std::vector<UICanvasBatch> Batches(const Scene& scene);
  // Every graphic hit at the point, front to back.
  static std::vector<UIRaycastHit> RaycastAll(const Scene& scene, Vec2 point);
  // The object of the topmost hit, or null.
  static GameObject* Raycast(const Scene& scene, Vec2 point);
  // Whether this one graphic would take a hit at the point (it may still lie
  // under another).
  static bool Accepts(const Graphic& graphic, Vec2 point);
};

}  // namespace sl
