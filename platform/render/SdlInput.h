#pragma once
// SDL events to InputSink calls.
//
// Window coordinates (pixels, y down) map to the logical screen through the
// rectangle the frame is shown in (letterboxed when the window's shape
// differs from the screen's). A pointer position is the centre of the pixel
// under the mouse, so pixel row r of a 1280-high screen is y = 1280 - r - 0.5:
// the same pixel that a widget covering that point paints.
#include "platform/render/InputSink.h"

union SDL_Event;

namespace sl::render {

// Where the logical screen sits in the window, in window coordinates.
struct ViewportMapping {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;   // shown width in window pixels
  float height = 1.0f;  // shown height in window pixels
  int screenWidth = 1;  // logical screen
  int screenHeight = 1;

  // The screen point (y up) under window point (wx, wy); outside the shown
  // rectangle the point lies outside the screen.
  Vec2 WindowToScreen(float wx, float wy) const;
  // The window point over a screen point (for tests that click a widget).
  Vec2 ScreenToWindow(Vec2 screen) const;
};

class SdlInput {
 public:
  // Translates one event; returns false when it was not input (window
  // events and the like), which the caller handles itself.
  static bool Translate(const SDL_Event& event, const ViewportMapping& mapping, InputSink& sink);
};

}  // namespace sl::render
