#include "game/tools/TextCodec.h"

#include "platform/core/Log.h"

namespace game {

std::vector<std::string_view> TextCodec::Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

void TextCodec::LogRuleError(std::string_view text) {
  std::string line = "数据";
  line.append(text);
  line += "不符合规则";
  sl::Log::Error(line);
}

}  // namespace game
