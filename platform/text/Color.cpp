/*
 * Turns color text into a Color and back. ParseColor accepts a # with hex digits or a name from a
 * fixed table, in either letter case, and returns nullopt for other text. ToHex writes a form that
 * ParseColor reads back to the same color.
 */
#include "platform/text/Color.h"

#include <array>
#include <cctype>

namespace sl::text {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

struct NamedColor {
  const char* name;
  Color color;
};

constexpr std::array<NamedColor, 15> kNames{{
    {"black", Color::Rgba(0, 0, 0)},
    {"white", Color::Rgba(255, 255, 255)},
    {"red", Color::Rgba(255, 0, 0)},
    {"green", Color::Rgba(0, 255, 0)},
    {"blue", Color::Rgba(0, 0, 255)},
    {"yellow", Color::Rgba(255, 255, 0)},
    {"orange", Color::Rgba(255, 128, 0)},
    {"purple", Color::Rgba(160, 32, 240)},
    {"cyan", Color::Rgba(0, 255, 255)},
    {"magenta", Color::Rgba(255, 0, 255)},
    {"grey", Color::Rgba(128, 128, 128)},
    {"gray", Color::Rgba(128, 128, 128)},
    {"lightblue", Color::Rgba(173, 216, 230)},
    {"clear", Color::Rgba(0, 0, 0, 0)},
    {"transparent", Color::Rgba(0, 0, 0, 0)},
}};

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (value[0] == '#') {
    std::string_view hex = value.substr(1);
    // Every digit is checked first, so the helpers below never compute with -1.
    for (char c : hex) {
      if (HexDigit(c) < 0) return std::nullopt;
    }
    auto pair = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
    // Multiplying by 17 doubles the digit: 8 becomes 136, the same as 88 in hex, and F becomes
    // 255.
    auto single = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 17); };
    switch (hex.size()) {
      case 3: return Color{single(0), single(1), single(2), 255};
      case 4: return Color{single(0), single(1), single(2), single(3)};
      case 6: return Color{pair(0), pair(2), pair(4), 255};
      case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
      default: return std::nullopt;
    }
  }
  for (const auto& n : kNames) {
    if (EqualsIgnoreCase(value, n.name)) return n.color;
  }
  return std::nullopt;
}

std::string ToHex(const Color& color) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "#";
  for (uint8_t v : {color.r, color.g, color.b, color.a}) {
    // High digit first: 200 gives 12 and 8, written C8. Alpha is written even when it is 255.
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

}  // namespace sl::text
