#pragma once
// The local game server: the server side of the game's HTTP protocol, on
// loopback, with its state in one SQLite file. It answers under the paths
// the game builds from its base URL "http://HOST:PORT/login/":
//   /login/login/ /login/getData/ /login/saveData/ /login/saveNickName/
//   /login/serverTime/
//   /friend/applyFriend/ /friend/agreeFriend/ /friend/refuseFriend/
//   /friend/friendList/ /friend/applyList/ /friend/delFriend/
//   /friend/recommendFriend/ /friend/userInfoByNickName/
//   /rank/updateHotData/ /rank/list/ /rank/selfRank/
//   /code/useGiftCode/ /code/codeFlag/
// each with or without the trailing slash. Requests are POSTs of a JSON
// body; "serverTime/" and "codeFlag/" also answer a GET.
//
// Who is asking:
// - "login/" maps a user name to a stable account id (from 1) and binds the
//   name to the install secret sent as `Token` the first time; a later login
//   with another secret is refused (`Code` 0), so nobody takes over an
//   account by its name. It issues a random 128-bit session token (hex), in
//   the reply's `SessionToken` and in the header kSessionTokenHeader.
// - Every other request, except "serverTime/" and "codeFlag/", must carry
//   that token in the kSessionTokenHeader header; without it (or with an
//   unknown one) the answer is HTTP 401. A server made "trusting" accepts a
//   request without the header, from a client that predates tokens, and then
//   believes the body's `AccountId`; a header that is present is checked
//   all the same. A login without a secret is accepted only by a trusting
//   server, and never for a name already bound to a secret.
// - A body whose `AccountId` is not the token's account is refused with
//   HTTP 403, except "getData/" for another account's "PlayerProfile" (how
//   friends are shown).
// Refusals other than a login or gift-code refusal are HTTP 4xx with a
// `ServerReplyData` body (`Code` 0 and a `Msg`), so the game takes them as
// failures, never as an answer: a refused "getData/" must not read as "no
// such record", or the game would replace the player's data with defaults.
//
// "saveData/" takes only one of the ten record keys, with a `Content` that
// is valid Base64 of a UTF-8 JSON object no larger than maxRecordBytes.
// Nothing faulted or refused changes the stored state.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gameserver/FaultInjector.h"

namespace gameserver {

struct GameServerOptions {
  std::string databasePath;   // created with its tables when missing
  std::string giftCodesPath;  // gift-code table (GiftCodeTable); empty keeps the codes already stored
  bool trusting = false;
  bool giftCodesOpen = true;  // "codeFlag/" answers 1 and codes are accepted while set
  std::size_t maxRecordBytes = 1u << 20;  // one record's JSON
  std::size_t maxBodyBytes = 2u << 20;    // one request body; larger ones get HTTP 413
  std::size_t maxNameBytes = 128;         // user names and nicknames, in UTF-8 bytes
  int sessionsPerAccount = 8;             // the newest sessions stay valid
  int recommendCount = 10;
  int rankListSize = 50;
  int rankRefreshSeconds = 300;           // the `NextTime` advice of "list/"
  int threads = 16;                       // request threads; a stalled request holds one
  // A request must arrive whole within this (HTTP 408 otherwise), from its
  // first byte, and its reply be taken within writeTimeoutMs.
  int requestTimeoutMs = 5000;
  int writeTimeoutMs = 5000;
  std::size_t maxHeaderBytes = 32 * 1024;  // the whole head; larger ones get HTTP 431
  std::size_t maxHeaderCount = 100;        // header lines; more get HTTP 431
  std::size_t maxConnections = 512;        // open at once; then idle ones close, else HTTP 503
  std::size_t queueLimit = 128;            // whole requests waiting for a thread; more get HTTP 503
  int keepAliveSeconds = 5;               // how long an idle connection waits for its next request
  std::function<int64_t()> clockMs;       // Unix milliseconds; the system clock when empty
};

class GameServer {
 public:
  explicit GameServer(GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Opens the database, loads the gift codes and listens on host:port (0 for
  // any free port) on threads of its own. Returns the bound port, or 0 when
  // it could not start (logged). Starting a running server returns its port.
  int Start(const std::string& host = "127.0.0.1", int port = 0);
  // Ends every held reply (answered HTTP 503, not handled), stops listening,
  // waits for the request threads and closes the database. It may be
  // started again afterwards.
  void Stop();
  bool IsRunning() const;
  int Port() const;
  // "http://HOST:PORT/login/", the base the game builds its addresses from.
  std::string BaseUrl() const;

  FaultInjector& Faults();
  // Whole requests waiting for a request thread (0 when stopped).
  std::size_t QueuedRequests() const;

  void SetTrusting(bool trusting);
  bool Trusting() const;
  void SetGiftCodesOpen(bool open);
  bool GiftCodesOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gameserver
