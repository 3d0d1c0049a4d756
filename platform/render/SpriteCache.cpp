/*
 * Turns picture files and raw RGBA buffers into textures for one SDL renderer, and keeps them
 * until they are dropped. Get maps an asset path to a file, loads it as a bitmap or draws it from
 * SVG, and stores the outcome under that path, failures included. Upload keeps one texture per key
 * and refills it when the version or size changes. The cache owns the textures, so entries handed
 * out must not be used after Clear, nor uploaded ones after Forget.
 */
#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace sl::render {
namespace {

// Whether every pixel of a loaded picture has alpha 255 (a picture without
// an alpha channel or colour key always; others are looked at when they are
// 32-bit, else taken as translucent). Drawing such a picture untinted is a
// copy, not a blend.
bool Opaque(SDL_Surface* s) {
  // Pixels of the key colour are skipped when drawn, so the picture has holes even without an
  // alpha channel.
  if (SDL_HasColorKey(s)) return false;
  // Palette formats do not count as alpha formats, yet their palette entries can carry alpha, so
  // they are taken as translucent.
  if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return !SDL_ISPIXELFORMAT_INDEXED(s->format->format);
  if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const uint32_t mask = s->format->Amask;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    // Only alpha bits set in every pixel survive the AND. With mask 0xFF000000, alphas FF and 80
    // leave 0x80000000, which differs from the mask, and the scan stops after that row.
    uint32_t all = mask;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    opaque = all == mask;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

// The dot must come after the last slash: "icon.png" has an extension, "ui.v2/icon" has none.
bool HasExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative values, which bytes above 127 can
  // be as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The number an attribute of the root <svg> element holds ("120", "120px");
// nothing for percentages and other units we do not size by.
bool AttributeNumber(std::string_view tag, std::string_view name, float& out) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // The name must follow white space, so a search for "width" passes over "stroke-width".
    bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t eq = at + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (!startsWord || eq >= tag.size() || tag[eq] != '=') {
      at += name.size();
      continue;
    }
    size_t q = eq + 1;
    while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
    if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return false;
    size_t end = tag.find(tag[q], q + 1);
    if (end == std::string_view::npos) return false;
    std::string value(tag.substr(q + 1, end - q - 1));
    char* rest = nullptr;
    float v = std::strtof(value.c_str(), &rest);
    std::string unit = rest ? std::string(rest) : std::string();
    // "120" and "120px" pass. "100%" leaves "%" as its unit and fails, as does a value that does
    // not start with a number. The output is written only on success.
    if (rest == value.c_str() || !(unit.empty() || unit == "px")) return false;
    out = v;
    return true;
  }
  return false;
}

// What an SVG may not do here: point at anything outside itself. A link to
// one of its own parts ("#id") is fine.
std::string OutsideReference(std::string_view lower) {
  // An entity can expand to text that the searches below would not see, so a document that could
  // declare one is refused whole.
  if (lower.find("<!entity") != std::string_view::npos || lower.find("<!doctype") != std::string_view::npos) {
    return "it declares entities";
  }
  if (lower.find("<image") != std::string_view::npos) return "it embeds an image";
  if (lower.find("<script") != std::string_view::npos) return "it holds a script";
  // Expects lower-case text, as the patterns are lower case. The first character after the equals
  // sign, quotes and spaces decides: href="#a" passes, href="b.svg" is refused. Searching for
  // "href" also finds "xlink:href".
  for (std::string_view attr : {std::string_view("href"), std::string_view("url(")}) {
    size_t at = 0;
    while ((at = lower.find(attr, at)) != std::string_view::npos) {
      size_t v = at + attr.size();
      if (attr == "href") {
        while (v < lower.size() && (std::isspace(static_cast<unsigned char>(lower[v])) || lower[v] == '=')) ++v;
        if (v < lower.size() && (lower[v] == '"' || lower[v] == '\'')) ++v;
      } else {
        while (v < lower.size() && (std::isspace(static_cast<unsigned char>(lower[v])) || lower[v] == '\'' ||
                                    lower[v] == '"')) {
          ++v;
        }
      }
      if (v >= lower.size() || lower[v] != '#') return "it refers to an outside file";
      at = v;
    }
  }
  return {};
}

// The size is checked before anything is read, so an oversized file costs no memory. tooLarge
// tells that case from a file that cannot be read; an empty file gives an empty string, not
// nullopt.
std::optional<std::string> ReadWhole(const std::string& file, size_t limit, bool& tooLarge) {
  tooLarge = false;
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  if (size > limit) {
    tooLarge = true;
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  return std::move(buf).str();
}

}  // namespace

