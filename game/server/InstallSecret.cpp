/*
 * Makes a random secret and keeps it as one line of text in the data directory. Reading trims
 * trailing line ends and spaces and then demands the exact form, so a damaged file counts as
 * holding no secret. Both ways of saving go through one helper that fills a temporary file and
 * renames it over the real one, so a reader meets the old text or the new one. Nothing is cached
 * in memory: each read goes to the disk.
 */
#include "game/server/InstallSecret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Log.h"

namespace game {

namespace {

// Gives a value on every path, which is why Make and RandomHexDigits dereference it unchecked; a
// path that returned nothing would need both of them changed.
std::optional<std::string> RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  bool ok = false;
  if (fd >= 0) {
    size_t got = 0;
    // A read may deliver fewer bytes than asked for, so it goes on from where it stopped. An
    // interrupted call is retried; any other error, or an end of file, leaves the count short and
    // selects the fallback below.
    while (got < bytes) {
      ssize_t n = ::read(fd, raw.data() + got, bytes - got);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;
      }
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    ok = got == bytes;
  }
  if (!ok) {
    std::random_device rd;
    // Replaces the whole buffer, including bytes that a partial read already filled.
    for (auto& c : raw) c = static_cast<char>(rd() & 0xff);
  }
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes * 2);
  for (unsigned char c : raw) {
    // The high half goes first, so byte 0x3f becomes "3f" and the text is twice as long as the
    // input.
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

bool WritePrivate(const std::filesystem::path& path, const std::string& text) {
  const std::string tmp = path.string() + ".tmp";
  ::unlink(tmp.c_str());
  // O_EXCL refuses an existing file, so a leftover from an interrupted run has to be removed
  // first. It also means the file is created here, with owner-only access from the start.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as a failure. The sync comes before the rename so that the real name is
  // not given to content still waiting to reach the disk.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // The close stands first in the expression so that the descriptor is released even after a
  // failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

bool InstallSecret::IsWellFormed(const std::string& secret) {
  if (secret.size() != 64) return false;
  for (char c : secret) {
    // Capital letters are refused: "AB" would fail where "ab" passes.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> InstallSecret::Read(const std::string& dataDirectory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = (dataDirectory.empty() ? fs::path(".") : fs::path(dataDirectory)) / kFileName;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string secret = Trim(text.str());
  if (!IsWellFormed(secret)) return std::nullopt;
  return secret;
}

bool InstallSecret::Write(const std::string& dataDirectory, const std::string& secret) {
  namespace fs = std::filesystem;
  const fs::path file = (dataDirectory.empty() ? fs::path(".") : fs::path(dataDirectory)) / kFileName;
  if (WritePrivate(file, secret + "\n")) return true;
  sl::Log::Error("InstallSecret: cannot write " + file.string() + ": " + std::strerror(errno));
  return false;
}

std::string InstallSecret::Make() { return *RandomHex(32); }

std::string InstallSecret::RandomHexDigits(std::size_t bytes) { return *RandomHex(bytes); }

std::optional<std::string> InstallSecret::LoadOrCreate(const std::string& dataDirectory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = dataDirectory.empty() ? fs::path(".") : fs::path(dataDirectory);
  fs::create_directories(dir, ec);
  const fs::path file = dir / kFileName;
  if (fs::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string secret = Trim(text.str());
    // A good file is returned unchanged, with its mode narrowed to the owner again.
    if (IsWellFormed(secret)) {
      ::chmod(file.c_str(), 0600);
      return secret;
    }
    sl::Log::Error("InstallSecret: " + file.string() + " does not hold an install secret; it is kept aside and a new one is made.");
    fs::rename(file, fs::path(file.string() + ".bad"), ec);
  }
  auto secret = RandomHex(32);
  if (!secret || !WritePrivate(file, *secret + "\n")) {
    sl::Log::Error("InstallSecret: cannot write " + file.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  return secret;
}

}  // namespace game
