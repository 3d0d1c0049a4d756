/*
 * Converts widget colours between floats, bytes, hex text and JSON. Text from a layout goes
 * through FromHex to the text layer's parser, and ToHex and ColorToJson both go out through
 * ToColor32.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/text/Color.h"

namespace sl {
namespace {

uint8_t ToByte(float v) {
  // NaN would pass through the clamp and has no meaningful rounding, so it becomes 0. For a finite
  // value, 0.5 gives 127.5 and rounds to 128.
  if (!std::isfinite(v)) v = 0.0f;
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string withHash;
  // Bare hex digits get their "#" here; "fade" therefore reads as #fade, never as a colour name.
  if (text[0] != '#' && (text.size() == 3 || text.size() == 4 || text.size() == 6 || text.size() == 8)) {
    bool allHex = std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (allHex) {
      withHash = "#" + std::string(text);
      // The view now points into withHash, which must outlive the parse.
      text = withHash;
    }
  }
  auto parsed = text::ParseColor(text);
  if (!parsed) return std::nullopt;
  return FromBytes(parsed->r, parsed->g, parsed->b, parsed->a);
}

std::string Color::ToHex() const {
  Color32 c = ToColor32();
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

std::optional<Color> ColorFromJson(const json::Json& value) {
  if (value.is_string()) return Color::FromHex(value.get<std::string>());
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      ch[i] = value[i].get<float>();
      if (!std::isfinite(ch[i])) return std::nullopt;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  return std::nullopt;
}

// Saving rounds to bytes: 0.5 comes back as 128/255, about 0.502.
json::Json ColorToJson(const Color& color) { return color.ToHex(); }

}  // namespace sl
