#pragma once
// A 2D box: a size and an offset from the object's pivot. Kept for the game
// objects that carry one (a renderer or a physics step may read it); UI
// pointer hits go by graphics, not colliders.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class BoxCollider2D : public Cloneable<BoxCollider2D, Behaviour> {
 public:
  BoxCollider2D() = default;

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  // The box on screen: offset and size scaled like the object.
  Rect WorldBounds() const;

  std::string TypeName() const override { return RegisteredTypeName(*this, "BoxCollider2D"); }
  // Settings: "size" [w, h], "offset" [x, y].
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
  Vec2 offset_;
};

}  // namespace sl
