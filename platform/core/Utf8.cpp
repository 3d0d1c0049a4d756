/*
 * Decodes, encodes, counts, splits and trims UTF-8 text. DecodeAt is the one reader: it moves pos
 * forward by at least one byte while text remains, so each loop built on it ends even on broken
 * input. Its valid flag tells a real U+FFFD in the text from one that stands for bad bytes, which
 * IsValid depends on; DecodeNext drops the flag. Append is the matching writer, while Split and
 * SplitViews search the raw bytes without decoding.
 */
#include "platform/core/Utf8.h"

namespace sl::utf8 {
namespace {

inline unsigned char Byte(std::string_view text, size_t i) { return static_cast<unsigned char>(text[i]); }

// Decodes at `pos`; `valid` tells whether a well-formed sequence was read.
char32_t DecodeAt(std::string_view text, size_t& pos, bool& valid) {
  valid = false;
  if (pos >= text.size()) {
    pos = text.size();
    return kReplacement;
  }
  const unsigned char lead = Byte(text, pos);
  if (lead < 0x80) {
    ++pos;
    valid = true;
    return lead;
  }
  int length;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;  // no overlong forms
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    ++pos;  // continuation byte without a lead, or a lead that can never start a sequence
    return kReplacement;
  }
  size_t i = pos + 1;
  for (int k = 1; k < length; ++k, ++i) {
    if (i >= text.size()) {
      pos = i;  // truncated at the end: the whole tail is one invalid subpart
      return kReplacement;
    }
    const unsigned char b = Byte(text, i);
    // Only the second byte can have a narrowed range; later ones take 0x80 to 0xBF. E0 80 80 fails
    // at its second byte, and since each 80 is then read alone, it gives three U+FFFD.
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) {
      pos = i;  // the offending byte starts the next read
      return kReplacement;
    }
    // Each continuation byte adds six bits: E4 BD A0 starts at 4, becomes 0x13D, then 0x4F60.
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = i;
  valid = true;
  return cp;
}

}  // namespace

char32_t DecodeNext(std::string_view text, size_t& pos) {
  bool valid;
  return DecodeAt(text, pos, valid);
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // Enough for any input, as each code point or U+FFFD uses up at least one byte.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) out.push_back(DecodeNext(text, pos));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  // The range picks the shortest form, since DecodeAt refuses overlong ones. U+00E9 takes the
  // two-byte branch: 0xE9 >> 6 is 3, giving C3, and 0xE9 & 0x3F is 0x29, giving A9.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(char32_t codePoint) {
  std::string out;
  Append(out, codePoint);
  return out;
}

std::string Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) Append(out, cp);
  return out;
}

bool IsValid(std::string_view text) {
  size_t pos = 0;
  bool valid = true;
  while (pos < text.size()) {
    DecodeAt(text, pos, valid);
    if (!valid) return false;
  }
  return true;
}

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    bool valid;
    DecodeAt(text, pos, valid);
    if (valid) {
      // Good bytes are copied as they stand. A bad subpart of one byte becomes the three bytes of
      // U+FFFD, so the result can outgrow the reserve.
      out.append(text.substr(start, pos - start));
    } else {
      Append(out, kReplacement);
    }
  }
  return out;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    DecodeNext(text, pos);
    ++count;
  }
  return count;
}

size_t Utf16Length(std::string_view text) {
  size_t count = 0;
  size_t pos = 0;
  while (pos < text.size()) count += DecodeNext(text, pos) >= 0x10000 ? 2 : 1;
  return count;
}

std::string TakeFirst(std::string_view text, size_t count) {
  std::string out;
  size_t pos = 0;
  // A bad subpart counts as one code point, just as CodePointCount counts it.
  for (size_t n = 0; n < count && pos < text.size(); ++n) {
    const size_t start = pos;
    bool valid;
    DecodeAt(text, pos, valid);
    if (valid) {
      out.append(text.substr(start, pos - start));
    } else {
      Append(out, kReplacement);
    }
  }
  return out;
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    // An ASCII separator cannot match inside a multi-byte sequence, whose bytes are all 0x80 or
    // above. After a trailing separator start equals the size, and substr still gives the last,
    // empty part.
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> parts;
  // An empty delimiter would match at start every time, and the loop below would never advance.
  if (delimiter.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  size_t start = 0;
  while (true) {
    const size_t at = text.find(delimiter, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    // Matches do not overlap: "aaa" split by "aa" gives "" and "a".
    start = at + delimiter.size();
  }
}

bool IsWhiteSpace(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string_view TrimStart(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t next = pos;
    bool valid;
    const char32_t cp = DecodeAt(text, next, valid);
    if (!valid || !IsWhiteSpace(cp)) break;
    pos = next;
  }
  return text.substr(pos);
}

// Reads from the front, because DecodeAt only goes forward. Inner white space survives since keep
// moves on at the next other code point: "a b  " ends with keep at 3. Text of white space alone
// leaves keep at 0 and gives an empty view.
std::string_view TrimEnd(std::string_view text) {
  size_t keep = 0;  // end of the last code point that is not white space
  size_t pos = 0;
  while (pos < text.size()) {
    bool valid;
    const char32_t cp = DecodeAt(text, pos, valid);
    if (!valid || !IsWhiteSpace(cp)) keep = pos;
  }
  return text.substr(0, keep);
}

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

}  // namespace sl::utf8
