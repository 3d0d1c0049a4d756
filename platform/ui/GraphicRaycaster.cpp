/*
 * Decides whether a canvas object takes hits: one enabled raycaster is enough, and so is having
 * none.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/scene/GameObject.h"

namespace sl {

bool GraphicRaycaster::AllowsHits(const GameObject& canvasObject) {
  bool any = false;
  for (GraphicRaycaster* r : canvasObject.GetComponents<GraphicRaycaster>()) {
    if (r->Enabled()) return true;
    any = true;
  }
  return !any;
}

}  // namespace sl
