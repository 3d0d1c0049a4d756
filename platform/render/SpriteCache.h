#pragma once
// Pictures for one SDL renderer, loaded from files under the content root by
// asset path and kept until cleared. A path that names no file (or would
// leave the root) is remembered as missing and its name logged once, so a
// layout without pictures costs no disk look-ups after its first frame and
// keeps its flat colours.
//
// Pictures are PNG (or JPEG) or SVG. A name ending in ".png" finds an SVG of
// the same name when no PNG is shipped. An SVG is rasterised at load, at its
// own size times the picture scale (the screen's scale), so it stays sharp.
// An SVG that is enormous, refers to anything outside itself (other files,
// links, entities) or does not parse is refused with a log line naming it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sl::render {

class SpriteCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null: no such picture
    int width = 0;
    int height = 0;
    bool opaque = false;  // a loaded picture whose every pixel has alpha 255
  };

  // The largest SVG file read, and the largest side it may ask for.
  static constexpr size_t kMaxSvgBytes = 512 * 1024;
  static constexpr int kMaxSvgSide = 4096;

  SpriteCache(SDL_Renderer* renderer, std::string contentRoot, float pictureScale = 1.0f);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture for an asset path such as "Assets/GameResources/UIAtlas/a.png".
  // A path without an extension is tried with ".png", ".svg" and ".jpg"; a
  // path that does not start with "Assets/" is tried under
  // "Assets/GameResources/" too.
  const Entry& Get(const std::string& assetPath);
  // The file a path maps to, empty when there is none.
  std::string ResolveFile(const std::string& assetPath) const;

  // A picture's pixels made elsewhere (a render texture), uploaded under
  // `key` and replaced whenever `version` changes. RGBA8 rows from the top.
  const Entry& Upload(const void* key, uint64_t version, int width, int height, const std::vector<uint8_t>& rgba);
  void Forget(const void* key);

  // The surface an SVG's bytes make at `scale` times its own size; null, with
  // `why` set, when it is refused or does not parse. For tools and tests.
  static SDL_Surface* RasteriseSvg(std::string_view bytes, float scale, std::string* why);
  // The picture's own size from its width/height (or viewBox); 0 when unsaid.
  static bool SvgSize(std::string_view bytes, float& width, float& height);

  size_t Size() const { return entries_.size(); }
  float PictureScale() const { return scale_; }
  void Clear();
  // Counts the Clear()s: textures handed out before one may be gone.
  uint64_t Generation() const { return generation_; }

 private:
  struct Uploaded {
    Entry entry;
    uint64_t version = 0;
  };
  SDL_Renderer* renderer_;
  std::string contentRoot_;
  float scale_;
  uint64_t generation_ = 0;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<const void*, Uploaded> uploads_;
};

}  // namespace sl::render
