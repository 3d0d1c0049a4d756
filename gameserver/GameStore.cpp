/*
 * Keeps accounts, sessions, saved records, nicknames, friendships, rank points and gift codes in
 * one SQLite file. Open prepares the main connection and the schema; further query-only
 * connections are opened on demand and pooled for reuse. Begin marks the calling thread as inside
 * a transaction on one connection, the data methods run their SQL on the connection so marked, and
 * Commit or Rollback clears the mark. A data method called on an unmarked thread throws before it
 * touches the database. Rows that need a stable order take a number from one shared counter,
 * because millisecond timestamps can tie.
 */
#include "gameserver/GameStore.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace gameserver {

namespace {

// Stored in the file's user_version by CreateSchema. A file with a higher number is refused; one
// with a lower number is stamped with this one.
constexpr int kSchemaVersion = 1;

// Runs at each open, so every statement must tolerate objects that already exist. IF NOT EXISTS
// leaves an existing table as it is, so editing a column here has no effect on a file that already
// has that table. AUTOINCREMENT keeps the id of a deleted account from being given out again.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL UNIQUE,
  secret_hash TEXT NOT NULL DEFAULT '',
  platform INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL,
  last_login_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL,
  created_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id, seq);
CREATE TABLE IF NOT EXISTS records(
  account_id INTEGER NOT NULL,
  key TEXT NOT NULL,
  content TEXT NOT NULL,
  version INTEGER NOT NULL,
  updated_ms INTEGER NOT NULL,
  PRIMARY KEY(account_id, key)
);
CREATE TABLE IF NOT EXISTS nicknames(
  account_id INTEGER PRIMARY KEY,
  nickname TEXT NOT NULL,
  updated_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS nicknames_by_name ON nicknames(nickname);
CREATE TABLE IF NOT EXISTS friendships(
  low_id INTEGER NOT NULL,
  high_id INTEGER NOT NULL,
  created_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(low_id, high_id)
);
CREATE INDEX IF NOT EXISTS friendships_by_high ON friendships(high_id);
CREATE TABLE IF NOT EXISTS friend_requests(
  from_id INTEGER NOT NULL,
  to_id INTEGER NOT NULL,
  created_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(from_id, to_id)
);
CREATE INDEX IF NOT EXISTS friend_requests_by_to ON friend_requests(to_id, seq);
CREATE TABLE IF NOT EXISTS rank_points(
  account_id INTEGER NOT NULL,
  rank_type TEXT NOT NULL,
  points INTEGER NOT NULL,
  updated_ms INTEGER NOT NULL,
  PRIMARY KEY(rank_type, account_id)
);
CREATE TABLE IF NOT EXISTS gift_codes(
  code TEXT PRIMARY KEY,
  reward TEXT NOT NULL,
  once_per_account INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS gift_code_uses(
  code TEXT NOT NULL,
  account_id INTEGER NOT NULL,
  used_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS gift_code_uses_by_code ON gift_code_uses(code, account_id);
CREATE TABLE IF NOT EXISTS counters(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL
);
)sql";

// Puts two account ids in ascending order, so a friendship has one row whichever side asks: (9, 4)
// and (4, 9) both become low 4, high 9.
std::pair<int, int> Pair(int a, int b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

}  // namespace

// Either leaves the store open with its schema in place or closes the connection again and
// rethrows, so a failed open can't be mistaken for a usable store.
void GameStore::Open(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  db_.Open(path);
  path_ = path;
  try {
    db_.Exec("PRAGMA foreign_keys = OFF");
    // Readers see the last commit while a writer works, so a read never
    // waits for another request's commit to reach the disk.
    db_.Exec("PRAGMA journal_mode = WAL");
    // In WAL mode this syncs the log at each commit, so a committed change survives a power loss,
    // at the price of slower commits.
    db_.Exec("PRAGMA synchronous = FULL");
    CreateSchema();
  } catch (...) {
    db_.Close();
    throw;
  }
}

// Empties the pool first and then closes the main connection, taking the two mutexes one after the
// other and never together. Raising the generation makes readers that are still lent out stale, so
// ReturnReader won't put them back into the pool.
void GameStore::Close() {
  {
    std::lock_guard<std::mutex> lock(readersMutex_);
    readers_.clear();
    ++generation_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  db_.Close();
}

bool GameStore::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return db_.IsOpen();
}

// Checks the version, creates the tables and stamps the version in one transaction, so a failure
// halfway leaves the file as it was. BEGIN IMMEDIATE takes the write lock at the start, which
// keeps another connection from changing the schema between the check and the stamp.
void GameStore::CreateSchema() {
  db_.Exec("BEGIN IMMEDIATE");
  try {
    auto version = db_.Prepare("PRAGMA user_version");
    // SQLite reports 0 for a new file, which passes the check below.
    int64_t found = version.Step() ? version.Int(0) : 0;
    if (found > kSchemaVersion) {
      throw SqliteError("the database was written by a newer server (schema " + std::to_string(found) + ")");
    }
    db_.Exec(kSchema);
    db_.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    db_.Exec("COMMIT");
  } catch (...) {
    // A failing rollback is swallowed so that the caller gets the first error, which tells what
    // went wrong.
    try {
      db_.Exec("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
}

// One mark per thread, shared by all stores the thread uses; that is why it holds the store as
// well as the connection, and why RequireTransaction compares the store.
thread_local GameStore::Current GameStore::current_;

// Marks the thread only after the SQL has succeeded, so a failed BEGIN leaves no mark behind.
void GameStore::Begin(SqliteDatabase& db, const char* sql) {
  db.Exec(sql);
  current_ = Current{this, &db};
}

// Clears the mark before committing, so data methods are refused from here on even if COMMIT
// throws. The connection comes in as an argument, so a Rollback after a failed COMMIT still
// reaches it.
void GameStore::Commit(SqliteDatabase& db) {
  current_ = {};
  db.Exec("COMMIT");
}

void GameStore::Rollback(SqliteDatabase& db) {
  current_ = {};
  try {
    db.Exec("ROLLBACK");
  } catch (...) {
    // Nothing more can be done; SQLite has already undone a failed statement.
  }
}

void GameStore::RequireTransaction() const {
  if (current_.store != this) {
    throw std::logic_error("game store used outside Atomically or Reading");
  }
}

// Dereferences the thread's mark without a check, so RequireTransaction must come first; outside a
// transaction the pointer is null.
SqliteDatabase& GameStore::Db() const { return *current_.db; }

// Hands out a pooled connection, or opens a new one when the pool is empty. The file is opened
// with neither mutex held, so a slow open doesn't block other threads.
GameStore::Reader GameStore::TakeReader() {
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(readersMutex_);
    if (!readers_.empty()) {
      Reader reader = std::move(readers_.back());
      readers_.pop_back();
      return reader;
    }
    // Noted before the path is read: if Close runs while this reader is being opened, the number
    // is already old and the reader won't enter the pool of a reopened store.
    generation = generation_;
  }
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_.IsOpen()) throw SqliteError("the game store is not open");
    path = path_;
  }
  Reader reader{std::make_unique<SqliteDatabase>(), generation};
  reader.db->Open(path);
  // SQLite then rejects statements that would change the database, so a write attempted on a
  // reader fails.
  reader.db->Exec("PRAGMA query_only = 1");
  return reader;
}

// Pools the reader only if no Close has happened since its generation was noted; a stale one is
// destroyed when the parameter goes out of scope.
void GameStore::ReturnReader(Reader reader) {
  std::lock_guard<std::mutex> lock(readersMutex_);
  if (reader.generation == generation_) readers_.push_back(std::move(reader));
}

// A running number that orders rows inserted in the same millisecond.
static int64_t NextSeq(SqliteDatabase& db) {
  // The first call inserts 1 and each later one adds 1. The update and the read below are two
  // statements, so they rely on the caller's transaction to keep another writer from coming
  // between them.
  db.Prepare("INSERT INTO counters(name, value) VALUES('seq', 1) ON CONFLICT(name) DO UPDATE SET value = value + 1")
      .Run();
  auto q = db.Prepare("SELECT value FROM counters WHERE name = 'seq'");
  q.Step();
  return q.Int(0);
}

std::optional<AccountRow> GameStore::FindAccount(std::string_view username) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT id, username, secret_hash FROM accounts WHERE username = ?1");
  q.Bind(1, username);
  if (!q.Step()) return std::nullopt;
  return AccountRow{static_cast<int>(q.Int(0)), q.Text(1), q.Text(2)};
}

bool GameStore::AccountExists(int accountId) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT 1 FROM accounts WHERE id = ?1");
  q.Bind(1, accountId);
  return q.Step();
}

