#pragma once
// Files for tests: a fresh temporary folder, removed with everything in it
// when the test is done, and whole-file reading.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace sltest {

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempDir {
 public:
  // A new folder under the system's temporary folder, named prefix + a
  // unique suffix.
  explicit TempDir(const std::string& prefix = "sl_test_") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& relative) const { return (std::filesystem::path(path_) / relative).string(); }
  // Writes `bytes` to <dir>/<relative>, making the folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const {
    const auto p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& relative) const { return ReadFile(std::filesystem::path(path_) / relative); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(std::filesystem::path(path_) / relative); }

 private:
  std::string path_;
};

}  // namespace sltest
