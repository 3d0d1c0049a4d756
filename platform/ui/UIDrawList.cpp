/*
 * Turns the raycaster's batches into a flat list of draw items, keeping their order. Each graphic
 * gets its common placement, clip and colour values first, then adds its own mesh and details, and
 * a text may finally receive the caret of the focused field showing it.
 */
#include "platform/ui/UIDrawList.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIRaycaster.h"

namespace sl {

namespace {
// The focused input field that shows its text in `text`, if any.
const InputField* FieldShowing(const Graphic& g) {
  // The field may sit on the graphic's own object or on any ancestor, so the walk goes up to the
  // root.
  for (const GameObject* o = &g.Owner(); o; o = o->Parent()) {
    for (InputField* f : o->GetComponents<InputField>()) {
      if (f->TextComponent() == &g && f->IsFocused()) return f;
    }
  }
  return nullptr;
}

bool HiddenMaskGraphic(const Graphic& g) {
  // A disabled mask hides nothing, whatever its ShowMaskGraphic setting.
  for (Mask* m : g.Owner().GetComponents<Mask>()) {
    if (m->Enabled() && !m->ShowMaskGraphic()) return true;
  }
  return false;
}
}  // namespace

std::vector<UIDrawItem> UIDrawList::Build(const Scene& scene) {
  std::vector<UIDrawItem> items;
  for (const UICanvasBatch& batch : UIRaycaster::Batches(scene)) {
    for (Graphic* g : batch.graphics) {
      if (HiddenMaskGraphic(*g)) continue;
      UIDrawItem item;
      item.graphic = g;
      item.object = &g->Owner();
      item.sortingOrder = batch.sortingOrder;
      item.rect = g->Transform().WorldRect();
      item.worldScale = g->Transform().WorldScale();
      item.clip = Mask::ClipRectFor(g->Owner());
      item.tint = g->Tint();
      item.groupAlpha = CanvasGroup::EffectiveAlpha(g->Owner());
      item.color = g->EffectiveColor();
      g->PopulateMesh(item.mesh);
      // Must come before the kind test below: the item stays Plain until the graphic fills it in,
      // and a caret is looked up only for Text.
      g->FillDrawItem(item);
      if (item.kind == UIDrawKind::Text) {
        if (const InputField* f = FieldShowing(*g)) {
          if (auto caret = f->CaretRect()) {
            item.caretVisible = true;
            item.caretRect = *caret;
          }
        }
      }
      items.push_back(std::move(item));
    }
  }
  return items;
}

}  // namespace sl
