#pragma once
// A fresh temporary folder per test, removed with everything in it afterwards.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include "tests/support/TestFiles.h"

namespace storetest {

class TempDir : public sltest::TempDir {
 public:
  TempDir() : sltest::TempDir("sl_store_") {}
  std::filesystem::path Path() const { return Dir(); }
};

// A second, independent connection to a store file, as another process would
// have: it sees only what was committed.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      throw std::runtime_error("raw open failed");
    }
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row as text, or "<none>".
  std::string Scalar(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(stmt);
    return out;
  }
  int Count() { return std::stoi(Scalar("SELECT COUNT(*) FROM kv")); }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace storetest