// The username is UNIQUE, so inserting a name already present fails. A new account's last login
// equals its creation time, as ?4 fills both columns.
int GameStore::CreateAccount(std::string_view username, std::string_view secretHash, int platform, int64_t nowMs) {
  RequireTransaction();
  auto q = Db().Prepare(
      "INSERT INTO accounts(username, secret_hash, platform, created_ms, last_login_ms) VALUES(?1, ?2, ?3, ?4, ?4)");
  q.Bind(1, username).Bind(2, secretHash).Bind(3, platform).Bind(4, nowMs).Run();
  int64_t id = Db().LastInsertId();
  // The row is already inserted at this point, so it is the rollback of the surrounding
  // transaction that removes it after this throw.
  if (id <= 0 || id > std::numeric_limits<int>::max()) throw SqliteError("account ids exhausted");
  return static_cast<int>(id);
}

void GameStore::SetAccountSecret(int accountId, std::string_view secretHash) {
  RequireTransaction();
  Db().Prepare("UPDATE accounts SET secret_hash = ?2 WHERE id = ?1").Bind(1, accountId).Bind(2, secretHash).Run();
}

// Overwrites the platform with that of the latest login; the creation time stays.
void GameStore::NoteLogin(int accountId, int platform, int64_t nowMs) {
  RequireTransaction();
  Db().Prepare("UPDATE accounts SET last_login_ms = ?2, platform = ?3 WHERE id = ?1")
      .Bind(1, accountId)
      .Bind(2, nowMs)
      .Bind(3, platform)
      .Run();
}

