#pragma once
// Turns a draw list into pixels on an SDL renderer whose output is the
// logical screen (width x height pixels). Screen space is y up; SDL is y
// down, and the flip happens here, once.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SpriteCache.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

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

// A rectangle of the frame in pixels, rows from the top, half-open.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelRect&) const = default;
};

// Where one command of a list draws, as the painter would draw it now.
struct CommandExtent {
  PixelRect clip;    // the clip in effect
  PixelRect bounds;  // every pixel it may touch, inside the clip (empty: none)
  // The run-time texture's version (0: none), which changes its pixels
  // without changing the command.
  uint64_t version = 0;
  // Drawn with a smaller clip, it gives the same pixels inside that clip
  // (a stretch sampled afresh or triangles cut to the clip do not).
  bool exact = true;
};

class DrawListPainter {
 public:
  // `surface`, when given, is what the (software) renderer draws into:
  // translucent fills are then blended straight into its pixels, many times
  // faster than the renderer's general blend path.
  DrawListPainter(SDL_Renderer* renderer, SpriteCache& sprites, GlyphCache& glyphs, int width, int height,
                  SDL_Surface* surface = nullptr);
  ~DrawListPainter();
  DrawListPainter(const DrawListPainter&) = delete;
  DrawListPainter& operator=(const DrawListPainter&) = delete;

  void Paint(const DrawList& list);
  const PaintStats& LastStats() const { return stats_; }

  // Most of a frame is the frame before it: the target keeps its pixels and
  // only the parts where the list changed are painted again.
  //   painter.Prepare();
  //   auto extents = painter.Measure(list);
  //   auto rects = painter.Damage(shown, shownExtents, list, extents, whole);
  //   whole ? painter.PaintPrepared(list) : painter.PaintWithin(list, extents, rects, clear);
  // Prepare first: it drops cached stretches, which changes what is exact.
  void Prepare();
  std::vector<CommandExtent> Measure(const DrawList& list);
  // The rectangles to paint again so that a target showing `shown` shows
  // `list`: disjoint, each wholly containing every command of `list` that
  // reaches into it and is not exact. Empty: nothing changed. `whole`: paint
  // everything (the pictures were reloaded, or most of the frame changed).
  std::vector<PixelRect> Damage(const DrawList& shown, const std::vector<CommandExtent>& shownExtents,
                                const DrawList& list, const std::vector<CommandExtent>& extents, bool& whole) const;
  void PaintPrepared(const DrawList& list);
  // Clears each rectangle to `clear` and paints what falls in it.
  void PaintWithin(const DrawList& list, const std::vector<CommandExtent>& extents,
                   const std::vector<PixelRect>& rects, text::Color clear);

  // Where inline sprite N of rich text is looked for.
  static std::string InlineSpritePath(int sprite);

 private:
  PixelRect ToPixels(const Rect& r) const;
  bool Visible(const Rect& r) const;
  void ApplyClip();
  // The layout's clip cut to the rectangle being painted again.
  PixelRect Effective() const;
  void PaintCommands(const DrawList& list, const std::vector<CommandExtent>* extents);
  // A clip command applied: true; anything else: false.
  bool ApplyClipCommand(const DrawCommand& command);
  void DrawOne(const DrawCommand& command);
  // While measuring nothing is drawn: each primitive adds its rectangle.
  void Touch(const SDL_Rect& r, bool exact);
  void FillTopDown(float x, float y, float w, float h, text::Color c);
  void BlendIntoSurface(int x0, int y0, int x1, int y1, text::Color c);
  void DrawFill(const FillCommand& c);
  void DrawSprite(const SpriteCommand& c);
  void DrawMesh(const MeshCommand& c);
  void DrawText(const TextCommand& c);
  // A picture (or part of it, `src`) over `x, y, w, h`: sampled nearest at
  // its own size, else stretched linearly. `stable`: the texture lives as
  // long as the sprite cache's generation (a loaded picture), so its
  // stretched copies may be kept; `opaque`: every pixel of it has alpha 255.
  void Copy(SDL_Texture* t, const SDL_Rect* src, float x, float y, float w, float h, bool stable,
            bool opaque = false);
  // Stretching is most of a software frame's cost, and a picture is drawn
  // at the same size frame after frame: such a stretch is made once, into a
  // texture of its own, and later frames copy it at its own size. That is
  // the very copy the software renderer makes for every stretch (stretch
  // into a picture of the target size, then blend it in), so the pixels do
  // not change. Used only when drawing in software, for copies that lie
  // wholly inside the clip (a clipped stretch samples differently).
  struct StretchKey {
    SDL_Texture* texture;
    int sx, sy, sw, sh, dw, dh;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchKeyHash {
    size_t operator()(const StretchKey& k) const;
  };
  struct Tinted {
    uint8_t r, g, b;
    SDL_Texture* texture;
  };
  struct Stretched {
    SDL_Texture* texture = nullptr;  // null: seen once, not made yet
    bool opaque = false;             // every pixel has alpha 255
    uint64_t lastPaint = 0;
    bool failed = false;             // could not be made: drawn directly
    std::vector<Tinted> tinted;      // of an opaque one: its tinted pixels (null: could not be made)
  };
  SDL_Texture* StretchedCopy(SDL_Texture* t, const SDL_Rect& src, int w, int h, bool& opaque);
  SDL_Texture* TintedCopy(Stretched& s, uint8_t r, uint8_t g, uint8_t b, int w, int h);
  void ForgetStretches(bool all);
  // A render texture's pixels as a picture; null before it has any.
  const SpriteCache::Entry* TextureEntry(const RenderTexture& texture);

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  SpriteCache& sprites_;
  GlyphCache& glyphs_;
  int width_;
  int height_;
  std::vector<PixelRect> clips_;
  PixelRect within_;                  // the rectangle painted again (the whole frame normally)
  CommandExtent* measuring_ = nullptr;  // the command being measured
  bool softwareClipping_ = true;      // a software renderer: stretches and triangles differ when cut
  bool picturesChanged_ = false;      // since the frame before: what it shows is gone
  PaintStats stats_;
  std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched_;
  size_t stretchedPixels_ = 0;
  uint64_t paints_ = 0;
  uint64_t spriteGeneration_ = 0;
};

}  // namespace sl::render
