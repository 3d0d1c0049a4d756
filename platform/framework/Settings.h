#pragma once
// The settings store: named bool, int, float and text values kept in one
// JSON file (an object of name to value).
//
// Save is atomic: the whole store is written to a temporary file in the same
// folder, flushed to disk, then renamed over the file, so a crash leaves
// either the old or the new file, never a torn one. Load is tolerant: a
// missing file means defaults; a file that does not parse is logged and kept
// aside as <file>.bad, and the store starts from defaults; a value of a type
// the store does not keep is logged and skipped.
//
// A read of a value stored as another type logs a warning and gives the
// default; an int may be read as a float. Main thread only.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sl {

class Settings {
 public:
  explicit Settings(std::string filePath);

  const std::string& FilePath() const { return path_; }

  // False when the file does not parse (it is then kept aside) or cannot be
  // read; the store is reset to defaults in both cases.
  bool Load();
  // False (logged) when the file cannot be written; the old file is untouched.
  bool Save();

  bool HasSetting(const std::string& name) const { return values_.count(name) != 0; }
  bool RemoveSetting(const std::string& name);
  void RemoveAllSettings();
  size_t Count() const { return values_.size(); }
  std::vector<std::string> GetAllSettingNames() const;
  // True when something changed since the last Load or Save.
  bool IsDirty() const { return dirty_; }

  bool GetBool(const std::string& name, bool defaultValue = false) const;
  int GetInt(const std::string& name, int defaultValue = 0) const;
  float GetFloat(const std::string& name, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& name, const std::string& defaultValue = {}) const;

  void SetBool(const std::string& name, bool value);
  void SetInt(const std::string& name, int value);
  // Non-finite values cannot be stored (logged and refused).
  bool SetFloat(const std::string& name, float value);
  void SetString(const std::string& name, std::string value);

 private:
  using Value = std::variant<bool, int, float, std::string>;
  void Put(const std::string& name, Value value);
  static void WarnType(const std::string& name, const char* wanted);

  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace sl
