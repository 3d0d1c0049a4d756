#pragma once
// Session tokens and install secrets: random tokens from the system's
// cryptographic generator, and SHA-256 digests so the database never holds
// a secret or a token in clear.
#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver::tokencrypto {

// `bytes` random bytes as lower-case hex (16 bytes give a 128-bit token of
// 32 characters). Throws std::runtime_error when no randomness is available.
std::string RandomHex(std::size_t bytes);

// SHA-256 of `text` as 64 lower-case hex characters.
std::string Sha256Hex(std::string_view text);

// Compares without stopping at the first difference.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace gameserver::tokencrypto
