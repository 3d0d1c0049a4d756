/*
 * Reads and writes single pixels with bounds checks, so callers may address points outside the
 * picture: writes there do nothing.
 */
#include "platform/render/PixelBuffer.h"

namespace sl::render {

text::Color PixelBuffer::At(int x, int row) const {
  if (x < 0 || row < 0 || x >= width || row >= height) return text::Color::Rgba(0, 0, 0, 0);
  // In a picture 4 wide, column 1 of row 2 starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
  return text::Color::Rgba(p[0], p[1], p[2], p[3]);
}

void PixelBuffer::Set(int x, int row, text::Color c) {
  if (x < 0 || row < 0 || x >= width || row >= height) return;
  uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

}  // namespace sl::render
