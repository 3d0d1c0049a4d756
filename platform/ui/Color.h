#pragma once
// Colours of widgets: four floats from 0 to 1, as layouts and tints use them,
// with the 8-bit form a renderer and mesh vertices take.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace sl {

struct Color32 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float rIn, float gIn, float bIn, float aIn = 1.0f) : r(rIn), g(gIn), b(bIn), a(aIn) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  // From 8-bit channels (0 to 255).
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }

  // "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" (case-insensitive, the "#" may be
  // left out) or one of the text layer's colour names; nothing otherwise.
  static std::optional<Color> FromHex(std::string_view text);
  // "#RRGGBBAA" in upper case, channels rounded to the nearest byte.
  std::string ToHex() const;

  // Each channel clamped to 0..1 and rounded to the nearest byte.
  Color32 ToColor32() const;

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  friend bool operator==(const Color&, const Color&) = default;
};

// Layout form: a hex text as above, or [r, g, b] / [r, g, b, a] of floats 0..1.
// Nothing (the caller logs) for anything else.
std::optional<Color> ColorFromJson(const json::Json& value);
json::Json ColorToJson(const Color& color);

}  // namespace sl
