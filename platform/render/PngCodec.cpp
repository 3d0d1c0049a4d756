/*
 * Converts between pixel buffers and encoded pictures through SDL_image. Encoding writes into a
 * string through a custom SDL stream, and saving puts those bytes in a temporary file that is then
 * renamed. Decoding goes from bytes to a surface to tightly packed RGBA rows; loading a file reads
 * it whole and takes the same path. Each direction holds a library lease while it uses SDL_image,
 * and failures come back as an empty result or false.
 */
#include "platform/render/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/render/SdlLibrary.h"

namespace sl::render {
namespace {

// An SDL stream that appends to a std::string, for encoding into memory.
struct StringSink {
  // Borrowed: the string must outlive the stream.
  std::string* out;
  Sint64 pos = 0;
};

Sint64 SinkSize(SDL_RWops* ctx) {
  auto* s = static_cast<StringSink*>(ctx->hidden.unknown.data1);
  return static_cast<Sint64>(s->out->size());
}
// The position may pass the end; the string grows only at the next write. A negative target
// returns -1 and leaves the position alone. With 10 bytes held, offset -4 from the end gives 6.
Sint64 SinkSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
  auto* s = static_cast<StringSink*>(ctx->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s->pos : static_cast<Sint64>(s->out->size());
  Sint64 next = base + offset;
  if (next < 0) return -1;
  s->pos = next;
  return next;
}
// The stream is write-only, so reading reports zero objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Overwrites from the current position and grows the string only as needed, so an encoder can seek
// back and patch earlier bytes without losing the tail. With 10 bytes held, writing 8 at position
// 6 resizes to 14.
size_t SinkWrite(SDL_RWops* ctx, const void* data, size_t size, size_t num) {
  auto* s = static_cast<StringSink*>(ctx->hidden.unknown.data1);
  size_t n = size * num;
  size_t at = static_cast<size_t>(s->pos);
  if (s->out->size() < at + n) s->out->resize(at + n);
  std::memcpy(s->out->data() + at, data, n);
  s->pos += static_cast<Sint64>(n);
  return num;
}
// Frees only the stream structure; the sink and its string belong to EncodePng.
int SinkClose(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::optional<PixelBuffer> FromSurface(SDL_Surface* loaded) {
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  if (!converted) return std::nullopt;
  PixelBuffer out(converted->w, converted->h);
  SDL_LockSurface(converted.get());
  // Copied row by row because a surface's pitch may include padding, while the buffer's rows are
  // exactly width * 4 bytes.
  for (int row = 0; row < converted->h; ++row) {
    std::memcpy(&out.rgba[static_cast<size_t>(row) * converted->w * 4],
                static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(row) * converted->pitch,
                static_cast<size_t>(converted->w) * 4);
  }
  SDL_UnlockSurface(converted.get());
  return out;
}

}  // namespace

std::optional<std::string> EncodePng(const PixelBuffer& picture) {
  // The length must match the dimensions exactly, since the surface below reads width * height * 4
  // bytes straight from the vector.
  if (picture.Empty() || picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    Log::Error("PNG encode: the picture is empty");
    return std::nullopt;
  }
  std::string why;
  SdlLibraryLease lease(SdlLibrary::Images, &why);
  if (!lease.Held()) {
    Log::Error("PNG encode: " + why);
    return std::nullopt;
  }
  // The surface borrows the pixels; SDL_image only reads them.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                        picture.height, 32, picture.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error(std::string("PNG encode: ") + SDL_GetError());
    return std::nullopt;
  }
  std::string bytes;
  StringSink sink{&bytes};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    Log::Error(std::string("PNG encode: ") + SDL_GetError());
    return std::nullopt;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  // The 1 makes SDL_image close the stream, on failure too, so it is not freed here.
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0 || bytes.empty()) {
    Log::Error(std::string("PNG encode: ") + IMG_GetError());
    return std::nullopt;
  }
  return bytes;
}

bool SavePng(const PixelBuffer& picture, const std::string& path) {
  auto bytes = EncodePng(picture);
  if (!bytes) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // The error is not checked here: if the folder is missing, opening the temporary file fails and
  // reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp = path + ".part";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) {
      Log::Error("PNG save: cannot write " + temp);
      return false;
    }
    f.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    f.flush();
    // Checked after the flush, so a write error such as a full disk leaves the old picture in
    // place. The stream is closed first because some systems refuse to remove an open file.
    if (!f) {
      f.close();
      fs::remove(temp, ec);
      Log::Error("PNG save: write failed for " + temp);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    Log::Error("PNG save: cannot move the picture to " + path);
    return false;
  }
  return true;
}

std::optional<PixelBuffer> DecodeImage(std::string_view bytes) {
  std::string why;
  SdlLibraryLease lease(SdlLibrary::Images, &why);
  if (!lease.Held()) {
    Log::Error("image decode: " + why);
    return std::nullopt;
  }
  if (bytes.empty()) {
    Log::Warning("image decode: no bytes");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The stream reads the caller's bytes in place, and the 1 has SDL_image close it whether or not
  // decoding succeeds.
  SurfacePtr loaded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!loaded) {
    Log::Warning(std::string("image decode: ") + IMG_GetError());
    return std::nullopt;
  }
  return FromSurface(loaded.get());
}

std::optional<PixelBuffer> LoadImageFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    Log::Warning("image load: cannot open " + path);
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes);
}

}  // namespace sl::render
