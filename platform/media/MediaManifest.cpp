/*
 * Reads a JSON table of media lengths into a map from key to seconds and answers lookups from it.
 * Load reads the whole file and hands the text to Parse, which refuses a wrong overall shape but
 * only skips a bad entry. A refusal is logged, copied to the caller's error string if there is
 * one, and returned as an empty optional.
 */
#include "platform/media/MediaManifest.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace sl {

std::optional<MediaManifest> MediaManifest::Parse(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<MediaManifest> {
    Log::Error("Media manifest refused: " + message);
    if (error) *error = message;
    return std::nullopt;
  };
  json::Json root = json::Parse(text);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("the top level must be an object");
  auto lengths = root.find("lengths");
  if (lengths == root.end() || !lengths->is_object()) return fail("\"lengths\" must be an object");
  MediaManifest manifest;
  for (auto it = lengths->begin(); it != lengths->end(); ++it) {
    const auto& v = it.value();
    // The type is tested first, so get<double>() runs on numbers only. An entry of -1 or "3.5" in
    // quotes is left out, while 0 is kept as a valid length.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
      Log::Warning("Media manifest: the length of \"" + it.key() + "\" is not a number of seconds; skipped");
      continue;
    }
    manifest.lengths_[it.key()] = v.get<double>();
  }
  if (error) error->clear();
  return manifest;
}

std::optional<MediaManifest> MediaManifest::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Media manifest refused: cannot read " + path);
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), error);
}

// Keeps the rule Parse applies: a negative or non-finite length is ignored and an earlier value
// for the key stays.
void MediaManifest::SetLength(std::string key, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return;
  lengths_[std::move(key)] = seconds;
}

std::optional<double> MediaManifest::Length(std::string_view key) const {
  auto it = lengths_.find(key);
  if (it == lengths_.end()) return std::nullopt;
  return it->second;
}

}  // namespace sl
