#pragma once
// Text from outside (server replies, other players' records) goes into the
// log as an excerpt: at most `maxBytes` of it, cut on a code-point boundary,
// with the whole length said when it was cut. A hostile reply can then not
// fill the player's log, and one line stays one readable line.
#include <cstddef>
#include <string>
#include <string_view>

namespace sl {

inline constexpr std::size_t kLogExcerptBytes = 300;

std::string LogExcerpt(std::string_view text, std::size_t maxBytes = kLogExcerptBytes);

}  // namespace sl