void GameStore::DropSessions(int accountId) {
  RequireTransaction();
  Db().Prepare("DELETE FROM sessions WHERE account_id = ?1").Bind(1, accountId).Run();
}

// Inserts the new session and then deletes the account's oldest ones beyond the limit. With a
// limit of 8, the ninth login removes the row with the lowest seq.
void GameStore::AddSession(std::string_view tokenHash, int accountId, int64_t nowMs, int keepPerAccount) {
  RequireTransaction();
  int64_t seq = NextSeq(Db());
  Db().Prepare("INSERT INTO sessions(token_hash, account_id, created_ms, seq) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, tokenHash)
      .Bind(2, accountId)
      .Bind(3, nowMs)
      .Bind(4, seq)
      .Run();
  // At least one is kept, as a limit of 0 would delete the session just added, and SQLite reads a
  // negative LIMIT as no limit at all.
  Db().Prepare(
         "DELETE FROM sessions WHERE account_id = ?1 AND token_hash NOT IN "
         "(SELECT token_hash FROM sessions WHERE account_id = ?1 ORDER BY seq DESC LIMIT ?2)")
      .Bind(1, accountId)
      .Bind(2, std::max(1, keepPerAccount))
      .Run();
}

// Looks only for the row, not its age: a session lasts until AddSession pushes it out or
// DropSessions deletes it.
std::optional<int> GameStore::SessionAccount(std::string_view tokenHash) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT account_id FROM sessions WHERE token_hash = ?1");
  q.Bind(1, tokenHash);
  if (!q.Step()) return std::nullopt;
  return static_cast<int>(q.Int(0));
}

