#pragma once
// A captured frame or decoded picture: 8-bit RGBA, rows from the top.
#include <cstdint>
#include <vector>

#include "platform/text/Color.h"

namespace sl::render {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, R G B A

  PixelBuffer() = default;
  PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel in column x, row `row` counted from the top; transparent black
  // outside the picture.
  text::Color At(int x, int row) const;
  // The same pixel addressed in screen space (origin bottom-left, y up): the
  // pixel that covers the screen point (x + 0.5, y + 0.5).
  text::Color AtScreen(int x, int y) const { return At(x, height - 1 - y); }
  void Set(int x, int row, text::Color c);
};

}  // namespace sl::render
