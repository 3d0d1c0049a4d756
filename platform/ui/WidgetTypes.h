#pragma once
// Registers every widget of this library in sl::ComponentTypeRegistry under
// its type name ("Canvas", "CanvasGroup", "Image", "Text", "Button",
// "Slider", "Toggle", "ToggleGroup", "Scrollbar", "InputField",
// "EventTrigger", "GraphicRaycaster", "BoxCollider2D", "Mask", "RectMask2D", "LayoutElement",
// "HitTestFilter", "DragPassThrough", "LoopScrollRect"), so layouts can name
// them. Safe to call any number of times; the input service and the layout
// loader call it themselves.
#include <string>

namespace sl {

class Component;

void RegisterWidgetTypes();

// The name the component's own type is registered under; `fallback` when it
// has none (an unregistered subclass of a widget counts as the widget).
std::string RegisteredTypeName(const Component& component, const char* fallback);

}  // namespace sl
