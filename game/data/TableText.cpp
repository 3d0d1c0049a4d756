#include "game/data/TableText.h"

namespace game {

bool ForEachTableLine(std::string_view text, const std::function<bool(int, std::string_view)>& onLine) {
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    ++lineNumber;
    if (end == std::string_view::npos) {
      pos = text.size();
    } else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      // Skips both characters, otherwise "\r\n" would count as an extra empty line.
      pos = end + 2;
    } else {
      pos = end + 1;
    }
    if (line.empty() || line.front() == '#') continue;
    if (!onLine(lineNumber, line)) return false;
  }
  return true;
}

}  // namespace game
