#pragma once
// Looking at a widget tree before there is a renderer: as text, and as a
// picture of every widget's rectangle.
#include <string>

namespace sl {

class Scene;

// One line per object of the live scene (active or not), indented by depth:
//   Root/Panel/StartBtn active=1 rect=(440,900 200x80) [Image, Button] text="开始"
// rect is the world rectangle in screen pixels (origin bottom-left), the
// list names the object's components by type, and text is the content of a
// Text on it.
std::string DumpWidgetTree(const Scene& scene);

// A binary PPM (P6) image `width` x `height` of the screen, with every shown
// graphic's rectangle filled faintly in its colour and outlined (texts in
// yellow, selectables in green), back to front as they are drawn. Sizes
// below 1 become 1, above 8192 become 8192.
std::string DumpWidgetRects(const Scene& scene, int width, int height);
// The same written to a file; false (logged) when it cannot be written.
bool DumpWidgetRectsToFile(const Scene& scene, const std::string& path, int width, int height);

}  // namespace sl
