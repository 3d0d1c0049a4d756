/*
 * Renders a scene's widgets into strings for inspection. The text dump recurses through the object
 * trees and includes inactive objects, while the picture paints what UIDrawList::Build returns, in
 * that order. For the picture, each item is clipped in screen units, scaled to image pixels, then
 * filled and outlined in an RGB byte buffer that is finally appended to a PPM header. The file
 * variant writes those same bytes.
 */
#include "platform/ui/WidgetDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"

namespace sl {

namespace {

// Values within 0.005 of a whole number lose their decimals: 199.998 gives 200, while 12.5 gives
// 12.50.
std::string Number(float v) {
  char buf[32];
  if (std::abs(v - std::round(v)) < 0.005f) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  return buf;
}

// Escaping newlines keeps each object on one line of the dump; bytes other than the three escaped
// here pass unchanged, so UTF-8 text stays readable.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

void DumpObject(const GameObject& o, int depth, std::ostringstream& out) {
  // Returning here leaves out the children of a destroyed object as well.
  if (o.IsDestroyed()) return;
  Rect r = o.Transform().WorldRect();
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.Path() << " active=" << (o.ActiveInHierarchy() ? 1 : 0)
      << " rect=(" << Number(r.x) << "," << Number(r.y) << " " << Number(r.width) << "x" << Number(r.height) << ")";
  std::vector<std::string> kinds;
  const Text* text = nullptr;
  for (Component* c : o.Components()) {
    // The transform is left out of the list because the rectangle already speaks for it.
    if (c == &o.Transform() || c->IsDestroyed()) continue;
    std::string type = c->TypeName();
    kinds.push_back(type.empty() ? "?" : type);
    // The first Text found supplies the content; the cast also takes subclasses of Text.
    if (!text) text = dynamic_cast<const Text*>(c);
  }
  out << " [";
  for (size_t i = 0; i < kinds.size(); ++i) out << (i ? ", " : "") << kinds[i];
  out << "]";
  if (text) out << " text=" << Quote(text->GetText());
  out << "\n";
  for (GameObject* child : o.Children()) DumpObject(*child, depth + 1, out);
}

// Three bytes per pixel, row 0 at the top, starting as a dark grey of 40.
struct Canvas2D {
  int w, h;
  std::vector<unsigned char> px;
  Canvas2D(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 3, 40) {}
  // Points outside the image are dropped. The colour's own alpha is not read, so callers pass the
  // strength in `alpha`: 255 over 40 at 0.35 gives 26 + 89.25, stored as 115.
  void Blend(int x, int y, Color32 c, float alpha) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
    const unsigned char src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(std::lround(p[i] * (1.0f - alpha) + src[i] * alpha));
  }
};

}  // namespace

std::string DumpWidgetTree(const Scene& scene) {
  std::ostringstream out;
  for (GameObject* root : scene.RootObjects()) DumpObject(*root, 0, out);
  for (GameObject* root : scene.PersistentObjects()) DumpObject(*root, 0, out);
  return out.str();
}

std::string DumpWidgetRects(const Scene& scene, int width, int height) {
  // The limits also bound the buffer: 8192 x 8192 x 3 is about 201 million bytes.
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  Canvas2D img(width, height);
  const Screen& screen = scene.GetScreen();
  // At least 1 in the divisor keeps a screen of zero size from dividing by zero.
  const float sx = static_cast<float>(width) / static_cast<float>(std::max(1, screen.Width()));
  const float sy = static_cast<float>(height) / static_cast<float>(std::max(1, screen.Height()));

  for (const UIDrawItem& item : UIDrawList::Build(scene)) {
    Rect r = item.rect;
    if (item.clip) {
      float x0 = std::max(r.x, item.clip->x), y0 = std::max(r.y, item.clip->y);
      float x1 = std::min(r.XMax(), item.clip->XMax()), y1 = std::min(r.YMax(), item.clip->YMax());
      // When rectangle and clip do not meet, the difference is negative; 0 makes the result empty
      // and the next test skips it.
      r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    // Screen y grows upwards, image rows downwards.
    int x0 = static_cast<int>(std::floor(r.x * sx));
    // Floor and ceil take in each pixel the rectangle touches, and the -1 makes the last column
    // inclusive: x from 10 to 20 at scale 1 covers columns 10 to 19.
    int x1 = static_cast<int>(std::ceil(r.XMax() * sx)) - 1;
    // The top edge gives the first row: in an image 100 high at scale 1, y from 10 to 30 covers
    // rows 70 to 89.
    int y0 = height - static_cast<int>(std::ceil(r.YMax() * sy));
    int y1 = height - 1 - static_cast<int>(std::floor(r.y * sy));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    // A rectangle wholly outside the image comes out of the clamping reversed, such as x0 = 120
    // and x1 = 99 at width 100.
    if (x1 < x0 || y1 < y0) continue;

    Color32 fill = item.color.ToColor32();
    float alpha = std::clamp(item.color.a, 0.0f, 1.0f) * 0.35f;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) img.Blend(x, y, fill, alpha);
    }
    Color32 edge = fill;
    edge.a = 255;
    if (item.kind == UIDrawKind::Text) edge = Color32{255, 220, 0, 255};
    // Tested after the text colour, so a Text on a selectable's object is outlined in green.
    if (item.object && item.object->GetComponent<Selectable>()) edge = Color32{0, 220, 90, 255};
    for (int x = x0; x <= x1; ++x) {
      img.Blend(x, y0, edge, 1.0f);
      img.Blend(x, y1, edge, 1.0f);
    }
    for (int y = y0; y <= y1; ++y) {
      img.Blend(x0, y, edge, 1.0f);
      img.Blend(x1, y, edge, 1.0f);
    }
  }
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  // The size is passed because pixel bytes may be zero, which would end a C string early.
  out.append(reinterpret_cast<const char*>(img.px.data()), img.px.size());
  return out;
}

bool DumpWidgetRectsToFile(const Scene& scene, const std::string& path, int width, int height) {
  std::string bytes = DumpWidgetRects(scene, width, height);
  // Binary mode keeps pixel bytes that equal a newline from being translated on some platforms.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("The widget picture could not be written to '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace sl
