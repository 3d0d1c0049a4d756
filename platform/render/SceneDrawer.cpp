/*
 * Turns the UI layer's items into draw commands for the painter. Build walks the items in the
 * order given, brackets runs of equal clip with push and pop, and passes each item to Append,
 * which picks the command by kind. Rectangles that stand upright become fills or sprites; turned
 * or specially shaped graphics go through AppendMesh, which moves their vertices to screen points
 * and multiplies in tint and group alpha. Append moves text data out of the item, so an item
 * serves once.
 */
#include "platform/render/SceneDrawer.h"

#include <optional>
#include <typeinfo>

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIDrawList.h"

namespace sl::render {
namespace {

text::Color ToBytes(const Color& c) {
  Color32 b = c.ToColor32();
  return text::Color::Rgba(b.r, b.g, b.b, b.a);
}

// The mesh comes from `given` if set, else from the item, else from the graphic itself when the
// item's is empty. Without vertices or a graphic nothing is added, as the graphic's transform is
// needed to place the points.
void AppendMesh(const UIDrawItem& item, const std::string& sprite, DrawList& out, const UIMesh* given = nullptr) {
  UIMesh own;
  const UIMesh* mesh = given ? given : &item.mesh;
  if (!given && mesh->vertices.empty() && item.graphic) {
    item.graphic->PopulateMesh(own);
    mesh = &own;
  }
  if (mesh->vertices.empty() || !item.graphic) return;
  const RectTransform& t = item.graphic->Transform();
  // The mesh carries the graphic's own colour; tint and group alpha are
  // multiplied in here, as they are for everything else.
  Color k = item.tint;
  // With a tint alpha of 1 and a group alpha of 0.5, an opaque vertex ends at alpha 0.5.
  k.a *= item.groupAlpha;
  MeshCommand cmd;
  cmd.sprite = sprite;
  if (!given) cmd.texture = item.texture;
  const bool turned = t.DrawnRotated();
  cmd.vertices.reserve(mesh->vertices.size());
  for (const UIVertex& v : mesh->vertices) {
    Color c = Color::FromBytes(v.color.r, v.color.g, v.color.b, v.color.a) * k;
    Vec2 p = t.LocalPointToScreenPoint(v.position);
    if (turned) p = t.TurnForDrawing(p);
    cmd.vertices.push_back({p, v.uv, ToBytes(c)});
  }
  // Indices carry over unchanged because the vertices were added one for one in the same order.
  cmd.indices = mesh->indices;
  out.Mesh(std::move(cmd));
}

}  // namespace

void SceneDrawer::Build(const Scene& scene, DrawList& out) const {
  out.Clear();
  std::vector<UIDrawItem> items = UIDrawList::Build(scene);
  std::optional<Rect> clip;
  bool open = false;
  for (UIDrawItem& item : items) {
    // Commands are issued only where the clip changes: three items in a row with one clip share a
    // single push and pop. The old clip closes before the new one opens, so at most one is open
    // here.
    if (item.clip != clip || (item.clip.has_value() != open)) {
      if (open) out.PopClip();
      open = item.clip.has_value();
      if (open) out.PushClip(*item.clip);
      clip = item.clip;
    }
    Append(item, out);
  }
  if (open) out.PopClip();
}

void SceneDrawer::Append(UIDrawItem& item, DrawList& out) {
  const bool turned = item.graphic && item.graphic->Transform().DrawnRotated();
  switch (item.kind) {
    case UIDrawKind::Parts:
      // Parts keep their order, so later ones paint over earlier ones.
      for (const UIDrawPart& part : item.parts) AppendMesh(item, part.sprite, out, &part.mesh);
      return;
    case UIDrawKind::Plain:
      // A plain graphic is one quad over its rectangle unless it shapes its
      // own mesh.
      if (!turned && item.mesh.VertexCount() == 4 && item.mesh.TriangleCount() == 2) {
        out.Fill(item.rect, ToBytes(item.color));
      } else {
        AppendMesh(item, {}, out);
      }
      return;
    case UIDrawKind::Image: {
      // Partly filled images, and kinds of image that shape their own mesh
      // (a circle, say), are drawn from the mesh.
      bool ownShape = item.graphic && typeid(*item.graphic) != typeid(Image) && !item.texture;
      // The exact type is compared, so a class derived from Image counts as having its own shape.
      // Turned images need the mesh too, since a sprite command holds an upright rectangle.
      if (ownShape || turned || item.imageType == ImageType::Filled) {
        AppendMesh(item, item.sprite, out);
        return;
      }
      SpriteCommand cmd;
      cmd.rect = item.rect;
      cmd.sprite = item.sprite;
      cmd.texture = item.texture;
      // An empty UV rectangle leaves the command's default in place.
      if (item.spriteUV.width > 0 && item.spriteUV.height > 0) cmd.uv = item.spriteUV;
      cmd.color = ToBytes(item.color);
      cmd.sliced = item.imageType == ImageType::Sliced;
      cmd.borders = {item.border[0], item.border[1], item.border[2], item.border[3]};
      if (const auto* image = dynamic_cast<const Image*>(item.graphic)) cmd.spriteSize = image->SpriteSize();
      cmd.borderScale = item.worldScale;
      out.Sprite(std::move(cmd));
      return;
    }
    case UIDrawKind::Text: {
      TextCommand cmd;
      // Screen y grows upwards, so the top edge is YMax.
      cmd.topLeft = {item.rect.x, item.rect.YMax()};
      cmd.scale = item.worldScale;
      cmd.multiply = {item.tint.r, item.tint.g, item.tint.b, item.tint.a * item.groupAlpha};
      cmd.layout = std::move(item.textLayout);
      cmd.lineOrigins = std::move(item.lineOrigins);
      cmd.visibleLines = static_cast<int>(item.visibleLines);
      out.Text(std::move(cmd));
      // Added after the text, so the caret paints over the glyphs.
      if (item.caretVisible) out.Fill(item.caretRect, ToBytes(item.color));
      return;
    }
  }
}

}  // namespace sl::render
