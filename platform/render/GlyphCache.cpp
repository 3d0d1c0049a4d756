/*
 * Renders characters to textures on demand and hands out pointers to the stored results. The
 * constructor settles on one font file, and each pixel size and style of it is opened as its own
 * font when first needed. Get and Metrics clamp sizes to the same range, so measuring and drawing
 * agree. Failures are stored like successes and not tried again until their entry is dropped.
 */
#include "platform/render/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace sl::render {
namespace {

constexpr int kMinPixels = 1;
constexpr int kMaxPixels = 512;

// Style takes the low 4 bits, size the 16 above, the character the rest; sizes up to 512 cannot
// spill over. 'A' (65) at 16 px bold gives 65 * 2^20 + 256 + 1.
uint64_t Key(char32_t cp, int px, int style) {
  return (static_cast<uint64_t>(cp) << 20) | (static_cast<uint64_t>(px) << 4) | static_cast<uint64_t>(style);
}

}  // namespace

std::vector<std::string> GlyphCache::DefaultFontFiles(const std::string& contentRoot) {
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::path shipped = std::filesystem::path(contentRoot) / "Assets/GameResources/Fonts";
  if (std::filesystem::is_directory(shipped, ec)) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(shipped, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") found.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes the same shipped font win on every run.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  files.push_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  files.push_back("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
  files.push_back("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  files.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return files;
}

GlyphCache::GlyphCache(SDL_Renderer* renderer, std::vector<std::string> fontFiles) : renderer_(renderer) {
  for (const auto& file : fontFiles) {
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, 0);
    if (!probe) continue;
    fontFile_ = file;
    // The probe stays open as the 16 px normal font, so FontFor finds it instead of opening it
    // twice.
    fonts_[{16, TTF_STYLE_NORMAL}] = probe;
    break;
  }
  if (fontFile_.empty()) {
    Log::Error("no font could be opened; text is drawn as boxes (install fonts-wqy-microhei)");
  }
}

GlyphCache::~GlyphCache() {
  Clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// Destroys the textures, so every Glyph pointer returned by Get before this call is dangling
// afterwards.
void GlyphCache::Clear() {
  for (auto& [key, glyph] : glyphs_) {
    if (glyph.texture) SDL_DestroyTexture(glyph.texture);
  }
  glyphs_.clear();
}

TTF_Font* GlyphCache::FontFor(int pixelSize, int style) {
  if (fontFile_.empty()) return nullptr;
  auto key = std::make_pair(pixelSize, style);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, 0);
  if (font) TTF_SetFontStyle(font, style);
  fonts_[key] = font;  // a failure is remembered too
  return font;
}

GlyphCache::FontMetrics GlyphCache::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  TTF_Font* font = FontFor(pixelSize, TTF_STYLE_NORMAL);
  // Without a font, a baseline is still provided: size 20 gives height 20 and ascent 16.
  if (!font) return {pixelSize, pixelSize * 4 / 5};
  return {TTF_FontHeight(font), TTF_FontAscent(font)};
}

const GlyphCache::Glyph* GlyphCache::Get(char32_t codePoint, int pixelSize, bool bold, bool italic) {
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  uint64_t key = Key(codePoint, pixelSize, style);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.texture ? &it->second : nullptr;
  TTF_Font* font = FontFor(pixelSize, style);
  if (!font) return nullptr;
  // Emptied before the new glyph is added, so a Get that misses may invalidate pointers from
  // earlier calls; use each one before asking for the next.
  if (glyphs_.size() >= kMaxGlyphs) Clear();
  Glyph glyph;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
  if (surface) {
    glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    glyph.width = surface->w;
    glyph.height = surface->h;
    SDL_FreeSurface(surface);
    if (glyph.texture) SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
  }
  // A glyph without a texture is stored too, so later lookups return null without rendering again.
  auto& stored = glyphs_.emplace(key, glyph).first->second;
  return stored.texture ? &stored : nullptr;
}

}  // namespace sl::render
