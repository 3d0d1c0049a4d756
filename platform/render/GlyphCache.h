#pragma once
// Glyphs of the game's font for one SDL renderer: each character at each
// pixel size and style is rendered once (white, tinted when drawn) and kept.
//
// The font is the first file of the list that opens; the default list takes
// a font shipped under the content root's Fonts folder, then the CJK fonts
// Debian installs, so Chinese text is legible either way.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sl::render {

class GlyphCache {
 public:
  struct Glyph {
    SDL_Texture* texture = nullptr;  // null for a character the font draws as nothing
    int width = 0;                   // the rendered box: the glyph's advance x the font height
    int height = 0;
  };
  struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
  };

  // Glyph textures kept before the cache starts over.
  static constexpr size_t kMaxGlyphs = 8192;

  GlyphCache(SDL_Renderer* renderer, std::vector<std::string> fontFiles);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The font list used when a renderer is given none.
  static std::vector<std::string> DefaultFontFiles(const std::string& contentRoot);

  bool HasFont() const { return !fontFile_.empty(); }
  const std::string& FontFile() const { return fontFile_; }

  // Null when there is no font or the character cannot be rendered.
  const Glyph* Get(char32_t codePoint, int pixelSize, bool bold, bool italic);
  FontMetrics Metrics(int pixelSize);

  size_t Size() const { return glyphs_.size(); }
  void Clear();

 private:
  TTF_Font* FontFor(int pixelSize, int style);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace sl::render