std::optional<std::string> GameStore::Record(int accountId, std::string_view key) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT content FROM records WHERE account_id = ?1 AND key = ?2");
  q.Bind(1, accountId).Bind(2, key);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

// Inserts or overwrites the one row per account and key. The version is stored as given, without
// comparing it to the stored one, so the last write wins.
void GameStore::PutRecord(int accountId, std::string_view key, std::string_view content, int64_t version,
                          int64_t nowMs) {
  RequireTransaction();
  Db().Prepare(
         "INSERT INTO records(account_id, key, content, version, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(account_id, key) DO UPDATE SET content = excluded.content, version = excluded.version, "
         "updated_ms = excluded.updated_ms")
      .Bind(1, accountId)
      .Bind(2, key)
      .Bind(3, content)
      .Bind(4, version)
      .Bind(5, nowMs)
      .Run();
}

// Renaming takes a new seq, which makes this account the latest holder of the name for
// FindByNickname. Nicknames aren't unique.
void GameStore::SetNickname(int accountId, std::string_view nickname, int64_t nowMs) {
  RequireTransaction();
  int64_t seq = NextSeq(Db());
  Db().Prepare(
         "INSERT INTO nicknames(account_id, nickname, updated_ms, seq) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(account_id) DO UPDATE SET nickname = excluded.nickname, updated_ms = excluded.updated_ms, "
         "seq = excluded.seq")
      .Bind(1, accountId)
      .Bind(2, nickname)
      .Bind(3, nowMs)
      .Bind(4, seq)
      .Run();
}

// Returns an empty string when the account has no nickname row.
std::string GameStore::Nickname(int accountId) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT nickname FROM nicknames WHERE account_id = ?1");
  q.Bind(1, accountId);
  return q.Step() ? q.Text(0) : std::string{};
}

// Several accounts may share a nickname; the one that set it last wins. The join leaves out
// accounts without a PlayerProfile record, and the excluded id keeps a caller from finding itself.
std::optional<int> GameStore::FindByNickname(std::string_view nickname, int excluding) {
  RequireTransaction();
  auto q = Db().Prepare(
      "SELECT n.account_id FROM nicknames n JOIN records r ON r.account_id = n.account_id AND r.key = 'PlayerProfile' "
      "WHERE n.nickname = ?1 AND n.account_id != ?2 ORDER BY n.seq DESC LIMIT 1");
  q.Bind(1, nickname).Bind(2, excluding);
  if (!q.Step()) return std::nullopt;
  return static_cast<int>(q.Int(0));
}

bool GameStore::AreFriends(int a, int b) {
  RequireTransaction();
  auto [low, high] = Pair(a, b);
  auto q = Db().Prepare("SELECT 1 FROM friendships WHERE low_id = ?1 AND high_id = ?2");
  q.Bind(1, low).Bind(2, high);
  return q.Step();
}

// Adding an existing friendship changes nothing in its row, so it keeps its first time and its
// place in the list; only the counter moves on.
void GameStore::AddFriendship(int a, int b, int64_t nowMs) {
  RequireTransaction();
  auto [low, high] = Pair(a, b);
  int64_t seq = NextSeq(Db());
  Db().Prepare("INSERT OR IGNORE INTO friendships(low_id, high_id, created_ms, seq) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, low)
      .Bind(2, high)
      .Bind(3, nowMs)
      .Bind(4, seq)
      .Run();
}

bool GameStore::RemoveFriendship(int a, int b) {
  RequireTransaction();
  auto [low, high] = Pair(a, b);
  Db().Prepare("DELETE FROM friendships WHERE low_id = ?1 AND high_id = ?2").Bind(1, low).Bind(2, high).Run();
  // Changes counts the rows of the latest write on this connection, so no other write may come
  // between the DELETE and this call.
  return Db().Changes() > 0;
}

bool GameStore::HasRequest(int from, int to) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT 1 FROM friend_requests WHERE from_id = ?1 AND to_id = ?2");
  q.Bind(1, from).Bind(2, to);
  return q.Step();
}

