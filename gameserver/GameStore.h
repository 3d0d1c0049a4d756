#pragma once
// The game server's state in one SQLite file: accounts, session tokens,
// player records, nicknames, friendships and friend requests, rank points,
// gift codes and their uses.
//
// All access goes through Atomically(fn): it takes the store's lock and runs
// fn inside one transaction, committed when fn returns and rolled back when
// it throws; or through Reading(fn), which runs fn in a read transaction on
// a connection of its own, beside the writer and other readers (it sees the
// last commit, and may not change anything). The other operations may be
// called only from inside fn; they throw std::logic_error otherwise.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "gameserver/GiftCodeTable.h"
#include "gameserver/SqliteDatabase.h"

namespace gameserver {

struct AccountRow {
  int id = 0;
  std::string username;
  std::string secretHash;  // SHA-256 of the install secret; empty when the account has none
};

struct RankRow {
  int accountId = 0;
  int64_t points = 0;
};

class GameStore {
 public:
  // Opens or creates the database and its tables. Throws SqliteError.
  void Open(const std::string& path);
  void Close();
  bool IsOpen() const;

  template <class F>
  auto Atomically(F&& fn) -> std::invoke_result_t<F&> {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_.IsOpen()) throw SqliteError("the game store is not open");
    return Run(db_, "BEGIN IMMEDIATE", fn);
  }

  template <class F>
  auto Reading(F&& fn) -> std::invoke_result_t<F&> {
    Reader reader = TakeReader();
    struct Back {
      GameStore* store;
      Reader& reader;
      ~Back() { store->ReturnReader(std::move(reader)); }
    } back{this, reader};
    return Run(*reader.db, "BEGIN", fn);
  }

  // Accounts.
  std::optional<AccountRow> FindAccount(std::string_view username);
  bool AccountExists(int accountId);
  // The new account's id, counting up from 1. Throws when ids run out.
  int CreateAccount(std::string_view username, std::string_view secretHash, int platform, int64_t nowMs);
  void SetAccountSecret(int accountId, std::string_view secretHash);
  void NoteLogin(int accountId, int platform, int64_t nowMs);
  // Ends every session of the account.
  void DropSessions(int accountId);

  // Sessions, by the SHA-256 of the token. An account keeps at most
  // `keepPerAccount` sessions; the oldest go first.
  void AddSession(std::string_view tokenHash, int accountId, int64_t nowMs, int keepPerAccount);
  std::optional<int> SessionAccount(std::string_view tokenHash);

  // Records: the Base64 content as the client sent it.
  std::optional<std::string> Record(int accountId, std::string_view key);
  void PutRecord(int accountId, std::string_view key, std::string_view content, int64_t version, int64_t nowMs);

  // Nicknames (several players may share one).
  void SetNickname(int accountId, std::string_view nickname, int64_t nowMs);
  std::string Nickname(int accountId);
  // The player with exactly this nickname and a saved player profile, other
  // than `excluding`; the one who took the name last when several have it.
  std::optional<int> FindByNickname(std::string_view nickname, int excluding);

  // Friends. A friendship is kept once per pair; requests are directed.
  bool AreFriends(int a, int b);
  void AddFriendship(int a, int b, int64_t nowMs);
  bool RemoveFriendship(int a, int b);
  bool HasRequest(int from, int to);
  void AddRequest(int from, int to, int64_t nowMs);
  bool RemoveRequest(int from, int to);
  // Friends of `accountId`, oldest friendship first.
  std::vector<int> Friends(int accountId);
  // Players who asked `accountId` and wait for an answer, oldest request first.
  std::vector<int> Applicants(int accountId);
  // Players with a saved profile who are not `accountId`, not its friends and
  // not already asked by it; the most recently saved first.
  std::vector<int> Recommend(int accountId, int limit);

  // Rank points: best first, ties by the lower account id.
  void SetRankPoints(int accountId, std::string_view rankType, int64_t points, int64_t nowMs);
  std::optional<int64_t> RankPoints(int accountId, std::string_view rankType);
  std::vector<RankRow> TopRanks(std::string_view rankType, int limit);
  // Place counted from 1; -1 when the account has no points of that type.
  int PlaceOf(int accountId, std::string_view rankType);

  // Gift codes.
  void ReplaceGiftCodes(const std::vector<GiftCode>& codes);
  std::optional<GiftCode> FindGiftCode(std::string_view code);
  bool HasUsedGiftCode(std::string_view code, int accountId);
  void RecordGiftCodeUse(std::string_view code, int accountId, int64_t nowMs);

 private:
  struct Reader {
    std::unique_ptr<SqliteDatabase> db;
    uint64_t generation = 0;  // readers of a closed store are not reused
  };
  struct Current {
    const GameStore* store = nullptr;
    SqliteDatabase* db = nullptr;
  };

  template <class F>
  auto Run(SqliteDatabase& db, const char* begin, F& fn) -> std::invoke_result_t<F&> {
    Begin(db, begin);
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        fn();
        Commit(db);
      } else {
        auto result = fn();
        Commit(db);
        return result;
      }
    } catch (...) {
      Rollback(db);
      throw;
    }
  }
  void Begin(SqliteDatabase& db, const char* sql);
  void Commit(SqliteDatabase& db);
  void Rollback(SqliteDatabase& db);
  void RequireTransaction() const;
  SqliteDatabase& Db() const;
  Reader TakeReader();
  void ReturnReader(Reader reader);
  void CreateSchema();

  mutable std::mutex mutex_;
  SqliteDatabase db_;
  std::string path_;
  std::mutex readersMutex_;
  std::vector<Reader> readers_;
  uint64_t generation_ = 0;
  // The transaction the calling thread is in, and on which connection.
  static thread_local Current current_;
};

}  // namespace gameserver
