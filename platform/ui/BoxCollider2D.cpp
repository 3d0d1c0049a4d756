/*
 * Works out a box's bounds on screen from its local size and offset, and loads and saves those two
 * values.
 */
#include "platform/ui/BoxCollider2D.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

Rect BoxCollider2D::WorldBounds() const {
  Vec2 centre = Transform().LocalPointToScreenPoint(offset_);
  Vec2 scale = Transform().WorldScale();
  // The size is scaled but not rotated: (2, 1) at scale (3, 2) gives 6 by 2, reaching 3 and 1 from
  // the centre.
  Vec2 size = Vec2::Scale(size_, scale);
  return Rect::FromCorners(centre - size * 0.5f, centre + size * 0.5f);
}

void BoxCollider2D::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Vec("size", size_);
  r.Vec("offset", offset_);
}

void BoxCollider2D::WriteSettings(json::Json& settings) const {
  settings["size"] = VecToJson(size_);
  settings["offset"] = VecToJson(offset_);
}

}  // namespace sl
