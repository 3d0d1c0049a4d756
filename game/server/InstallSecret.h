#pragma once
// The install's own random secret, sent as the login `Token`: it ties the
// account name to this install, so nobody takes an account over by its name.
// Made once (32 random bytes as 64 hexadecimal digits) and kept in the data
// directory in a file only the user can read; every later run reads it back.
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
};

}  // namespace game
