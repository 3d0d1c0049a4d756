#pragma once
// Turns a draw list into pixels on an SDL renderer whose output is the
// logical screen (width x height pixels). Screen space is y up; SDL is y
// down, and the flip happens here, once.
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SpriteCache.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace sl::render {

class GlyphCache;
class SpriteCache;

struct PaintStats {
  int fills = 0;
  int sprites = 0;
  int meshes = 0;
  int glyphs = 0;
  int skipped = 0;  // commands outside the clip or fully transparent
};

class DrawListPainter {
 public:
  // `surface`, when given, is what the (software) renderer draws into:
  // translucent fills are then blended straight into its pixels, many times
  // faster than the renderer's general blend path.
  DrawListPainter(SDL_Renderer* renderer, SpriteCache& sprites, GlyphCache& glyphs, int width, int height,
                  SDL_Surface* surface = nullptr);

  void Paint(const DrawList& list);
  const PaintStats& LastStats() const { return stats_; }

  // Where inline sprite N of rich text is looked for.
  static std::string InlineSpritePath(int sprite);

 private:
  struct PixelRect {
    int x0, y0, x1, y1;  // top-down, half-open
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };

  PixelRect ToPixels(const Rect& r) const;
  bool Visible(const Rect& r) const;
  void ApplyClip();
  void FillTopDown(float x, float y, float w, float h, text::Color c);
  void BlendIntoSurface(int x0, int y0, int x1, int y1, text::Color c);
  void DrawFill(const FillCommand& c);
  void DrawSprite(const SpriteCommand& c);
  void DrawMesh(const MeshCommand& c);
  void DrawText(const TextCommand& c);
  // A render texture's pixels as a picture; null before it has any.
  const SpriteCache::Entry* TextureEntry(const RenderTexture& texture);

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  SpriteCache& sprites_;
  GlyphCache& glyphs_;
  int width_;
  int height_;
  std::vector<PixelRect> clips_;
  PaintStats stats_;
};

}  // namespace sl::render
