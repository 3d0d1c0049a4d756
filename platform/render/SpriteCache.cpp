#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace sl::render {
namespace {

bool HasExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string contentRoot)
    : renderer_(renderer), contentRoot_(std::move(contentRoot)) {}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
  for (auto& [path, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
}

std::string SpriteCache::ResolveFile(const std::string& assetPath) const {
  if (assetPath.empty() || !paths::IsSafeRelative(assetPath)) return {};
  std::vector<std::string> bases{assetPath};
  if (assetPath.rfind("Assets/", 0) != 0) bases.push_back("Assets/GameResources/" + assetPath);
  std::error_code ec;
  for (const auto& base : bases) {
    std::vector<std::string> candidates;
    if (HasExtension(base)) candidates.push_back(base);
    candidates.push_back(base + ".png");
    candidates.push_back(base + ".jpg");
    for (const auto& c : candidates) {
      auto file = paths::Confine(contentRoot_, c);
      if (file && std::filesystem::is_regular_file(*file, ec)) return *file;
    }
  }
  return {};
}

const SpriteCache::Entry& SpriteCache::Get(const std::string& assetPath) {
  auto it = entries_.find(assetPath);
  if (it != entries_.end()) return it->second;
  Entry entry;
  if (!assetPath.empty() && !paths::IsSafeRelative(assetPath)) {
    Log::Warning("sprite path refused (it would leave the content folder): " + assetPath);
  } else {
    std::string file = ResolveFile(assetPath);
    if (!file.empty()) {
      SDL_Surface* surface = IMG_Load(file.c_str());
      if (!surface) {
        Log::Warning("sprite does not read: " + file + ": " + IMG_GetError());
      } else {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture) {
          Log::Warning("sprite texture failed: " + file + ": " + SDL_GetError());
        } else {
          SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
      }
    }
  }
  return entries_.emplace(assetPath, entry).first->second;
}

}  // namespace sl::render
