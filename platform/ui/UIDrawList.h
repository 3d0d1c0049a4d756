#pragma once
// What a renderer draws, back to front: every graphic that is shown, with its
// rectangle on screen, colour, clip, sprite or text. Tests and the debug dump
// read the same list, so what is drawn is what is hit-tested.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Geometry.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIMesh.h"

namespace sl {

class GameObject;
class Graphic;
class Scene;

class RenderTexture;

enum class UIDrawKind { Plain = 0, Image, Text, Parts };

// One picture of a graphic drawn in several (a skeleton figure's slots):
// triangles in the graphic's own space, textured by `sprite`.
struct UIDrawPart {
  std::string sprite;
  UIMesh mesh;
};

struct UIDrawItem {
  UIDrawKind kind = UIDrawKind::Plain;
  const Graphic* graphic = nullptr;
  GameObject* object = nullptr;
  int sortingOrder = 0;
  Rect rect;                  // on screen
  Vec2 worldScale{1.0f, 1.0f};
  std::optional<Rect> clip;   // on screen, from the masks above; none: unclipped
  Color color;                // colour x tint x group alpha
  Color tint;                 // the tint alone
  float groupAlpha = 1.0f;    // the canvas-group alpha alone
  // In the graphic's own space (relative to its pivot, before scaling; see
  // Graphic): map each vertex through the object's rect transform to draw.
  UIMesh mesh;

  // Images.
  std::string sprite;
  std::shared_ptr<const RenderTexture> texture;  // a raw image's texture
  Rect spriteUV;
  ImageType imageType = ImageType::Simple;
  std::array<float, 4> border{0.0f, 0.0f, 0.0f, 0.0f};
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;

  // Pictures drawn one after the other (UIDrawKind::Parts).
  std::vector<UIDrawPart> parts;

  // Texts.
  std::string text;
  std::string font;
  float fontSize = 0.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  text::TextLayoutResult textLayout;
  std::vector<Vec2> lineOrigins;  // per line, from the box's top-left, y down
  size_t visibleLines = 0;

  // The caret of a focused input field whose text this is.
  bool caretVisible = false;
  Rect caretRect;
};

class UIDrawList {
 public:
  // Every shown graphic of the scene's live objects, back to front.
  static std::vector<UIDrawItem> Build(const Scene& scene);
};

}  // namespace sl