// A scale that is zero, negative or not finite becomes 1. Get applies it to SVGs only; bitmaps
// keep their own pixel size.
SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string contentRoot, float pictureScale)
    : renderer_(renderer),
      contentRoot_(std::move(contentRoot)),
      scale_(std::isfinite(pictureScale) && pictureScale > 0 ? pictureScale : 1.0f) {}

// SDL frees a renderer's textures along with it, so the renderer must outlive this cache or Clear
// must run before it is destroyed.
SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
  ++generation_;
  for (auto& [path, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
  for (auto& [key, up] : uploads_) {
    if (up.entry.texture) SDL_DestroyTexture(up.entry.texture);
  }
  uploads_.clear();
}

// Returns the first candidate found, or an empty string. "ui/button" is tried as ui/button.png and
// ui/button.jpg, then as both under Assets/GameResources/. No ".svg" is added, so an SVG has to be
// asked for with its extension.
std::string SpriteCache::ResolveFile(const std::string& assetPath) const {
  if (assetPath.empty() || !paths::IsSafeRelative(assetPath)) return {};
  std::vector<std::string> bases{assetPath};
  if (assetPath.rfind("Assets/", 0) != 0) bases.push_back("Assets/GameResources/" + assetPath);
  for (const auto& base : bases) {
    std::vector<std::string> candidates;
    if (HasExtension(base)) candidates.push_back(base);
    candidates.push_back(base + ".png");
    candidates.push_back(base + ".jpg");
    for (const auto& c : candidates) {
      if (auto file = paths::FindAssetFile(contentRoot_, c)) return *file;
    }
  }
  return {};
}

bool SpriteCache::SvgSize(std::string_view bytes, float& width, float& height) {
  width = height = 0;
  size_t open = bytes.find("<svg");
  if (open == std::string_view::npos) return false;
  size_t close = bytes.find('>', open);
  if (close == std::string_view::npos) return false;
  // Only the opening tag is searched, so the width of a shape inside the drawing is not taken for
  // the picture's.
  std::string_view tag = bytes.substr(open, close - open);
  bool w = AttributeNumber(tag, "width", width);
  bool h = AttributeNumber(tag, "height", height);
  if (w && h) return true;
  // The viewBox gives the size when width and height are left out.
  size_t vb = tag.find("viewBox");
  if (vb == std::string_view::npos) return false;
  size_t q = tag.find_first_of("\"'", vb);
  if (q == std::string_view::npos) return false;
  // When the closing quote is missing the computed length runs past the end, and substr cuts it to
  // what is left of the tag.
  std::istringstream in(std::string(tag.substr(q + 1, tag.find(tag[q], q + 1) - q - 1)));
  float x = 0, y = 0, vw = 0, vh = 0;
  char sep;
  if (!(in >> x)) return false;
  in >> std::ws;
  // Numbers may be parted by spaces, a comma or both: "0 0, 24 32" gives width 24 and height 32.
  // The first two are read only to get past them.
  if (in.peek() == ',') in >> sep;
  if (!(in >> y)) return false;
  in >> std::ws;
  if (in.peek() == ',') in >> sep;
  if (!(in >> vw)) return false;
  in >> std::ws;
  if (in.peek() == ',') in >> sep;
  if (!(in >> vh)) return false;
  width = vw;
  height = vh;
  return true;
}

// The caller owns the returned surface and must free it. On null, the reason is in why if it was
// given.
SDL_Surface* SpriteCache::RasteriseSvg(std::string_view bytes, float scale, std::string* why) {
  auto refuse = [&](std::string reason) -> SDL_Surface* {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  if (bytes.size() > kMaxSvgBytes) return refuse("it is larger than " + std::to_string(kMaxSvgBytes) + " bytes");
  std::string lower = Lower(bytes);
  if (lower.find("<svg") == std::string::npos) return refuse("it is no SVG");
  if (std::string outside = OutsideReference(lower); !outside.empty()) return refuse(outside);
  float w = 0, h = 0;
  // The result is not needed: with no size found, a side stays 0 and the library picks the size
  // further down, without the scale.
  SvgSize(bytes, w, h);
  // Number parsing accepts "nan" and "inf", so these have to be caught before the rounding.
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) return refuse("its size is not a number");
  int pw = static_cast<int>(std::lround(w * scale)), ph = static_cast<int>(std::lround(h * scale));
  if (pw > kMaxSvgSide || ph > kMaxSvgSide) {
    return refuse("it asks for " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels, more than " +
                  std::to_string(kMaxSvgSide) + " on a side");
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return refuse(SDL_GetError());
  // The shapes are drawn straight at the target size, not stretched afterwards: 24 by 24 at scale
  // 2 is drawn as 48 by 48. Neither call closes the stream, hence the close that follows.
  SDL_Surface* surface = (pw > 0 && ph > 0) ? IMG_LoadSizedSVG_RW(rw, pw, ph) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return refuse(std::string("it does not parse: ") + IMG_GetError());
  // Checked again because the library may have chosen the size itself, which the earlier limit did
  // not cover.
  if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSvgSide || surface->h > kMaxSvgSide) {
    SDL_FreeSurface(surface);
    return refuse("it has no usable size");
  }
  return surface;
}

// Each path is tried once. A failure is stored as an entry without a texture, so a missing picture
// is logged and looked up on disk only once until Clear. An empty path gives such an entry without
// a log line.
const SpriteCache::Entry& SpriteCache::Get(const std::string& assetPath) {
  auto it = entries_.find(assetPath);
  if (it != entries_.end()) return it->second;
  Entry entry;
  if (!assetPath.empty() && !paths::IsSafeRelative(assetPath)) {
    Log::Warning("sprite path refused (it would leave the content folder): " + assetPath);
  } else {
    std::string file = ResolveFile(assetPath);
    SDL_Surface* surface = nullptr;
    if (file.empty()) {
      if (!assetPath.empty()) Log::Warning("picture missing, drawn flat: " + assetPath);
    } else if (EndsWith(Lower(file), ".svg")) {
      bool tooLarge = false;
      std::string why;
      auto bytes = ReadWhole(file, kMaxSvgBytes, tooLarge);
      if (!bytes) {
        why = tooLarge ? "it is larger than " + std::to_string(kMaxSvgBytes) + " bytes" : "it cannot be read";
      } else {
        surface = RasteriseSvg(*bytes, scale_, &why);
      }
      if (!surface) Log::Warning("picture refused: " + file + ": " + why);
    } else {
      surface = IMG_Load(file.c_str());
      if (!surface) Log::Warning("sprite does not read: " + file + ": " + IMG_GetError());
    }
    if (surface) {
      entry.opaque = Opaque(surface);
      if (entry.opaque && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // An opaque picture in the frame's own format: copying it untinted
        // is then a plain copy of rows instead of a conversion per pixel
        // (the same pixels: nothing of it is blended).
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
          // If the conversion fails, the original surface is used as it is; it only draws more
          // slowly.
          SDL_FreeSurface(surface);
          surface = same;
        }
      }
      entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      // The size is set even when the texture could not be made, so callers must test the texture,
      // not the width.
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
  return entries_.emplace(assetPath, entry).first->second;
}

const SpriteCache::Entry& SpriteCache::Upload(const void* key, uint64_t version, int width, int height,
                                              const std::vector<uint8_t>& rgba) {
  Uploaded& up = uploads_[key];
  bool sizeChanged = up.entry.width != width || up.entry.height != height;
  // With the same version and size the pixels are not looked at, so a caller that changes them
  // must also change the version.
  if (up.entry.texture && !sizeChanged && up.version == version) return up.entry;
  // The cast makes the product a size_t, so large sides do not overflow int. A 2 by 2 picture
  // needs 16 bytes. Bad input drops the old texture, and the emptied entry is tried again on the
  // next call.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    if (up.entry.texture) SDL_DestroyTexture(up.entry.texture);
    up = Uploaded{};
    return up.entry;
  }
  // A texture cannot change size, so a new one is made; at an unchanged size the old one is kept
  // and only its pixels are replaced.
  if (up.entry.texture && sizeChanged) {
    SDL_DestroyTexture(up.entry.texture);
    up.entry.texture = nullptr;
  }
  if (!up.entry.texture) {
    up.entry.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!up.entry.texture) {
      Log::Warning(std::string("render texture upload failed: ") + SDL_GetError());
      up = Uploaded{};
      return up.entry;
    }
    SDL_SetTextureBlendMode(up.entry.texture, SDL_BLENDMODE_BLEND);
  }
  // Rows are expected to be packed without padding, width * 4 bytes apart.
  SDL_UpdateTexture(up.entry.texture, nullptr, rgba.data(), width * 4);
  up.entry.width = width;
  up.entry.height = height;
  up.version = version;
  return up.entry;
}

// Should be called before the key's address can be reused: a new object there with the same size
// and version would otherwise get the old picture.
void SpriteCache::Forget(const void* key) {
  auto it = uploads_.find(key);
  if (it == uploads_.end()) return;
  if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
  uploads_.erase(it);
}

}  // namespace sl::render
