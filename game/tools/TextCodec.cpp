/*
 * Forwards splitting to the UTF-8 helper, which returns views rather than copies, and assembles
 * the rule error's log line.
 */
#include "game/tools/TextCodec.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace game {

std::vector<std::string_view> TextCodec::Split(std::string_view text, char separator) {
  return sl::utf8::SplitViews(text, separator);
}

void TextCodec::LogRuleError(std::string_view text) {
  std::string line = "数据";
  line.append(text);
  line += "不符合规则";
  sl::Log::Error(line);
}

}  // namespace game
