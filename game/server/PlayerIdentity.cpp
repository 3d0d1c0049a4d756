/*
 * Settles on one pair of device id and secret at the first question asked, then answers from
 * memory. Loading decodes both files, picks a good one and rewrites the other where it is bad or
 * different; with neither good it gathers the pair from the older places or makes it, then writes
 * both files. Encode and Decode are the two halves of the file format, tied together by a checksum
 * over both fields. Each getter calls Load first, so callers need no set-up step.
 */
#include "game/server/PlayerIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/server/InstallSecret.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/store/KeyValueStore.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// A check over both fields, so a copy damaged in place does not read as good.
std::string Check(const std::string& deviceId, const std::string& secret) {
  // These starting and multiplying numbers are part of the file format: with others, the files
  // already written would no longer pass Decode.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // Marks the end of each field. Without it "ab" with "c" and "a" with "bc" would give the same
    // check. The value cannot occur in an accepted id or secret, which are plain ASCII.
    h ^= 0xff;
    h *= 1099511628211ull;
  };
  mix(deviceId);
  mix(secret);
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the right, lowest four bits last, and padded with zeros: 0x1f gives fourteen zeros
  // and then "1f".
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = digits[h & 15];
  return out;
}

bool IsDeviceId(const std::string& id) {
  // Accepts 1 to 128 printable ASCII characters without spaces; the same rule applies to ids from
  // the files and from the old store.
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id) {
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A rename is a change to the directory, so the directory is synced as well to make the new name
// survive a power loss. This is best effort and reports nothing.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Touches neither the disk nor the store. The store is read during the first Load, so it has to
// live at least until then.
PlayerIdentity::PlayerIdentity(std::string dataDirectory, sl::KeyValueStore* store)
    : dir_(std::move(dataDirectory)), store_(store) {}

std::string PlayerIdentity::NewDeviceId() { return InstallSecret::RandomHexDigits(16); }

std::string PlayerIdentity::Encode(const Pair& p) {
  sl::json::Json j = sl::json::Json::object();
  j["DeviceId"] = p.deviceId;
  j["Secret"] = p.secret;
  j["Check"] = Check(p.deviceId, p.secret);
  return j.dump() + "\n";
}

// Fills `out` only when everything passes; on failure the caller's pair is unchanged.
bool PlayerIdentity::Decode(const std::string& text, Pair& out) {
  auto j = sl::json::Parse(text);
  if (j.is_discarded() || !j.is_object()) return false;
  for (const char* key : {"DeviceId", "Secret", "Check"}) {
    // The types are checked first, so the conversions below only meet strings.
    if (!j.contains(key) || !j[key].is_string()) return false;
  }
  Pair p{j["DeviceId"].get<std::string>(), j["Secret"].get<std::string>()};
  if (!IsDeviceId(p.deviceId) || !InstallSecret::IsWellFormed(p.secret)) return false;
  if (j["Check"].get<std::string>() != Check(p.deviceId, p.secret)) return false;
  out = std::move(p);
  return true;
}

bool PlayerIdentity::Write(const std::string& name, const Pair& p) const {
  const fs::path dir = dir_.empty() ? fs::path(".") : fs::path(dir_);
  const fs::path target = dir / name;
  const std::string tmp = target.string() + ".tmp";
  const std::string text = Encode(p);
  ::unlink(tmp.c_str());
  // The temporary name was cleared just before, since O_EXCL fails on an existing file. Each
  // target has its own temporary name, so the two copies do not disturb each other.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    sl::Log::Error("PlayerIdentity: cannot write " + tmp + ": " + std::strerror(errno));
    return false;
  }
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    sl::Log::Error("PlayerIdentity: cannot write " + target.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

void PlayerIdentity::Load() {
  if (loaded_) return;
  // Set before the work, so loading runs once even when writing fails; the pair is then used from
  // memory and the write is not tried again in this run.
  loaded_ = true;
  std::error_code ec;
  const fs::path dir = dir_.empty() ? fs::path(".") : fs::path(dir_);
  fs::create_directories(dir, ec);
  const fs::path files[2] = {dir / kFileName, dir / kCopyName};
  Pair found[2];
  bool good[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    if (!fs::exists(files[i], ec)) continue;
    good[i] = Decode(ReadAll(files[i]), found[i]);
    if (!good[i]) {
      // Kept for whoever looks into it; a good copy or the old places still speak for the player.
      fs::path aside = files[i].string() + ".unreadable";
      // Finds a free name, so earlier damaged files survive: ".unreadable", then ".unreadable.1",
      // ".unreadable.2" and so on.
      for (int n = 1; fs::exists(aside, ec); ++n) aside = files[i].string() + ".unreadable." + std::to_string(n);
      fs::rename(files[i], aside, ec);
      sl::Log::Error("PlayerIdentity: " + files[i].string() + " does not read; it is kept as " + aside.string() + ".");
    }
  }
  if (good[0] || good[1]) {
    // If only the second copy is good, it becomes the identity and the first file is rewritten
    // below. If both are good and equal, nothing is written.
    pair_ = good[0] ? found[0] : found[1];
    if (good[0] && good[1] && (found[0].deviceId != found[1].deviceId || found[0].secret != found[1].secret)) {
      // Only a write between the two renames leaves them apart: the first is the newer.
      sl::Log::Warning("PlayerIdentity: the two copies differ; the first one is kept.");
    }
    saved_ = true;
    if (!good[0]) {
      sl::Log::Warning("PlayerIdentity: the identity is restored from its second copy.");
      saved_ = Write(kFileName, pair_) && saved_;
    }
    if (!good[1] || found[1].deviceId != pair_.deviceId || found[1].secret != pair_.secret) {
      // The write stands before the && so that it runs even if the first repair failed; the result
      // is true only when every needed repair worked.
      saved_ = Write(kCopyName, pair_) && saved_;
    }
    return;
  }

  // No copy: where the identity was kept before, or a new one.
  std::string legacyId = store_ ? store_->GetString(kLegacyDeviceIdKey) : std::string();
  // An old id that breaks the rule counts as absent, because Decode would refuse the file written
  // with it on the next start.
  if (!IsDeviceId(legacyId)) legacyId.clear();
  auto legacySecret = InstallSecret::Read(dir_);
  pair_.deviceId = legacyId.empty() ? NewDeviceId() : legacyId;
  pair_.secret = legacySecret ? *legacySecret : InstallSecret::Make();
  // Only an old id without its secret counts as remade. If both are missing this is a new install,
  // and if only the id is missing the old secret is kept with a new id.
  secretRemade_ = !legacyId.empty() && !legacySecret;
  if (secretRemade_) {
    sl::Log::Error("PlayerIdentity: this install's secret is lost; a new one is made for device id " +
                   pair_.deviceId + ". The game server refuses it until its operator binds the account anew.");
  } else if (!legacyId.empty()) {
    sl::Log::Info("PlayerIdentity: the identity is moved into " + files[0].string() + ".");
  } else {
    sl::Log::Info("PlayerIdentity: a new identity is made for this install.");
  }
  bool first = Write(kFileName, pair_);
  // Kept as a separate statement so the second copy is tried even when the first write fails.
  bool second = Write(kCopyName, pair_);
  saved_ = first && second;
  // The secret also stays where older versions look for it.
  if (!legacySecret) InstallSecret::Write(dir_, pair_.secret);
}

// The reference stays valid for the life of this object, and its text is not changed after Load,
// which fills the pair once.
const std::string& PlayerIdentity::DeviceId() {
  Load();
  return pair_.deviceId;
}

const std::string& PlayerIdentity::Secret() {
  Load();
  return pair_.secret;
}

bool PlayerIdentity::SecretWasRemade() {
  Load();
  return secretRemade_;
}

bool PlayerIdentity::Saved() {
  Load();
  return saved_;
}

}  // namespace game
