/*
 * Wraps an SQLite connection and its prepared statements in objects that release them on
 * destruction and report failures as SqliteError. Prepare makes a statement, Bind fills its
 * parameters, Step moves to the next row, and Int, Text and IsNull read the row it stands on.
 */
#include "gameserver/SqliteDatabase.h"

#include <sqlite3.h>

namespace gameserver {

namespace {
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}
}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // The null tail pointer means that only the first statement in sql is compiled; Exec runs
  // several.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    Fail(db, "prepare");
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// Parameters count from 1, while the columns read below count from 0.
SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
    Fail(db_, "bind");
  }
  return *this;
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "step");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  // NULL reads as an empty string; IsNull tells the two apart.
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Open(const std::string& path) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which must be closed; its message is copied
    // first because it belongs to the handle.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw SqliteError("open " + path + ": " + message);
  }
  db_ = db;
  // Waits up to 5 seconds for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db_, 5000);
}

void SqliteDatabase::Close() {
  if (db_) {
    // Statements must be destroyed before this, as sqlite3_close refuses a connection that still
    // has some.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

void SqliteDatabase::Exec(std::string_view sql) {
  // The copy supplies the terminating zero that sqlite3_exec needs and a view may lack.
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw SqliteError("exec: " + message);
  }
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  if (!db_) throw SqliteError("prepare: database not open");
  return SqliteStatement(db_, sql);
}

int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::Changes() const { return sqlite3_changes(db_); }

}  // namespace gameserver
