/*
 * Refuses any size below 1x1 and reports the whole screen, at its current size, as the safe area
 * until one is set.
 */
#include "platform/scene/Screen.h"

#include <string>

#include "platform/core/Log.h"

namespace sl {

Screen::Screen(int width, int height, float dpi) {
  // A refused size leaves the in-class defaults, 1080x1920, which the warning can already read.
  SetSize(width, height);
  SetDpi(dpi);
}

bool Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Warning("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                 " refused; keeping " + std::to_string(width_) + "x" + std::to_string(height_));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

Rect Screen::SafeArea() const { return hasSafeArea_ ? safeArea_ : ScreenRect(); }

void Screen::SetSafeArea(Rect area) {
  hasSafeArea_ = true;
  safeArea_ = area;
}

void Screen::ResetSafeArea() { hasSafeArea_ = false; }

}  // namespace sl
