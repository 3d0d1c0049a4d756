#pragma once
// Process-wide start and stop of SDL and its helper libraries.
//
// Renderers and the sound output each hold the parts they need; a part is
// started on its first use and shut down when its last user lets go, so a
// test may make and drop renderers as often as it likes. Main thread only,
// like everything that touches SDL.
#include <string>

namespace sl::render {

class SdlLibrary {
 public:
  enum Part : unsigned {
    Events = 1u << 0,  // the event queue (pointer and key input)
    Video = 1u << 1,   // windows; implies Events
    Audio = 1u << 2,   // the audio device; implies Events
    Fonts = 1u << 3,   // SDL_ttf
    Images = 1u << 4,  // SDL_image (PNG and JPEG)
  };

  // Starts every part in `parts` not yet running. On failure nothing new is
  // held, false is returned and `error` says why.
  static bool Acquire(unsigned parts, std::string* error = nullptr);
  // Lets go of parts taken with Acquire.
  static void Release(unsigned parts);

  // True when the environment names a display (X11 or Wayland).
  static bool HasDisplay();
};

// Holds parts for as long as it lives.
class SdlLibraryLease {
 public:
  SdlLibraryLease() = default;
  explicit SdlLibraryLease(unsigned parts, std::string* error = nullptr);
  ~SdlLibraryLease();
  SdlLibraryLease(const SdlLibraryLease&) = delete;
  SdlLibraryLease& operator=(const SdlLibraryLease&) = delete;
  bool Held() const { return held_ != 0; }

 private:
  unsigned held_ = 0;
};

}  // namespace sl::render