// Requests have a direction: 3 to 5 and 5 to 3 are separate rows. Repeating one keeps the original
// row and its place in the queue.
void GameStore::AddRequest(int from, int to, int64_t nowMs) {
  RequireTransaction();
  int64_t seq = NextSeq(Db());
  Db().Prepare("INSERT OR IGNORE INTO friend_requests(from_id, to_id, created_ms, seq) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, from)
      .Bind(2, to)
      .Bind(3, nowMs)
      .Bind(4, seq)
      .Run();
}

// Removes one direction only and returns whether there was such a request; a request the other way
// stays.
bool GameStore::RemoveRequest(int from, int to) {
  RequireTransaction();
  Db().Prepare("DELETE FROM friend_requests WHERE from_id = ?1 AND to_id = ?2").Bind(1, from).Bind(2, to).Run();
  return Db().Changes() > 0;
}

// Picks the other side of each pair, oldest friendship first. For account 4, the row (4, 9) gives
// 9 and the row (2, 4) gives 2.
std::vector<int> GameStore::Friends(int accountId) {
  RequireTransaction();
  auto q = Db().Prepare(
      "SELECT CASE WHEN low_id = ?1 THEN high_id ELSE low_id END FROM friendships "
      "WHERE low_id = ?1 OR high_id = ?1 ORDER BY seq");
  q.Bind(1, accountId);
  std::vector<int> ids;
  while (q.Step()) ids.push_back(static_cast<int>(q.Int(0)));
  return ids;
}

std::vector<int> GameStore::Applicants(int accountId) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT from_id FROM friend_requests WHERE to_id = ?1 ORDER BY seq");
  q.Bind(1, accountId);
  std::vector<int> ids;
  while (q.Step()) ids.push_back(static_cast<int>(q.Int(0)));
  return ids;
}

// Suggests accounts with a PlayerProfile record, the most recently saved first, leaving out the
// account itself, its friends and those it has already applied to. Someone who has applied to this
// account can still appear.
std::vector<int> GameStore::Recommend(int accountId, int limit) {
  RequireTransaction();
  auto q = Db().Prepare(
      "SELECT r.account_id FROM records r WHERE r.key = 'PlayerProfile' AND r.account_id != ?1 "
      "AND NOT EXISTS (SELECT 1 FROM friendships f WHERE (f.low_id = ?1 AND f.high_id = r.account_id) "
      "OR (f.high_id = ?1 AND f.low_id = r.account_id)) "
      "AND NOT EXISTS (SELECT 1 FROM friend_requests q WHERE q.from_id = ?1 AND q.to_id = r.account_id) "
      "ORDER BY r.updated_ms DESC, r.account_id DESC LIMIT ?2");
  // A negative limit would mean no limit to SQLite, so it is raised to 0, which gives an empty
  // list.
  q.Bind(1, accountId).Bind(2, std::max(0, limit));
  std::vector<int> ids;
  while (q.Step()) ids.push_back(static_cast<int>(q.Int(0)));
  return ids;
}

// Replaces the previous points even when the new value is lower; one row is kept per account and
// rank type.
void GameStore::SetRankPoints(int accountId, std::string_view rankType, int64_t points, int64_t nowMs) {
  RequireTransaction();
  Db().Prepare(
         "INSERT INTO rank_points(account_id, rank_type, points, updated_ms) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(rank_type, account_id) DO UPDATE SET points = excluded.points, updated_ms = excluded.updated_ms")
      .Bind(1, accountId)
      .Bind(2, rankType)
      .Bind(3, points)
      .Bind(4, nowMs)
      .Run();
}

