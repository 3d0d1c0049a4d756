#pragma once
// The base of everything drawn: a colour, whether pointer hits stop on it,
// the tint a selectable's colour transition puts on it, and the mesh and
// draw data it gives the renderer. Graphics are drawn and hit-tested only
// under a canvas, in hierarchy order within it (later ones on top).
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/UIMesh.h"

namespace sl {

class Canvas;
class SettingsReader;
struct UIDrawItem;

class Graphic : public Behaviour {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // Set by a selectable's colour transition; white when none.
  const Color& Tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  // colour x tint, with the alpha of the canvas groups above multiplied in:
  // what the renderer draws with.
  Color EffectiveColor() const;

  // Whether pointer hits may stop on this graphic at all (the point, masks,
  // groups and filters are checked by the raycaster).
  virtual bool IsRaycastTarget() const { return raycastTarget_; }

  // The vertices to draw, in the graphic's own space, coloured with the
  // graphic's own colour; the renderer multiplies in the tint and the group
  // alpha (see UIDrawItem). The default is one quad over the rectangle.
  virtual void PopulateMesh(UIMesh& mesh) const;

  // What the renderer needs beyond the rectangle and colour (sprite, text).
  virtual void FillDrawItem(UIDrawItem& item) const;

  // The sorting root this graphic is drawn under; null outside every canvas.
  Canvas* GetCanvas() const;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) = default;

  // Settings shared by every graphic: "color", "raycastTarget".
  void ReadGraphicSettings(const SettingsReader& r);
  void WriteGraphicSettings(json::Json& settings) const;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace sl
