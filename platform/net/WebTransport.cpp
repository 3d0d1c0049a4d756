/*
 * Keeps header lists free of duplicate names and checks that a header is well formed. Lookup,
 * removal and setting share one name comparison that ignores ASCII case, so "content-type"
 * replaces "Content-Type". Setting does not validate; callers check first.
 */
#include "platform/net/WebTransport.h"

#include <algorithm>
#include <cstring>

namespace sl {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating NUL of its string, so NUL has to be ruled out beforehand.
  return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

}  // namespace

std::optional<std::string> FindWebHeader(const WebHeaders& headers, std::string_view name) {
  for (const auto& h : headers) {
    if (SameName(h.name, name)) return h.value;
  }
  return std::nullopt;
}

void RemoveWebHeader(WebHeaders& headers, std::string_view name) {
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&](const WebHeader& h) { return SameName(h.name, name); }),
                headers.end());
}

void SetWebHeader(WebHeaders& headers, std::string name, std::string value) {
  RemoveWebHeader(headers, name);
  // The new header goes to the end, so replacing one also changes its place in the list.
  headers.push_back(WebHeader{std::move(name), std::move(value)});
}

bool IsValidWebHeader(std::string_view name, std::string_view value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) return false;
  // The explicit length 3 keeps the NUL in the set; built from the literal alone, the view would
  // stop before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace sl
