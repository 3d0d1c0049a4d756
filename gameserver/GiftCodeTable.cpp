/*
 * Turns tab-separated text into a list of gift codes. Load reads the file whole and passes it to
 * Parse, which cuts lines and cells as views into that text, checks them and copies accepted
 * values into the result. A malformed line costs only itself: it is logged with the source name
 * and line number, and parsing goes on.
 */
#include "gameserver/GiftCodeTable.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace gameserver {

namespace {

// Carriage returns go too, so files with CRLF line ends read the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    // Empty cells are kept: a trailing tab after two cells gives a third, empty one, which Parse
    // then rejects as a once value.
    cells.push_back(Trim(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return cells;
}

bool IsCodeText(std::string_view code) {
  // The limit counts bytes, so a UTF-8 character may use up several.
  if (code.empty() || code.size() > 64) return false;
  // Unsigned, so bytes from 0x80 up do not turn negative and fail the blank test.
  for (unsigned char c : code) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
}

bool IsPositiveId(std::string_view text) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole cell must be a number that fits an int: "12x" leaves a rest and "99999999999" is out
  // of range, so both fail.
  return ec == std::errc() && ptr == text.data() + text.size() && value > 0;
}

}  // namespace

std::vector<GiftCode> GiftCodeTable::Parse(std::string_view text, std::string_view sourceName) {
  std::vector<GiftCode> codes;
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // Without a further newline this lands past the end and stops the loop.
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    // Splits the untrimmed line, because Trim also eats tabs: an empty first cell would vanish and
    // the reward would be taken for the code.
    auto cells = SplitTabs(line);
    std::string where = std::string(sourceName) + ":" + std::to_string(lineNo);
    if (cells.size() < 2 || cells.size() > 3) {
      sl::Log::Warning("gift codes " + where + ": expected code, reward and once columns; line skipped");
      continue;
    }
    if (!IsCodeText(cells[0])) {
      sl::Log::Warning("gift codes " + where + ": a code is 1 to 64 characters without blanks; line skipped");
      continue;
    }
    if (!IsPositiveId(cells[1])) {
      sl::Log::Warning("gift codes " + where + ": reward is not a positive row id; line skipped");
      continue;
    }
    bool once = true;
    if (cells.size() == 3) {
      if (cells[2] == "1") {
        once = true;
      } else if (cells[2] == "0") {
        once = false;
      } else {
        sl::Log::Warning("gift codes " + where + ": once must be 0 or 1; line skipped");
        continue;
      }
    }
    GiftCode code{std::string(cells[0]), std::string(cells[1]), once};
    bool replaced = false;
    for (auto& existing : codes) {
      if (existing.code == code.code) {
        sl::Log::Warning("gift codes " + where + ": code listed again; the later line counts");
        // Overwritten in place, so the code keeps the position of its first line.
        existing = code;
        replaced = true;
        break;
      }
    }
    if (!replaced) codes.push_back(std::move(code));
  }
  return codes;
}

bool GiftCodeTable::Load(const std::string& path, std::vector<GiftCode>& codes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read gift codes file " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  codes = Parse(text.str(), path);
  return true;
}

}  // namespace gameserver
