/*
 * Puts the widget classes into the component type registry under fixed names, and finds the name
 * of a given component again. The list runs to its end once per process, behind a once flag, and
 * each entry gives way to a name that is already taken. Looking up a name does not start the
 * registration, so a caller that depends on these names must have RegisterWidgetTypes run first.
 */
#include "platform/ui/WidgetTypes.h"

#include <mutex>

#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DragPassThrough.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HitTestFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace sl {

namespace {
// An earlier registration wins: a class put under "Button" before the list runs stays there, and
// the widget of that name is not added.
template <class T>
void RegisterOnce(const char* name) {
  if (!ComponentTypeRegistry::Has(name)) ComponentTypeRegistry::Register<T>(name);
}
}  // namespace

std::string RegisteredTypeName(const Component& component, const char* fallback) {
  // An empty name from the registry stands for a type it does not know.
  std::string name = ComponentTypeRegistry::NameOf(component);
  return name.empty() ? std::string(fallback) : name;
}

void RegisterWidgetTypes() {
  static std::once_flag once;
  // Threads that call at the same time wait here until the list is done, so the names are in place
  // when any call returns. Should an entry throw, the flag stays unset and the next call starts
  // again, with RegisterOnce skipping the names already added.
  std::call_once(once, [] {
    RegisterOnce<Canvas>("Canvas");
    RegisterOnce<CanvasGroup>("CanvasGroup");
    RegisterOnce<Image>("Image");
    RegisterOnce<Text>("Text");
    RegisterOnce<Button>("Button");
    RegisterOnce<Slider>("Slider");
    RegisterOnce<Toggle>("Toggle");
    RegisterOnce<ToggleGroup>("ToggleGroup");
    RegisterOnce<Scrollbar>("Scrollbar");
    RegisterOnce<InputField>("InputField");
    RegisterOnce<EventTrigger>("EventTrigger");
    RegisterOnce<GraphicRaycaster>("GraphicRaycaster");
    RegisterOnce<BoxCollider2D>("BoxCollider2D");
    RegisterOnce<Mask>("Mask");
    RegisterOnce<RectMask2D>("RectMask2D");
    RegisterOnce<LayoutElement>("LayoutElement");
    RegisterOnce<HitTestFilter>("HitTestFilter");
    RegisterOnce<DragPassThrough>("DragPassThrough");
    RegisterOnce<LoopScrollRect>("LoopScrollRect");
    RegisterOnce<RawImage>("RawImage");
    RegisterOnce<SkeletonGraphic>("SkeletonGraphic");
    RegisterOnce<ScrollRect>("ScrollRect");
    RegisterOnce<VerticalLayoutGroup>("VerticalLayoutGroup");
    RegisterOnce<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RegisterOnce<GridLayoutGroup>("GridLayoutGroup");
    RegisterOnce<ContentSizeFitter>("ContentSizeFitter");
  });
}

}  // namespace sl
