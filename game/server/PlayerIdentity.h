#pragma once
// Who this install is to the game server: the device id it logs in with
// (the account's name) and the install secret that proves the account is
// its own. Both live together in a small file of their own in the data
// directory, "identity.json", with a second copy beside it; each is written
// whole to a temporary file, synced and renamed, so a kill or a torn write
// leaves at least one good copy. Neither lives only in the local player
// store: a store that is emptied, damaged or moved aside changes nothing of
// who the player is.
//
// Read on first use: the first good copy wins and repairs the other. Without
// any good copy (a first run, or an install from before this file) the
// identity is taken from where it was kept before — the device id from the
// local store, the secret from "install.secret" — and only what is missing
// there is made anew. A copy that does not read is kept aside
// (".unreadable"), never overwritten.
#include <string>

namespace sl {
class KeyValueStore;
}

namespace game {

class PlayerIdentity {
 public:
  static constexpr const char* kFileName = "identity.json";
  static constexpr const char* kCopyName = "identity.copy.json";
  // Where the device id was kept before this file (the local store's key).
  static constexpr const char* kLegacyDeviceIdKey = "DeviceUniqueIdentifier";

  // `store` may be null; it is only read, for an identity from before this file.
  PlayerIdentity(std::string dataDirectory, sl::KeyValueStore* store);

  const std::string& DeviceId();
  const std::string& Secret();
  // True when this install had a device id but its secret was lost and a
  // new one had to be made: the server will refuse it for the old account
  // until its operator binds the account to the new secret.
  bool SecretWasRemade();
  // False when neither copy could be written (logged); the identity then
  // holds for this run only.
  bool Saved();

  static std::string NewDeviceId();

 private:
  struct Pair {
    std::string deviceId;
    std::string secret;
  };
  void Load();
  bool Write(const std::string& name, const Pair& p) const;
  static std::string Encode(const Pair& p);
  static bool Decode(const std::string& text, Pair& out);

  std::string dir_;
  sl::KeyValueStore* store_;
  bool loaded_ = false;
  bool secretRemade_ = false;
  bool saved_ = false;
  Pair pair_;
};

}  // namespace game
