/*
 * Counts the holders of each SDL part across the process, so the first Acquire starts a part and
 * the Release that brings its count to zero shuts it down. Both take one mutex and change one
 * shared set of counts. Acquire starts events ahead of video and audio, and on failure gives back
 * what the same call had taken. A lease ties one such pair to an object's lifetime.
 */
#include "platform/render/SdlLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <mutex>

namespace sl::render {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

struct Counts {
  int events = 0;
  int video = 0;
  int audio = 0;
  int fonts = 0;
  int images = 0;
};

Counts& State() {
  static Counts c;
  return c;
}

bool StartSdl(Uint32 flag, int& count, std::string* error) {
  // The count rises only after a successful start, so after a failure it is still zero and the
  // next caller tries again.
  if (count == 0 && SDL_InitSubSystem(flag) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  ++count;
  return true;
}

void StopSdl(Uint32 flag, int& count) {
  if (count <= 0) return;
  if (--count == 0) SDL_QuitSubSystem(flag);
}

// The caller must hold Lock(): Acquire runs this while holding it, and one thread cannot lock the
// mutex twice.
void ReleaseLocked(unsigned parts) {
  Counts& c = State();
  if (parts & SdlLibrary::Images) {
    if (c.images > 0 && --c.images == 0) IMG_Quit();
  }
  if (parts & SdlLibrary::Fonts) {
    if (c.fonts > 0 && --c.fonts == 0) TTF_Quit();
  }
  if (parts & SdlLibrary::Audio) StopSdl(SDL_INIT_AUDIO, c.audio);
  if (parts & SdlLibrary::Video) StopSdl(SDL_INIT_VIDEO, c.video);
  // One call moves the events count by one however many of the three parts it names, so Release
  // needs the same mask as its Acquire.
  if (parts & (SdlLibrary::Events | SdlLibrary::Video | SdlLibrary::Audio)) StopSdl(SDL_INIT_EVENTS, c.events);
}

}  // namespace

bool SdlLibrary::Acquire(unsigned parts, std::string* error) {
  std::lock_guard<std::mutex> lock(Lock());
  Counts& c = State();
  unsigned taken = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    ReleaseLocked(taken);
    return false;
  };
  std::string why;
  if (parts & (Events | Video | Audio)) {
    if (!StartSdl(SDL_INIT_EVENTS, c.events, &why)) return fail("SDL events: " + why);
    taken |= Events;
  }
  if (parts & Video) {
    if (!StartSdl(SDL_INIT_VIDEO, c.video, &why)) return fail("SDL video: " + why);
    taken |= Video;
  }
  if (parts & Audio) {
    if (!StartSdl(SDL_INIT_AUDIO, c.audio, &why)) return fail("SDL audio: " + why);
    taken |= Audio;
  }
  if (parts & Fonts) {
    if (c.fonts == 0 && TTF_Init() != 0) return fail(std::string("SDL_ttf: ") + TTF_GetError());
    ++c.fonts;
    taken |= Fonts;
  }
  if (parts & Images) {
    if (c.images == 0) {
      int want = IMG_INIT_PNG | IMG_INIT_JPG;
      if ((IMG_Init(want) & IMG_INIT_PNG) == 0) return fail(std::string("SDL_image: ") + IMG_GetError());
    }
    ++c.images;
    taken |= Images;
  }
  return true;
}

void SdlLibrary::Release(unsigned parts) {
  std::lock_guard<std::mutex> lock(Lock());
  ReleaseLocked(parts);
}

bool SdlLibrary::HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

SdlLibraryLease::SdlLibraryLease(unsigned parts, std::string* error) {
  if (SdlLibrary::Acquire(parts, error)) held_ = parts;
}

SdlLibraryLease::~SdlLibraryLease() {
  if (held_) SdlLibrary::Release(held_);
}

}  // namespace sl::render