std::optional<int64_t> GameStore::RankPoints(int accountId, std::string_view rankType) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT points FROM rank_points WHERE rank_type = ?1 AND account_id = ?2");
  q.Bind(1, rankType).Bind(2, accountId);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

// Equal points are ordered by the lower account id. PlaceOf must use the same rule, or a player's
// own place would disagree with the list.
std::vector<RankRow> GameStore::TopRanks(std::string_view rankType, int limit) {
  RequireTransaction();
  auto q = Db().Prepare(
      "SELECT account_id, points FROM rank_points WHERE rank_type = ?1 ORDER BY points DESC, account_id ASC LIMIT ?2");
  q.Bind(1, rankType).Bind(2, std::max(0, limit));
  std::vector<RankRow> rows;
  while (q.Step()) rows.push_back(RankRow{static_cast<int>(q.Int(0)), q.Int(1)});
  return rows;
}

int GameStore::PlaceOf(int accountId, std::string_view rankType) {
  RequireTransaction();
  auto own = Db().Prepare("SELECT points FROM rank_points WHERE rank_type = ?1 AND account_id = ?2");
  own.Bind(1, rankType).Bind(2, accountId);
  if (!own.Step()) return -1;
  int64_t points = own.Int(0);
  // Counts the rows that TopRanks would put before this one. With account 2 at 50 points and
  // accounts 3 and 7 at 40, account 7 has two ahead and gets place 2, while account 3 gets 1.
  auto ahead = Db().Prepare(
      "SELECT COUNT(*) FROM rank_points WHERE rank_type = ?1 AND (points > ?2 OR (points = ?2 AND account_id < ?3))");
  ahead.Bind(1, rankType).Bind(2, points).Bind(3, accountId);
  ahead.Step();
  // The protocol counts places from 0 (-1: not ranked); the card adds 1.
  return static_cast<int>(ahead.Int(0));
}

// Swaps the whole table inside the caller's transaction, so a rollback brings the old codes back.
// Past uses live in their own table and stay, so a code that is loaded again still counts as used.
// If a code appears twice in the list, the later entry wins.
void GameStore::ReplaceGiftCodes(const std::vector<GiftCode>& codes) {
  RequireTransaction();
  Db().Exec("DELETE FROM gift_codes");
  for (const auto& code : codes) {
    Db().Prepare("INSERT OR REPLACE INTO gift_codes(code, reward, once_per_account) VALUES(?1, ?2, ?3)")
        .Bind(1, code.code)
        .Bind(2, code.reward)
        .Bind(3, code.oncePerAccount ? 1 : 0)
        .Run();
  }
}

std::optional<GiftCode> GameStore::FindGiftCode(std::string_view code) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT code, reward, once_per_account FROM gift_codes WHERE code = ?1");
  q.Bind(1, code);
  if (!q.Step()) return std::nullopt;
  return GiftCode{q.Text(0), q.Text(1), q.Int(2) != 0};
}

bool GameStore::HasUsedGiftCode(std::string_view code, int accountId) {
  RequireTransaction();
  auto q = Db().Prepare("SELECT 1 FROM gift_code_uses WHERE code = ?1 AND account_id = ?2");
  q.Bind(1, code).Bind(2, accountId);
  return q.Step();
}

// Adds a row per use without looking at once_per_account, and the table allows repeats, so a
// caller that enforces the single use has to ask HasUsedGiftCode first, in the same transaction.
void GameStore::RecordGiftCodeUse(std::string_view code, int accountId, int64_t nowMs) {
  RequireTransaction();
  Db().Prepare("INSERT INTO gift_code_uses(code, account_id, used_ms) VALUES(?1, ?2, ?3)")
      .Bind(1, code)
      .Bind(2, accountId)
      .Bind(3, nowMs)
      .Run();
}

}  // namespace gameserver
