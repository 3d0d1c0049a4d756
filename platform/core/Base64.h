#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding). Decoding is strict: any
// character outside the alphabet, bad padding or a bad length is a failure,
// never a guess.
#include <optional>
#include <string>
#include <string_view>

namespace sl::base64 {

std::string Encode(std::string_view bytes);
std::optional<std::string> Decode(std::string_view text);

}  // namespace sl::base64
