#pragma once
// What one frame draws, in order, in screen space (origin bottom-left, y up).
//
// The scene drawer walks the widget tree and fills a list; the painter turns
// the list into pixels. Keeping the two apart lets the painter be tested on
// hand-made lists and lets the list be inspected without any pixels.
// Colours are final: canvas-group alpha is already multiplied in.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/scene/Geometry.h"
#include "platform/text/Color.h"
#include "platform/text/TextLayout.h"

namespace sl::render {

// Borders of a sliced (nine-patch) picture: left, bottom, right, top, in the
// layout's units (screen pixels before the object's scale).
struct SliceBorders {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  bool operator==(const SliceBorders&) const = default;
};

// A multiplier applied to colours already laid out (text): the tint and the
// canvas-group alpha.
struct ColorScale {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const ColorScale&) const = default;
};

struct FillCommand {
  Rect rect;
  text::Color color;
  bool operator==(const FillCommand&) const = default;
};

// A picture stretched over `rect` and tinted by `color`, or, when sliced,
// drawn in nine patches: corners keep their size, edges stretch along one
// axis, the centre along both. A picture that is not there is a flat fill.
struct SpriteCommand {
  Rect rect;
  std::string sprite;  // asset path under the content root; empty: flat fill
  // A texture made at run time, drawn in place of `sprite` once it has pixels.
  std::shared_ptr<const RenderTexture> texture;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the picture shown, 0..1, origin bottom-left
  text::Color color;
  bool sliced = false;
  SliceBorders borders;
  // The sprite's size the borders refer to; 0: the picture's own pixels.
  Vec2 spriteSize;
  // Screen pixels per border unit (the object's scale).
  Vec2 borderScale{1.0f, 1.0f};
  bool operator==(const SpriteCommand&) const = default;
};

// Triangles in screen space, coloured per vertex and textured by a picture
// when it is there (partly filled images, custom shapes).
struct MeshVertex {
  Vec2 position;  // screen, y up
  Vec2 uv;        // 0..1, origin bottom-left
  text::Color color;
  bool operator==(const MeshVertex&) const = default;
};
struct MeshCommand {
  std::string sprite;  // empty or missing: vertex colours alone
  std::shared_ptr<const RenderTexture> texture;  // in place of `sprite` when given
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // three per triangle
  bool operator==(const MeshCommand&) const = default;
};

// Laid-out text: each glyph is drawn in the cell the metrics gave it, so what
// is seen matches what is measured and hit-tested.
struct TextCommand {
  Vec2 topLeft;              // screen point of the text box's top-left corner
  Vec2 scale{1.0f, 1.0f};    // screen pixels per layout unit (glyph sizes follow y)
  ColorScale multiply;       // tint and group alpha on every glyph's colour
  text::TextLayoutResult layout;
  // Per line, where it starts from topLeft (x right, y down, layout units);
  // empty: x 0 and the line's own top.
  std::vector<Vec2> lineOrigins;
  // Lines drawn; the rest are cut off (-1: all).
  int visibleLines = -1;
  bool operator==(const TextCommand&) const = default;
};

struct PushClipCommand {
  Rect rect;  // intersected with the clip in effect
  bool operator==(const PushClipCommand&) const = default;
};

struct PopClipCommand {
  bool operator==(const PopClipCommand&) const = default;
};

using DrawCommand =
    std::variant<FillCommand, SpriteCommand, MeshCommand, TextCommand, PushClipCommand, PopClipCommand>;

class DrawList {
 public:
  void Clear() { commands_.clear(); }
  void Fill(Rect rect, text::Color color) { commands_.emplace_back(FillCommand{rect, color}); }
  void Sprite(SpriteCommand command) { commands_.emplace_back(std::move(command)); }
  void Mesh(MeshCommand command) { commands_.emplace_back(std::move(command)); }
  void Text(TextCommand command) { commands_.emplace_back(std::move(command)); }
  void PushClip(Rect rect) { commands_.emplace_back(PushClipCommand{rect}); }
  void PopClip() { commands_.emplace_back(PopClipCommand{}); }

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  size_t Size() const { return commands_.size(); }
  bool Empty() const { return commands_.empty(); }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace sl::render
