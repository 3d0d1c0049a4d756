#pragma once
// Colours as the text layer reads them from markup: "#RRGGBB", "#RRGGBBAA",
// the short forms "#RGB" and "#RGBA", or one of a few names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl::text {

struct Color {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return Color{r, g, b, a}; }
  static constexpr Color White() { return Color{255, 255, 255, 255}; }
  static constexpr Color Black() { return Color{0, 0, 0, 255}; }
};

// Reads a colour value. Accepted, case-insensitive:
//   "#RRGGBB" (opaque), "#RRGGBBAA", "#RGB", "#RGBA" (each digit doubled);
//   the names black, white, red, green, blue, yellow, orange, purple, cyan,
//   magenta, grey/gray, lightblue, clear (transparent black).
// Anything else gives nothing.
std::optional<Color> ParseColor(std::string_view value);

// "#RRGGBBAA" in upper case.
std::string ToHex(const Color& color);

}  // namespace sl::text
