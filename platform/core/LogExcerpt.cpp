#include "platform/core/LogExcerpt.h"

#include "platform/core/Utf8.h"

namespace sl {

std::string LogExcerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return utf8::Sanitize(text);
  std::size_t cut = maxBytes;
  // Back to the start of a sequence, so no code point is split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return utf8::Sanitize(text.substr(0, cut)) + "…(" + std::to_string(text.size()) + " bytes in all)";
}

}  // namespace sl
