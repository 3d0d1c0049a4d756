#pragma once
// The screen the game is drawn on: its size in pixels, the safe area (the part
// not covered by notches and rounded corners) and its density. The renderer
// sets it from the window; tests set it by hand. Coordinates are those of
// Geometry.h: origin bottom-left, y up.
#include "platform/scene/Geometry.h"

namespace sl {

class Screen {
 public:
  // A portrait phone screen unless told otherwise.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  Screen() = default;
  Screen(int width, int height, float dpi = 0.0f);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sizes below 1 pixel are refused with a warning; the old size stays.
  bool SetSize(int width, int height);

  // The whole screen as a rectangle.
  Rect ScreenRect() const { return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}; }

  // The whole screen until a safe area is set.
  Rect SafeArea() const;
  void SetSafeArea(Rect area);
  void ResetSafeArea();

  // Dots per inch; 0 when unknown.
  float Dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi < 0.0f ? 0.0f : dpi; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float dpi_ = 0.0f;
  bool hasSafeArea_ = false;
  Rect safeArea_;
};

}  // namespace sl
