#include "platform/render/DrawListPainter.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/GlyphCache.h"
#include "platform/render/SpriteCache.h"

namespace sl::render {
namespace {

bool DrawsNothing(char32_t cp) {
  return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0x00A0 || (cp >= 0x2000 && cp <= 0x200D) ||
         cp == 0x2060 || cp == 0xFEFF || cp < 0x20;
}

// Edges rounded one by one, so neighbouring pieces meet without gaps.
SDL_Rect Edges(float x, float y, float w, float h) {
  int x0 = static_cast<int>(std::lround(x)), x1 = static_cast<int>(std::lround(x + w));
  int y0 = static_cast<int>(std::lround(y)), y1 = static_cast<int>(std::lround(y + h));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// An unscaled copy at its own size: rounding the two edges apart could make
// it a pixel wider or narrower, which costs a (slow, blurry) stretch.
void CopyAtOwnSize(SDL_Renderer* r, SDL_Texture* t, float x, float y, int w, int h) {
  SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

uint8_t MulAlpha(uint8_t a, float k) {
  if (!(k > 0.0f)) return 0;  // NaN too
  if (k >= 1.0f) return a;
  float v = static_cast<float>(a) * k;
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Stretched copies kept: at most this many pixels in all, and only while
// drawn in the last few seconds of frames.
constexpr size_t kMaxStretchedPixels = 4u << 20;
constexpr uint64_t kStretchUnusedPaints = 300;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool Contains(const PixelRect& outer, const PixelRect& in) {
  return in.x0 >= outer.x0 && in.y0 >= outer.y0 && in.x1 <= outer.x1 && in.y1 <= outer.y1;
}
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return r.Empty() ? PixelRect{} : r;
}
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
long long Area(const PixelRect& r) { return r.Empty() ? 0 : static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0); }

// Adds `r`, merged with every rectangle it overlaps: the set stays disjoint,
// so no pixel is blended twice when the rectangles are painted one by one.
void AddDamage(std::vector<PixelRect>& rects, PixelRect r) {
  if (r.Empty()) return;
  for (size_t i = 0; i < rects.size();) {
    if (Overlap(rects[i], r)) {
      r = Union(r, rects[i]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the larger rectangle may now overlap one already passed
    } else {
      ++i;
    }
  }
  rects.push_back(r);
}

// Beyond these, painting the whole frame costs less than working out where.
constexpr size_t kMaxDamageRects = 24;
constexpr double kWholeFrameShare = 0.6;

}  // namespace

size_t DrawListPainter::StretchKeyHash::operator()(const StretchKey& k) const {
  size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

DrawListPainter::~DrawListPainter() { ForgetStretches(true); }

void DrawListPainter::ForgetStretches(bool all) {
  for (auto it = stretched_.begin(); it != stretched_.end();) {
    if (all || paints_ - it->second.lastPaint > kStretchUnusedPaints) {
      const size_t area = static_cast<size_t>(it->first.dw) * it->first.dh;
      if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        stretchedPixels_ -= area;
      }
      for (const Tinted& t : it->second.tinted) {
        if (!t.texture) continue;
        SDL_DestroyTexture(t.texture);
        stretchedPixels_ -= area;
      }
      it = stretched_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* DrawListPainter::StretchedCopy(SDL_Texture* t, const SDL_Rect& src, int w, int h, bool& opaque) {
  // In the picture's own format: the stretch the renderer makes has it too,
  // and the blend that follows depends on it.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_Texture* made = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(t, &r, &g, &b);
  SDL_GetTextureAlphaMod(t, &a);
  SDL_GetTextureBlendMode(t, &mode);
  bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
  std::vector<uint32_t> pixels;
  if (ok) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_Rect whole{0, 0, w, h};
    ok = SDL_RenderCopy(renderer_, t, &src, &whole) == 0;
    pixels.resize(static_cast<size_t>(w) * h);
    ok = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ApplyClip();
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  return made;
}

SDL_Texture* DrawListPainter::TintedCopy(Stretched& s, uint8_t r, uint8_t g, uint8_t b, int w, int h) {
  for (const Tinted& t : s.tinted) {
    if (t.r == r && t.g == g && t.b == b) return t.texture;
  }
  // A few tints of one picture at most (a button's normal, pressed and
  // switched-off looks); others are drawn tinted each time.
  if (s.tinted.size() >= 4 || stretchedPixels_ + static_cast<size_t>(w) * h > kMaxStretchedPixels) return nullptr;
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_QueryTexture(s.texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_Texture* made = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
  if (ok) {
    // The tint as the renderer applies it (opaque pixels: blending them
    // leaves the tinted colour as it is).
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureColorMod(s.texture, r, g, b);
    SDL_SetTextureAlphaMod(s.texture, 255);
    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    SDL_Rect whole{0, 0, w, h};
    ok = SDL_RenderCopy(renderer_, s.texture, nullptr, &whole) == 0;
    SDL_RenderFlush(renderer_);
  }
  SDL_SetRenderTarget(renderer_, previous);
  ApplyClip();
  if (!ok) {
    SDL_DestroyTexture(made);
    s.tinted.push_back(Tinted{r, g, b, nullptr});  // not tried again
    return nullptr;
  }
  stretchedPixels_ += static_cast<size_t>(w) * h;
  s.tinted.push_back(Tinted{r, g, b, made});
  return made;
}

void DrawListPainter::Copy(SDL_Texture* t, const SDL_Rect* src, float x, float y, float w, float h, bool stable,
                           bool opaque) {
  SDL_Rect dst = Edges(x, y, w, h);
  if (dst.w <= 0 || dst.h <= 0) return;
  // A copy at the picture's own size needs no filtering; sampling it
  // nearest is the same picture at a fraction of the cost on a software GL.
  int tw = 0, th = 0;
  if (src) {
    tw = src->w;
    th = src->h;
  } else {
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  }
  const bool ownSize = tw == dst.w && th == dst.h;
  const PixelRect& clip = clips_.back();
  if (!ownSize && stable && surface_ && dst.x >= clip.x0 && dst.y >= clip.y0 && dst.x + dst.w <= clip.x1 &&
      dst.y + dst.h <= clip.y1) {
    SDL_Rect from = src ? *src : SDL_Rect{0, 0, tw, th};
    StretchKey key{t, from.x, from.y, from.w, from.h, dst.w, dst.h};
    auto it = stretched_.find(key);
    if (it == stretched_.end()) {
      // Seen once: drawn directly, made if it is seen again in a later frame
      // (a size that changes every frame, a tween say, is never kept).
      Stretched seen;
      seen.lastPaint = paints_;
      stretched_.emplace(key, std::move(seen));
    } else {
      Stretched& s = it->second;
      const size_t area = static_cast<size_t>(dst.w) * dst.h;
      if (!s.texture && !s.failed && s.lastPaint != paints_ && stretchedPixels_ + area <= kMaxStretchedPixels) {
        s.texture = StretchedCopy(t, from, dst.w, dst.h, s.opaque);
        if (s.texture) {
          stretchedPixels_ += area;
        } else {
          s.failed = true;  // drawn directly from now on, not tried every frame
        }
      }
      s.lastPaint = paints_;
      if (measuring_) {
        // Copied at its own size: cut anywhere, the same pixels.
        Touch(dst, s.texture != nullptr || !softwareClipping_);
        return;
      }
      if (s.texture) {
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureColorMod(t, &r, &g, &b);
        SDL_GetTextureAlphaMod(t, &a);
        SDL_Texture* drawn = s.texture;
        if (s.opaque && a == 255 && (r & g & b) != 255) {
          // An opaque picture tinted the same way frame after frame: the
          // tinted pixels are kept too, and copied.
          if (SDL_Texture* tinted = TintedCopy(s, r, g, b, dst.w, dst.h)) {
            drawn = tinted;
            r = g = b = 255;
          }
        }
        SDL_SetTextureColorMod(drawn, r, g, b);
        SDL_SetTextureAlphaMod(drawn, a);
        // Blending an opaque picture untinted is copying it.
        SDL_SetTextureBlendMode(drawn, s.opaque && (r & g & b & a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, drawn, nullptr, &dst);
        return;
      }
    }
  }
  if (measuring_) {
    Touch(dst, ownSize || !softwareClipping_);
    return;
  }
  SDL_SetTextureScaleMode(t, ownSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (ownSize && opaque && surface_) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    if ((r & g & b & a) == 255) {
      // Blending an opaque picture untinted is copying it.
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, t, src, &dst);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      return;
    }
  }
  SDL_RenderCopy(renderer_, t, src, &dst);
}

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, SpriteCache& sprites, GlyphCache& glyphs, int width,
                                 int height, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr),
      sprites_(sprites),
      glyphs_(glyphs),
      width_(width),
      height_(height),
      within_{0, 0, width, height} {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    softwareClipping_ =
        (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::strcmp(info.name, "software") == 0);
  }
}

void DrawListPainter::Touch(const SDL_Rect& r, bool exact) {
  PixelRect p = Intersect(PixelRect{r.x, r.y, r.x + r.w, r.y + r.h}, clips_.back());
  if (p.Empty()) return;
  measuring_->bounds = Union(measuring_->bounds, p);
  measuring_->exact = measuring_->exact && exact;
}

const SpriteCache::Entry* DrawListPainter::TextureEntry(const RenderTexture& texture) {
  if (texture.Pixels().empty() || texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
  const SpriteCache::Entry& e =
      sprites_.Upload(&texture, texture.Version(), texture.Width(), texture.Height(), texture.Pixels());
  return e.texture ? &e : nullptr;
}

std::string DrawListPainter::InlineSpritePath(int sprite) {
  return "Assets/GameResources/UIAtlas/sprite_" + std::to_string(sprite) + ".png";
}

PixelRect DrawListPainter::ToPixels(const Rect& r) const {
  // Pixel edges are rounded so that two rectangles sharing an edge share it
  // on screen too, with no gap and no overlap.
  int x0 = static_cast<int>(std::lround(r.x));
  int x1 = static_cast<int>(std::lround(r.x + r.width));
  int y0 = static_cast<int>(std::lround(static_cast<float>(height_) - (r.y + r.height)));
  int y1 = static_cast<int>(std::lround(static_cast<float>(height_) - r.y));
  return {x0, y0, x1, y1};
}

bool DrawListPainter::Visible(const Rect& r) const {
  if (!(r.width > 0) || !(r.height > 0)) return false;
  PixelRect p = ToPixels(r);
  const PixelRect clip = Effective();
  return p.x1 > clip.x0 && p.x0 < clip.x1 && p.y1 > clip.y0 && p.y0 < clip.y1;
}

PixelRect DrawListPainter::Effective() const { return Intersect(clips_.back(), within_); }

void DrawListPainter::ApplyClip() {
  if (measuring_) return;
  const PixelRect c = Effective();
  if (c == PixelRect{0, 0, width_, height_}) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawListPainter::Prepare() {
  stats_ = {};
  ++paints_;
  picturesChanged_ = false;
  if (sprites_.Generation() != spriteGeneration_) {
    // The pictures were dropped: their textures may be reused for others.
    ForgetStretches(true);
    spriteGeneration_ = sprites_.Generation();
    picturesChanged_ = true;
  } else if (paints_ % 64 == 0) {
    ForgetStretches(false);
  }
}

void DrawListPainter::Paint(const DrawList& list) {
  Prepare();
  PaintPrepared(list);
}

void DrawListPainter::PaintPrepared(const DrawList& list) {
  within_ = PixelRect{0, 0, width_, height_};
  PaintCommands(list, nullptr);
}

void DrawListPainter::PaintWithin(const DrawList& list, const std::vector<CommandExtent>& extents,
                                  const std::vector<PixelRect>& rects, text::Color clear) {
  const bool measured = extents.size() == list.Size();
  for (const PixelRect& r : rects) {
    within_ = Intersect(r, PixelRect{0, 0, width_, height_});
    if (within_.Empty()) continue;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_Rect whole{within_.x0, within_.y0, within_.x1 - within_.x0, within_.y1 - within_.y0};
    SDL_RenderFillRect(renderer_, &whole);
    PaintCommands(list, measured ? &extents : nullptr);
  }
  within_ = PixelRect{0, 0, width_, height_};
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool DrawListPainter::ApplyClipCommand(const DrawCommand& command) {
  if (const auto* push = std::get_if<PushClipCommand>(&command)) {
    PixelRect p = ToPixels(push->rect);
    const PixelRect& outer = clips_.back();
    PixelRect inner{std::max(p.x0, outer.x0), std::max(p.y0, outer.y0), std::min(p.x1, outer.x1),
                    std::min(p.y1, outer.y1)};
    if (inner.Empty()) inner = {0, 0, 0, 0};
    clips_.push_back(inner);
    ApplyClip();
    return true;
  }
  if (std::holds_alternative<PopClipCommand>(command)) {
    // An unbalanced pop never removes the whole screen.
    if (clips_.size() > 1) {
      clips_.pop_back();
      ApplyClip();
    }
    return true;
  }
  return false;
}

void DrawListPainter::DrawOne(const DrawCommand& command) {
  if (const auto* fill = std::get_if<FillCommand>(&command)) {
    DrawFill(*fill);
  } else if (const auto* sprite = std::get_if<SpriteCommand>(&command)) {
    DrawSprite(*sprite);
  } else if (const auto* mesh = std::get_if<MeshCommand>(&command)) {
    DrawMesh(*mesh);
  } else if (const auto* text = std::get_if<TextCommand>(&command)) {
    DrawText(*text);
  }
}

void DrawListPainter::PaintCommands(const DrawList& list, const std::vector<CommandExtent>* extents) {
  clips_.assign(1, PixelRect{0, 0, width_, height_});
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ApplyClip();
  const auto& commands = list.Commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    if (ApplyClipCommand(command)) continue;
    if (Effective().Empty() || (extents && !Overlap((*extents)[i].bounds, within_))) {
      ++stats_.skipped;
      continue;
    }
    DrawOne(command);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

std::vector<CommandExtent> DrawListPainter::Measure(const DrawList& list) {
  const PaintStats stats = stats_;
  std::vector<CommandExtent> out(list.Size());
  within_ = PixelRect{0, 0, width_, height_};
  clips_.assign(1, within_);
  const auto& commands = list.Commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    CommandExtent& e = out[i];
    if (ApplyClipCommand(command)) {
      e.clip = clips_.back();
      continue;
    }
    e.clip = clips_.back();
    const RenderTexture* texture = nullptr;
    if (const auto* sprite = std::get_if<SpriteCommand>(&command)) texture = sprite->texture.get();
    if (const auto* mesh = std::get_if<MeshCommand>(&command)) texture = mesh->texture.get();
    // Off by one so that a texture's first version differs from none.
    if (texture) e.version = texture->Version() + 1;
    if (e.clip.Empty()) continue;
    measuring_ = &e;
    DrawOne(command);
    measuring_ = nullptr;
  }
  stats_ = stats;
  return out;
}

std::vector<PixelRect> DrawListPainter::Damage(const DrawList& shown, const std::vector<CommandExtent>& shownExtents,
                                               const DrawList& list, const std::vector<CommandExtent>& extents,
                                               bool& whole) const {
  whole = true;
  if (picturesChanged_ || shownExtents.size() != shown.Size() || extents.size() != list.Size()) return {};
  std::vector<PixelRect> rects;
  const auto& before = shown.Commands();
  const auto& now = list.Commands();
  auto same = [&](size_t i, size_t j) {
    return shownExtents[i].clip == extents[j].clip && shownExtents[i].version == extents[j].version &&
           before[i] == now[j];
  };
  const size_t n = before.size(), m = now.size();
  size_t head = 0;
  while (head < n && head < m && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  if (n == m) {
    // Changed in place (a moving figure, a counter): each pair apart.
    for (size_t i = head; i < n - tail; ++i) {
      if (same(i, i)) continue;
      AddDamage(rects, shownExtents[i].bounds);
      AddDamage(rects, extents[i].bounds);
    }
  } else {
    // Something came or went: everything between the common ends.
    for (size_t i = head; i < n - tail; ++i) AddDamage(rects, shownExtents[i].bounds);
    for (size_t j = head; j < m - tail; ++j) AddDamage(rects, extents[j].bounds);
  }
  // A command that is not exact is painted whole or not at all: each one that
  // reaches into a rectangle widens it, which may reach others.
  bool grown = true;
  for (int pass = 0; grown && pass < 16; ++pass) {
    grown = false;
    for (const CommandExtent& e : extents) {
      if (e.exact || e.bounds.Empty()) continue;
      for (const PixelRect& r : rects) {
        if (Overlap(r, e.bounds) && !Contains(r, e.bounds)) {
          AddDamage(rects, e.bounds);
          grown = true;
          break;
        }
      }
    }
    if (rects.size() > kMaxDamageRects) return {};
  }
  if (grown) return {};
  long long area = 0;
  for (const PixelRect& r : rects) area += Area(r);
  if (static_cast<double>(area) > kWholeFrameShare * static_cast<double>(width_) * height_) return {};
  whole = false;
  return rects;
}

void DrawListPainter::FillTopDown(float x, float y, float w, float h, text::Color c) {
  if (c.a == 0 || w <= 0 || h <= 0) return;
  // Edges rounded like ToPixels, so fills and clips agree to the pixel.
  SDL_Rect r = Edges(x, y, w, h);
  if (r.w <= 0 || r.h <= 0) return;
  if (measuring_) {
    Touch(r, true);
    return;
  }
  ++stats_.fills;
  if (c.a == 255) {
    // Opaque: a plain fill, no blending to do.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (surface_) {
    const PixelRect clip = Effective();
    BlendIntoSurface(std::max(r.x, clip.x0), std::max(r.y, clip.y0), std::min(r.x + r.w, clip.x1),
                     std::min(r.y + r.h, clip.y1), c);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &r);
}

void DrawListPainter::BlendIntoSurface(int x0, int y0, int x1, int y1, text::Color c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, surface_->w);
  y1 = std::min(y1, surface_->h);
  if (x1 <= x0 || y1 <= y0) return;
  // Whatever the renderer has queued lands first, so the order is kept.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
  // The same "over" blend as the renderer's, in integers:
  // out = src * a + dst * (255 - a), per channel, divided by 255.
  const uint32_t a = c.a, inv = 255u - a;
  const uint32_t sr = c.r * a, sg = c.g * a, sb = c.b * a, sa = a * 255u;
  auto div255 = [](uint32_t v) { return (v + 1u + (v >> 8)) >> 8; };
  // Four pixels at a time in 16-bit lanes (every sum fits: at most
  // 255 * 255 + 255 + 255), the same arithmetic as the one-pixel tail.
  // Memory order of an ARGB8888 pixel is B, G, R, A (on a little-endian
  // machine; elsewhere the one-pixel loop does all).
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  typedef uint16_t U16x8 __attribute__((vector_size(16)));
  typedef uint8_t U8x16 __attribute__((vector_size(16)));
  typedef uint8_t U8x8 __attribute__((vector_size(8)));
  const U16x8 src = {static_cast<uint16_t>(sb), static_cast<uint16_t>(sg), static_cast<uint16_t>(sr),
                     static_cast<uint16_t>(sa), static_cast<uint16_t>(sb), static_cast<uint16_t>(sg),
                     static_cast<uint16_t>(sr), static_cast<uint16_t>(sa)};
  const U16x8 k = U16x8{} + static_cast<uint16_t>(inv);
  auto blend8 = [&](U8x8 bytes) {
    U16x8 v = __builtin_convertvector(bytes, U16x8) * k + src;
    v = (v + 1 + (v >> 8)) >> 8;
    return __builtin_convertvector(v, U8x8);
  };
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                static_cast<size_t>(y) * surface_->pitch);
    int x = x0;
#if defined(__SSE2__)
    // The same sums with the unpacking done by the instructions made for it.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i k16 = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i src16 = _mm_setr_epi16(static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr),
                                         static_cast<short>(sa), static_cast<short>(sb), static_cast<short>(sg),
                                         static_cast<short>(sr), static_cast<short>(sa));
    auto blend = [&](__m128i v) {
      v = _mm_add_epi16(_mm_mullo_epi16(v, k16), src16);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= x1; x += 4) {
      __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(px, zero)), blend(_mm_unpackhi_epi8(px, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
#endif
    for (; kLittleEndian && x + 4 <= x1; x += 4) {
      U8x16 px;
      std::memcpy(&px, row + x, sizeof px);
      U8x8 lo = __builtin_shufflevector(px, px, 0, 1, 2, 3, 4, 5, 6, 7);
      U8x8 hi = __builtin_shufflevector(px, px, 8, 9, 10, 11, 12, 13, 14, 15);
      U8x8 blo = blend8(lo), bhi = blend8(hi);
      U8x16 out = __builtin_shufflevector(blo, bhi, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      std::memcpy(row + x, &out, sizeof out);
    }
    for (; x < x1; ++x) {
      uint32_t p = row[x];
      uint32_t pa = p >> 24, pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
      uint32_t oa = div255(sa + pa * inv), orr = div255(sr + pr * inv), og = div255(sg + pg * inv),
               ob = div255(sb + pb * inv);
      row[x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
    }
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void DrawListPainter::DrawFill(const FillCommand& c) {
  if (c.color.a == 0 || !Visible(c.rect)) {
    ++stats_.skipped;
    return;
  }
  FillTopDown(c.rect.x, static_cast<float>(height_) - (c.rect.y + c.rect.height), c.rect.width, c.rect.height,
              c.color);
}

void DrawListPainter::DrawSprite(const SpriteCommand& c) {
  if (c.color.a == 0 || !Visible(c.rect)) {
    ++stats_.skipped;
    return;
  }
  const SpriteCache::Entry* entry = nullptr;
  if (c.texture) {
    entry = TextureEntry(*c.texture);
  } else if (!c.sprite.empty()) {
    entry = &sprites_.Get(c.sprite);
  }
  float top = static_cast<float>(height_) - (c.rect.y + c.rect.height);
  if (!entry || !entry->texture) {
    FillTopDown(c.rect.x, top, c.rect.width, c.rect.height, c.color);
    return;
  }
  SDL_Texture* tex = entry->texture;
  SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(tex, c.color.a);
  ++stats_.sprites;
  // The shown part of the picture in its pixels, rows from the top (uv has
  // its origin at the bottom).
  float tw = static_cast<float>(entry->width), th = static_cast<float>(entry->height);
  Rect uv = c.uv;
  if (!(uv.width > 0) || !(uv.height > 0)) uv = Rect(0, 0, 1, 1);
  float ux0 = std::clamp(uv.x, 0.0f, 1.0f) * tw, ux1 = std::clamp(uv.XMax(), 0.0f, 1.0f) * tw;
  float uy0 = (1.0f - std::clamp(uv.YMax(), 0.0f, 1.0f)) * th, uy1 = (1.0f - std::clamp(uv.y, 0.0f, 1.0f)) * th;
  float pw = ux1 - ux0, ph = uy1 - uy0;
  if (pw <= 0 || ph <= 0) return;
  if (!c.sliced || !c.borders.Any()) {
    SDL_Rect src = Edges(ux0, uy0, pw, ph);
    src.w = std::max(1, src.w);
    src.h = std::max(1, src.h);
    bool whole = src.x == 0 && src.y == 0 && src.w == entry->width && src.h == entry->height;
    Copy(tex, whole ? nullptr : &src, c.rect.x, top, c.rect.width, c.rect.height, !c.texture,
         !c.texture && entry->opaque);
    return;
  }
  // Nine patches. In the picture a border is its share of the sprite's size
  // (the picture's own pixels when that size is not given); on screen it is
  // the layout's border times the object's scale, shrunk together when the
  // rectangle is smaller than the borders.
  float kx = c.spriteSize.x > 0 ? pw / c.spriteSize.x : 1.0f;
  float ky = c.spriteSize.y > 0 ? ph / c.spriteSize.y : 1.0f;
  float sl = std::clamp(c.borders.left * kx, 0.0f, pw), sr = std::clamp(c.borders.right * kx, 0.0f, pw - sl);
  float st = std::clamp(c.borders.top * ky, 0.0f, ph), sb = std::clamp(c.borders.bottom * ky, 0.0f, ph - st);
  float dl = std::max(0.0f, c.borders.left) * c.borderScale.x, dr = std::max(0.0f, c.borders.right) * c.borderScale.x;
  float dt = std::max(0.0f, c.borders.top) * c.borderScale.y, db = std::max(0.0f, c.borders.bottom) * c.borderScale.y;
  if (dl + dr > c.rect.width && dl + dr > 0) {
    float f = c.rect.width / (dl + dr);
    dl *= f;
    dr *= f;
  }
  if (dt + db > c.rect.height && dt + db > 0) {
    float f = c.rect.height / (dt + db);
    dt *= f;
    db *= f;
  }
  const float sx[4] = {ux0, ux0 + sl, ux1 - sr, ux1};
  const float sy[4] = {uy0, uy0 + st, uy1 - sb, uy1};
  const float dx[4] = {c.rect.x, c.rect.x + dl, c.rect.x + c.rect.width - dr, c.rect.x + c.rect.width};
  const float dy[4] = {top, top + dt, top + c.rect.height - db, top + c.rect.height};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
      float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      SDL_Rect src = Edges(sx[col], sy[row], sw, sh);
      src.w = std::max(1, src.w);
      src.h = std::max(1, src.h);
      Copy(tex, &src, dx[col], dy[row], dw, dh, !c.texture, !c.texture && entry->opaque);
    }
  }
}

void DrawListPainter::DrawMesh(const MeshCommand& c) {
  if (c.vertices.empty() || c.indices.size() < 3) {
    ++stats_.skipped;
    return;
  }
  if (measuring_) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const MeshVertex& v : c.vertices) {
      const float y = static_cast<float>(height_) - v.position.y;
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    if (!(x1 >= x0) || !(y1 >= y0)) return;  // NaN
    // A pixel around: edges are sampled at pixel centres.
    const float lo = -1e6f, hi = 1e6f;
    const int ix0 = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
    const int iy0 = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
    const int ix1 = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1;
    const int iy1 = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1;
    Touch(SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0}, !softwareClipping_);
    return;
  }
  SDL_Texture* tex = nullptr;
  const SpriteCache::Entry* made = c.texture ? TextureEntry(*c.texture) : nullptr;
  if (made || !c.sprite.empty()) {
    const SpriteCache::Entry& e = made ? *made : sprites_.Get(c.sprite);
    tex = e.texture;
    if (tex) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
  }
  std::vector<SDL_Vertex> verts;
  verts.reserve(c.vertices.size());
  for (const MeshVertex& v : c.vertices) {
    verts.push_back(SDL_Vertex{SDL_FPoint{v.position.x, static_cast<float>(height_) - v.position.y},
                               SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                               SDL_FPoint{v.uv.x, 1.0f - v.uv.y}});
  }
  std::vector<int> indices;
  indices.reserve(c.indices.size());
  const int n = static_cast<int>(verts.size());
  for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
    int a = c.indices[i], b = c.indices[i + 1], d = c.indices[i + 2];
    // A broken index would make SDL refuse the whole mesh; drop the triangle.
    if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
    indices.insert(indices.end(), {a, b, d});
  }
  if (indices.empty()) return;
  SDL_RenderGeometry(renderer_, tex, verts.data(), n, indices.data(), static_cast<int>(indices.size()));
  ++stats_.meshes;
}

void DrawListPainter::DrawText(const TextCommand& c) {
  if (c.multiply.a <= 0.0f || c.scale.x <= 0.0f || c.scale.y <= 0.0f) {
    ++stats_.skipped;
    return;
  }
  const float screenTop = static_cast<float>(height_) - c.topLeft.y;  // top-down
  const PixelRect clip = Effective();
  size_t lines = c.layout.lines.size();
  if (c.visibleLines >= 0) lines = std::min(lines, static_cast<size_t>(c.visibleLines));
  for (size_t li = 0; li < lines; ++li) {
    const text::TextLine& line = c.layout.lines[li];
    Vec2 origin = li < c.lineOrigins.size() ? c.lineOrigins[li] : Vec2(0.0f, line.top);
    float lineTop = screenTop + origin.y * c.scale.y;
    float lineHeight = line.height * c.scale.y;
    if (lineTop >= static_cast<float>(clip.y1) || lineTop + lineHeight <= static_cast<float>(clip.y0)) continue;
    float offset = origin.x;
    // Glyphs of every size on the line share one baseline, placed so that
    // the line's largest font sits centred in the line's height.
    float largest = 0.0f;
    for (const auto& g : line.glyphs) largest = std::max(largest, g.size);
    int largestPx = std::max(1, static_cast<int>(std::lround(largest * c.scale.y)));
    GlyphCache::FontMetrics lm = glyphs_.Metrics(largestPx);
    float baseline = lineTop + (lineHeight - static_cast<float>(lm.height)) * 0.5f + static_cast<float>(lm.ascent);
    for (const auto& g : line.glyphs) {
      float cellX = c.topLeft.x + (offset + g.x) * c.scale.x;
      float cellW = g.advance * c.scale.x;
      if (cellX >= static_cast<float>(clip.x1) || cellX + cellW <= static_cast<float>(clip.x0)) continue;
      text::Color color = g.color;
      color.r = MulAlpha(color.r, c.multiply.r);
      color.g = MulAlpha(color.g, c.multiply.g);
      color.b = MulAlpha(color.b, c.multiply.b);
      color.a = MulAlpha(color.a, c.multiply.a);
      if (color.a == 0) continue;
      int px = std::max(1, static_cast<int>(std::lround(g.size * c.scale.y)));
      GlyphCache::FontMetrics gm = px == largestPx ? lm : glyphs_.Metrics(px);
      if (g.sprite >= 0) {
        float side = std::min(cellW, static_cast<float>(px)) * 0.9f;
        float x = cellX + (cellW - side) * 0.5f;
        float y = baseline - static_cast<float>(gm.ascent) + (static_cast<float>(gm.height) - side) * 0.5f;
        const SpriteCache::Entry& e = sprites_.Get(InlineSpritePath(g.sprite));
        if (e.texture) {
          // A picture in text keeps its own colours (a face, a coin): only
          // the graphic's tint and fade reach it, not the text's colour.
          SDL_SetTextureColorMod(e.texture, MulAlpha(255, c.multiply.r), MulAlpha(255, c.multiply.g),
                                 MulAlpha(255, c.multiply.b));
          SDL_SetTextureAlphaMod(e.texture, color.a);
          Copy(e.texture, nullptr, x, y, side, side, true);
          ++stats_.sprites;
        } else {
          FillTopDown(x, y, side, side, color);
        }
        continue;
      }
      if (!DrawsNothing(g.codePoint)) {
        const GlyphCache::Glyph* glyph = glyphs_.Get(g.codePoint, px, g.bold, g.italic);
        if (glyph) {
          const float w = static_cast<float>(glyph->width);
          SDL_SetTextureColorMod(glyph->texture, color.r, color.g, color.b);
          SDL_SetTextureAlphaMod(glyph->texture, color.a);
          // Every glyph is drawn at its own size, centred in its cell: a
          // capital wider than the advance the layout measured overhangs its
          // neighbours by a pixel or two instead of shrinking.
          const float gx = cellX + (cellW - w) * 0.5f, gy = baseline - static_cast<float>(gm.ascent);
          if (measuring_) {
            // Measured like the copy; the lines under and through it follow.
            Touch(SDL_Rect{static_cast<int>(std::lround(gx)), static_cast<int>(std::lround(gy)), glyph->width,
                           glyph->height},
                  true);
          } else {
            CopyAtOwnSize(renderer_, glyph->texture, gx, gy, glyph->width, glyph->height);
            ++stats_.glyphs;
          }
        } else if (!glyphs_.HasFont()) {
          // No font at all: a box per character keeps the layout readable.
          FillTopDown(cellX + cellW * 0.15f, baseline - px * 0.7f, cellW * 0.7f, px * 0.7f, color);
        }
      }
      float thickness = std::max(1.0f, static_cast<float>(px) / 14.0f);
      if (g.underline) FillTopDown(cellX, baseline + thickness, cellW, thickness, color);
      if (g.strikethrough) FillTopDown(cellX, baseline - gm.ascent * 0.35f, cellW, thickness, color);
    }
  }
}

}  // namespace sl::render
