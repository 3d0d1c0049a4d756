/*
 * Holds named values in memory and moves them to and from one JSON file. Load empties the map and
 * fills it again from the file; the getters read only the map, and the setters reach it through
 * Put, which marks the store dirty. Nothing goes to disk until Save, which writes the whole map,
 * so entries that Load skipped are gone from the file after the next successful Save.
 */
#include "platform/framework/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace sl {

namespace fs = std::filesystem;

namespace {

// A write may take fewer bytes than asked, so the loop goes on where it stopped: if 4096 of 10000
// bytes went out, the next call starts at 4096 with 5904 left.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; failure here is not fatal to the save.
void SyncFolder(const fs::path& folder) {
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

Settings::Settings(std::string filePath) : path_(std::move(filePath)) {}

bool Settings::Load() {
  // Cleared before anything can fail, so unsaved changes are lost even when Load returns false.
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!fs::exists(path_, ec)) return true;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    Log::Error("Settings file '" + path_ + "' cannot be opened; defaults are used.");
    return false;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  in.close();
  json::Json doc = json::Parse(buf.str());
  if (doc.is_discarded() || !doc.is_object()) {
    std::string bad = path_ + ".bad";
    fs::rename(path_, bad, ec);
    if (ec) {
      Log::Error("Settings file '" + path_ + "' is corrupt and cannot be moved aside (" + ec.message() +
                 "); defaults are used.");
    } else {
      Log::Error("Settings file '" + path_ + "' is corrupt; kept as '" + bad + "', defaults are used.");
    }
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    if (v.is_boolean()) {
      values_[it.key()] = v.get<bool>();
    } else if (v.is_number_integer()) {
      // The parser keeps non-negative integers as unsigned, and these must be compared as
      // unsigned: 18446744073709551615 read as int64_t would be -1 and pass the range test.
      if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                 : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                    v.get<int64_t>() > std::numeric_limits<int>::max())) {
        Log::Warning("Setting '" + it.key() + "' is out of the integer range; skipped.");
        continue;
      }
      values_[it.key()] = static_cast<int>(v.get<int64_t>());
    } else if (v.is_number_float()) {
      values_[it.key()] = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
      values_[it.key()] = v.get<std::string>();
    } else {
      Log::Warning("Setting '" + it.key() + "' has an unsupported type (" + v.type_name() + "); skipped.");
    }
  }
  return true;
}

bool Settings::Save() {
  json::Json doc = json::Json::object();
  for (const auto& [name, value] : values_) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // A float of 2 is written as 2.0, so Load finds a float again and not an int.
          if constexpr (std::is_same_v<T, float>) {
            doc[name] = json::FloatForJson(v);
          } else {
            doc[name] = v;
          }
        },
        value);
  }
  // Bytes that are not UTF-8 are replaced; the default handler would throw.
  std::string text = doc.dump(2, ' ', false, json::Json::error_handler_t::replace);
  text += '\n';

  fs::path target(path_);
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  // The process id keeps two processes from writing the same temporary file, and staying in one
  // folder lets rename replace the target in one step.
  std::string tmp = path_ + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Settings cannot be saved to '" + path_ + "': " + std::strerror(errno));
    return false;
  }
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Kept now because close and unlink can change errno; the first failure is the one logged.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::Error("Settings cannot be saved to '" + path_ + "': " + std::strerror(err));
    return false;
  }
  SyncFolder(folder);
  // Reached only on success, so a failed Save leaves the store dirty.
  dirty_ = false;
  return true;
}

bool Settings::RemoveSetting(const std::string& name) {
  if (values_.erase(name) == 0) return false;
  dirty_ = true;
  return true;
}

void Settings::RemoveAllSettings() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

std::vector<std::string> Settings::GetAllSettingNames() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [name, value] : values_) out.push_back(name);
  return out;
}

void Settings::WarnType(const std::string& name, const char* wanted) {
  Log::Warning("Setting '" + name + "' is not " + wanted + "; the default is used.");
}

// A missing name gives the default silently; only a wrong type warns. Nothing is converted, so a
// stored int 1 does not read as true.
bool Settings::GetBool(const std::string& name, bool defaultValue) const {
  auto it = values_.find(name);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<bool>(&it->second)) return *v;
  WarnType(name, "a boolean");
  return defaultValue;
}

int Settings::GetInt(const std::string& name, int defaultValue) const {
  auto it = values_.find(name);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  WarnType(name, "an integer");
  return defaultValue;
}

float Settings::GetFloat(const std::string& name, float defaultValue) const {
  auto it = values_.find(name);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  // A whole number written in the file without a point, such as 5, loads as an int.
  if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  WarnType(name, "a number");
  return defaultValue;
}

std::string Settings::GetString(const std::string& name, const std::string& defaultValue) const {
  auto it = values_.find(name);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  WarnType(name, "a text");
  return defaultValue;
}

// Marks the store dirty even when the value is the same, and may change the type stored under the
// name.
void Settings::Put(const std::string& name, Value value) {
  values_[name] = std::move(value);
  dirty_ = true;
}

void Settings::SetBool(const std::string& name, bool value) { Put(name, value); }
void Settings::SetInt(const std::string& name, int value) { Put(name, value); }
void Settings::SetString(const std::string& name, std::string value) { Put(name, std::move(value)); }

bool Settings::SetFloat(const std::string& name, float value) {
  // FloatForJson would write NaN or infinity as 0.0, so they are stopped here.
  if (!std::isfinite(value)) {
    Log::Warning("Setting '" + name + "' cannot hold a non-finite number; unchanged.");
    return false;
  }
  Put(name, value);
  return true;
}

}  // namespace sl
