#pragma once
// Paths confined to a root folder. Names that come from tables, saved records
// or the network are joined only through here, so they can never leave it.
#include <optional>
#include <string>
#include <string_view>

namespace sl::paths {

// True when `relative` is a safe relative path: not empty, no NUL, not
// absolute, no backslash, no drive letter, no "." or ".." segment, no empty
// segment.
bool IsSafeRelative(std::string_view relative);

// root + "/" + relative when `relative` is safe, otherwise nothing.
std::optional<std::string> Confine(std::string_view root, std::string_view relative);

// The file an asset name stands for under `root`: the file itself when it
// exists, otherwise the same name with a shipped stand-in extension (a
// picture named ".png" or ".jpg" may be shipped as ".svg"; a sound named
// ".mp3" or ".wav" as ".ogg"). Nothing when `relative` is unsafe or no file
// exists.
std::optional<std::string> FindAssetFile(std::string_view root, std::string_view relative);

// Joins two path pieces with exactly one "/" between them (no confinement).
std::string Join(std::string_view a, std::string_view b);

}  // namespace sl::paths
