#pragma once
// Lengths of media that cannot be measured here (compressed audio, videos):
// a small JSON file that ships with the content,
//
//   { "lengths": { "Assets/GameResources/Sounds/yulu_01.mp3": 3.5, "MYZVideo": 12 } }
//
// keyed by the asset name or path the game uses, valued in seconds. An entry
// that is not a finite number of 0 or more seconds is skipped with a warning.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

class MediaManifest {
 public:
  // Nothing (logged, and in `error` when given) when the text is not a JSON
  // object with an object "lengths".
  static std::optional<MediaManifest> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<MediaManifest> Load(const std::string& path, std::string* error = nullptr);

  void SetLength(std::string key, double seconds);
  std::optional<double> Length(std::string_view key) const;
  size_t Size() const { return lengths_.size(); }

 private:
  std::map<std::string, double, std::less<>> lengths_;
};

}  // namespace sl
