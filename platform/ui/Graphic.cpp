/*
 * Holds the defaults that graphics share: the colour mix, a one-quad mesh, and the reading and
 * writing of the common settings.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

Color Graphic::EffectiveColor() const {
  Color c = color_ * tint_;
  // Group alpha scales alpha alone: colour 0.8, tint 0.5 and groups 0.5 give 0.2.
  c.a *= CanvasGroup::EffectiveAlpha(Owner());
  return c;
}

void Graphic::PopulateMesh(UIMesh& mesh) const {
  mesh.Clear();
  mesh.AddQuad(Transform().GetRect(), color_.ToColor32(), Rect(0, 0, 1, 1));
}

// Adds nothing by default; graphics with more to tell the renderer override it.
void Graphic::FillDrawItem(UIDrawItem& item) const {}

Canvas* Graphic::GetCanvas() const { return Canvas::SortingRootOf(Owner()); }

void Graphic::ReadGraphicSettings(const SettingsReader& r) {
  r.ColorValue("color", color_);
  r.Bool("raycastTarget", raycastTarget_);
}

void Graphic::WriteGraphicSettings(json::Json& settings) const {
  settings["color"] = ColorToJson(color_);
  settings["raycastTarget"] = raycastTarget_;
}

}  // namespace sl
