#pragma once
// Pictures for one SDL renderer, loaded from files under the content root by
// asset path and kept until cleared. A path that names no file (or would
// leave the root) is remembered as missing, so a layout without pictures
// costs no disk look-ups after its first frame.
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace sl::render {

class SpriteCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null: no such picture
    int width = 0;
    int height = 0;
  };

  SpriteCache(SDL_Renderer* renderer, std::string contentRoot);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture for an asset path such as "Assets/GameResources/UIAtlas/a.png".
  // A path without an extension is tried with ".png" and ".jpg"; a path that
  // does not start with "Assets/" is tried under "Assets/GameResources/" too.
  const Entry& Get(const std::string& assetPath);
  // The file a path maps to, empty when there is none.
  std::string ResolveFile(const std::string& assetPath) const;

  size_t Size() const { return entries_.size(); }
  void Clear();

 private:
  SDL_Renderer* renderer_;
  std::string contentRoot_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace sl::render
