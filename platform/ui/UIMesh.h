#pragma once
// The vertices a graphic gives the renderer: positions in the graphic's own
// space (relative to its pivot, before scaling), texture points and 8-bit
// colours, with triangles as index triples.
#include <cstddef>
#include <vector>

#include "platform/scene/Geometry.h"
#include "platform/ui/Color.h"

namespace sl {

struct UIVertex {
  Vec2 position;
  Vec2 uv;
  Color32 color;
};

class UIMesh {
 public:
  std::vector<UIVertex> vertices;
  std::vector<int> indices;  // three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int AddVertex(Vec2 position, Color32 color, Vec2 uv) {
    vertices.push_back({position, uv, color});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // Two triangles covering `rect`, textured with `uv`.
  void AddQuad(const Rect& rect, Color32 color, const Rect& uv) {
    int i0 = AddVertex(rect.Min(), color, uv.Min());
    int i1 = AddVertex({rect.x, rect.YMax()}, color, {uv.x, uv.YMax()});
    int i2 = AddVertex(rect.Max(), color, uv.Max());
    int i3 = AddVertex({rect.XMax(), rect.y}, color, {uv.XMax(), uv.y});
    AddTriangle(i0, i1, i2);
    AddTriangle(i2, i3, i0);
  }
  size_t VertexCount() const { return vertices.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace sl
