#pragma once
// Marks a canvas as taking pointer hits. Canvases take hits by default; a
// canvas whose object carries raycasters that are all disabled takes none
// (its graphics are still drawn), which is how a form is made deaf to the
// pointer while it stays on screen.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class GameObject;

class GraphicRaycaster : public Cloneable<GraphicRaycaster, Behaviour> {
 public:
  GraphicRaycaster() = default;

  // False when the object has raycasters and none of them is enabled.
  static bool AllowsHits(const GameObject& canvasObject);

  std::string TypeName() const override { return RegisteredTypeName(*this, "GraphicRaycaster"); }
};

}  // namespace sl
