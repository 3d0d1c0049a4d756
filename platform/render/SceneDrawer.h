#pragma once
// The scene's widget tree as a draw list: every shown graphic, back to front
// (canvases by sorting order, graphics in hierarchy order within them), in
// exactly the order and places the UI layer hit-tests them.
//
//   images    simple and sliced ones as pictures (a flat fill of the node's
//             colour when the picture is not there); filled ones and custom
//             shapes as their mesh;
//   texts     glyphs at the positions the text metrics give, tinted and
//             faded with their graphic; a focused input field's caret;
//   masks     a clip around everything under a mask;
//   groups    canvas-group alpha is in every colour.
#include "platform/render/DrawList.h"

namespace sl {
class Scene;
struct UIDrawItem;
}  // namespace sl

namespace sl::render {

class SceneDrawer {
 public:
  void Build(const Scene& scene, DrawList& out) const;
  // One item of the UI layer's list (for tools that filter the list).
  static void Append(UIDrawItem& item, DrawList& out);
};

}  // namespace sl::render
