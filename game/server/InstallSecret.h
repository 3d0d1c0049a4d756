#pragma once
// The install's own random secret, sent as the login `Token`: it ties the
// account name to this install, so nobody takes an account over by its name.
// Made once (32 random bytes as 64 hexadecimal digits) and kept in the data
// directory in a file only the user can read; every later run reads it back.
#include <cstddef>
#include <optional>
#include <string>

namespace game {

class InstallSecret {
 public:
  static constexpr const char* kFileName = "install.secret";

  // The secret of the install whose data lives in `dataDirectory`, made when
  // there is none yet. A file that does not hold a secret is kept aside as
  // "install.secret.bad" and a new secret is made. Nothing (logged) when the
  // directory cannot be written.
  static std::optional<std::string> LoadOrCreate(const std::string& dataDirectory);

  static bool IsWellFormed(const std::string& secret);
  // The secret kept in `dataDirectory`, without making one; nothing when
  // there is none or the file does not hold one.
  static std::optional<std::string> Read(const std::string& dataDirectory);
  // Keeps `secret` as this install's secret file; false (logged) when it cannot be written.
  static bool Write(const std::string& dataDirectory, const std::string& secret);
  // A new random secret (64 hexadecimal digits).
  static std::string Make();
  // Random hexadecimal digits, `bytes` random bytes' worth.
  static std::string RandomHexDigits(std::size_t bytes);
};

}  // namespace game
