/*
 * Answers the game's HTTP API: login, saved records, friends, the hot ranking and gift codes. A
 * request travels from the gate through the HTTP library to Serve, which finds the route, applies
 * any planted fault, checks size and session, and calls one handler. Handlers share a pattern:
 * parse the body, check that the named account is the caller's, then do their store work inside
 * one Reading or Atomically call and build the reply from its result. Start opens the store before
 * it listens, and Stop takes things down in the reverse direction, closing the store once no
 * request thread is left.
 */
#include "gameserver/GameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "gameserver/ConnectionGate.h"
#include "gameserver/GameStore.h"
#include "gameserver/GatedHttpServer.h"
#include "gameserver/GiftCodeTable.h"
#include "gameserver/TokenCrypto.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "wire/FriendRecords.h"
#include "wire/RankRecords.h"
#include "wire/ServerRecords.h"
#include "wire/WireProtocol.h"

namespace gameserver {

namespace {

// What another player may see of a player's saved profile: the attributes a
// friend list, a search result and a visit show (likes, popularity, name,
// last login, id, live-room and popularity levels, and the clothes the
// performer wears on a visit). Everything else of the record stays private.
bool IsPublicAttribute(int id) {
  switch (id) {
    case 1002: case 1003: case 1012: case 1013: case 1017: case 1018: case 1019:
    case 1032: case 1033: case 1034: case 1035: case 1038: case 1039:
      return true;
    // An id missing from the list counts as private, so a new attribute stays hidden from other
    // players until it is added here.
    default:
      return false;
  }
}

// The profile (Base64 of its JSON) cut down to its public attributes; empty
// when it does not read.
std::string PublicProfile(const std::string& base64) {
  auto decoded = sl::base64::Decode(base64);
  if (!decoded) return {};
  auto json = sl::json::Parse(*decoded);
  if (json.is_discarded() || !json.is_object()) return {};
  // The game's profile holds its attributes in these four texts only; they
  // are cut down, anything else of the record is kept as it stands.
  sl::json::Json out = json;
  // Each text is a list of "id,value" entries joined by '|'. "1002,5|1001,9|1003,7" comes out as
  // "1002,5|1003,7", because 1001 is not public. A field that is absent or not a string is written
  // as an empty text.
  for (const char* field : {"StrInt", "StrLong", "StrFloat", "StrString"}) {
    std::string kept;
    auto it = json.find(field);
    if (it != json.end() && it->is_string()) {
      const std::string text = it->get<std::string>();
      std::string_view rest(text);
      while (!rest.empty()) {
        const size_t bar = rest.find('|');
        std::string_view entry = rest.substr(0, bar);
        // Without the npos test, bar + 1 would wrap to 0 after the last entry, `rest` would never
        // shrink and the loop would not end.
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        const size_t comma = entry.find(',');
        if (comma == std::string_view::npos) continue;
        int id = 0;
        auto [p, ec] = std::from_chars(entry.data(), entry.data() + comma, id);
        // The number must fill everything before the comma: "1002x,5" parses as 1002 but stops
        // early, so the entry is dropped like one with a private id.
        if (ec != std::errc() || p != entry.data() + comma || !IsPublicAttribute(id)) continue;
        if (!kept.empty()) kept += '|';
        kept += entry;
      }
    }
    out[field] = kept;
  }
  return sl::base64::Encode(out.dump());
}

}  // namespace

namespace {

constexpr const char* kTextContentType = "text/plain; charset=UTF-8";
// The likes attribute's id in a player profile's integer map.
constexpr std::string_view kLikesId = "1002";

// What a handler answers.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType{game::kJsonContentType};
  std::string sessionToken;  // sent back in the session header when set
};

// Who sent a request: an account proven by its session token, or, on a
// trusting server, whoever the body says when no token came.
struct Caller {
  bool authenticated = false;
  int accountId = 0;
};

template <class T>
Reply JsonReply(const T& record, int status = 200) {
  Reply r;
  r.status = status;
  r.body = sl::json::Write(record);
  return r;
}

// Pairs an HTTP error status with Code 0 in the general reply record. Handlers whose endpoint has
// its own record often refuse with that record and HTTP 200 instead, so the two styles are not
// interchangeable for the client.
Reply Refusal(int status, std::string msg) { return JsonReply(game::ServerReplyData{std::move(msg), 0}, status); }

Reply Ok(std::string msg) { return JsonReply(game::ServerReplyData{std::move(msg), 1}); }

bool IsBlank(std::string_view s) {
  for (unsigned char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// Accepts exactly 32 lowercase hex digits, the form a session token must have. Authenticate uses
// it to turn away other header values before hashing them or asking the store; uppercase digits do
// not pass.
bool IsHexToken(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Parses a request body; on failure `error` holds the 400 reply.
template <class T>
bool ParseBody(const std::string& body, T& out, Reply& error, std::string_view endpoint) {
  // The parser's reason goes to the log only, while the client gets a general message. Callers
  // must return `error` at once when this yields false.
  std::string why;
  if (!sl::json::Read(body, out, &why)) {
    sl::Log::Warning("gameserver: " + std::string(endpoint) + " body refused: " + why);
    error = Refusal(400, "请求格式错误");
    return false;
  }
  return true;
}

}  // namespace

// Holds everything that outlives one request. The store, the injector and the two switches last as
// long as the GameServer, while the HTTP server, gate and listener thread exist only between Start
// and Stop. Request threads enter through Serve and may run handlers at the same time, so state
// they share must be atomic or reached through the store's calls.
struct GameServer::Impl {
  using Handler = Reply (Impl::*)(const std::string& body, const Caller& caller);
  struct Route {
    std::string_view service;
    std::string_view name;
    // True skips Authenticate, so the handler gets a default Caller and must not rely on it for
    // ownership.
    bool isPublic;
    bool allowGet;
    Handler handler;
  };

  explicit Impl(GameServerOptions o) : options(std::move(o)), trusting(options.trusting), codesOpen(options.giftCodesOpen) {}

  GameServerOptions options;
  // The two switches start from the options but are read from here afterwards, since a setter may
  // flip them while request threads are running.
  std::atomic<bool> trusting;
  std::atomic<bool> codesOpen;
  FaultInjector faults;
  GameStore store;
  std::unique_ptr<GatedHttpServer> http;
  // Declared after `http` so that it is destroyed first: its handler keeps a plain pointer to the
  // HTTP server.
  std::unique_ptr<ConnectionGate> gate;
  std::thread listener;
  std::string host;
  std::atomic<int> port{0};
  // Serialises Start and Stop, and guards `host` and `gate` against readers outside the request
  // path. The port is atomic instead, so it can be read without this lock.
  std::mutex lifecycle;

  static const std::array<Route, 18>& Routes();

  // Milliseconds since the Unix epoch, or whatever `clockMs` returns when one is set, which lets a
  // test steer every stored time and the time endpoint.
  int64_t Now() const {
    if (options.clockMs) return options.clockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  // Ownership: the body's account must be the caller's own.
  static bool Owns(const Caller& caller, int accountId) {
    // A caller without a token gets this far on a protected route only when the server is
    // trusting, and then any positive account id is taken at its word. With a token, account 7 may
    // name 7 and nothing else.
    if (!caller.authenticated) return accountId > 0;
    return caller.accountId == accountId;
  }

  Reply NotYours(std::string_view endpoint, const Caller& caller, int named) {
    sl::Log::Warning("gameserver: " + std::string(endpoint) + " refused: account " +
                     std::to_string(caller.accountId) + " named account " + std::to_string(named));
    return Refusal(403, "无权操作其他玩家的数据");
  }

  void Serve(const httplib::Request& req, httplib::Response& res, bool isGet);
  std::unique_ptr<ConnectionGate> MakeGate(GatedHttpServer& http);
  bool Authenticate(const httplib::Request& req, Caller& caller, Reply& refusal);
  Reply WrongCodeReply(std::string_view name) const;

  Reply HandleLogin(const std::string& body, const Caller& caller);
  Reply HandleGetData(const std::string& body, const Caller& caller);
  Reply HandleSaveData(const std::string& body, const Caller& caller);
  Reply HandleSaveNickName(const std::string& body, const Caller& caller);
  Reply HandleServerTime(const std::string& body, const Caller& caller);
  Reply HandleApplyFriend(const std::string& body, const Caller& caller);
  Reply HandleAgreeFriend(const std::string& body, const Caller& caller);
  Reply HandleRefuseFriend(const std::string& body, const Caller& caller);
  Reply HandleFriendList(const std::string& body, const Caller& caller);
  Reply HandleApplyList(const std::string& body, const Caller& caller);
  Reply HandleDelFriend(const std::string& body, const Caller& caller);
  Reply HandleRecommendFriend(const std::string& body, const Caller& caller);
  Reply HandleUserInfoByNickName(const std::string& body, const Caller& caller);
  Reply HandleUpdateHotData(const std::string& body, const Caller& caller);
  Reply HandleRankList(const std::string& body, const Caller& caller);
  Reply HandleSelfRank(const std::string& body, const Caller& caller);
  Reply HandleUseGiftCode(const std::string& body, const Caller& caller);
  Reply HandleCodeFlag(const std::string& body, const Caller& caller);

  // The likes (IdType 1002) of the account's saved player profile; 0 without one.
  int64_t StoredLikes(int accountId);
  // A hot-rank entry follows the likes of a newly saved profile.
  void FollowLikes(int accountId, int64_t now);

  // The saved player profiles of these accounts, skipping those without one.
  std::vector<std::string> Profiles(const std::vector<int>& ids) {
    std::vector<std::string> out;
    for (int id : ids) {
      // Callers run this inside store.Reading, together with the query that produced `ids`, so
      // that the list and the profiles come from the same read.
      auto content = store.Record(id, game::kPlayerProfileKey);
      if (!content || content->empty()) continue;
      std::string shown = PublicProfile(*content);
      // A profile that cannot be decoded comes back empty and is left out too, so the result keeps
      // the order of `ids` but may be shorter.
      if (!shown.empty()) out.push_back(std::move(shown));
    }
    return out;
  }
};

const std::array<GameServer::Impl::Route, 18>& GameServer::Impl::Routes() {
  using I = Impl;
  // Serve searches this table by service and name. Faults and request counts are keyed by the name
  // alone, so a second route with an existing name under another service would share both with it.
  // The array size is part of the type and has to change with the rows.
  static const std::array<Route, 18> routes = {{
      {game::kLoginService, "login", true, false, &I::HandleLogin},
      {game::kLoginService, "getData", false, false, &I::HandleGetData},
      {game::kLoginService, "saveData", false, false, &I::HandleSaveData},
      {game::kLoginService, "saveNickName", false, false, &I::HandleSaveNickName},
      {game::kLoginService, "serverTime", true, true, &I::HandleServerTime},
      {game::kFriendService, "applyFriend", false, false, &I::HandleApplyFriend},
      {game::kFriendService, "agreeFriend", false, false, &I::HandleAgreeFriend},
      {game::kFriendService, "refuseFriend", false, false, &I::HandleRefuseFriend},
      {game::kFriendService, "friendList", false, false, &I::HandleFriendList},
      {game::kFriendService, "applyList", false, false, &I::HandleApplyList},
      {game::kFriendService, "delFriend", false, false, &I::HandleDelFriend},
      {game::kFriendService, "recommendFriend", false, false, &I::HandleRecommendFriend},
      {game::kFriendService, "userInfoByNickName", false, false, &I::HandleUserInfoByNickName},
      {game::kRankService, "updateHotData", false, false, &I::HandleUpdateHotData},
      {game::kRankService, "list", false, false, &I::HandleRankList},
      {game::kRankService, "selfRank", false, false, &I::HandleSelfRank},
      {game::kCodeService, "useGiftCode", false, false, &I::HandleUseGiftCode},
      {game::kCodeService, "codeFlag", true, true, &I::HandleCodeFlag},
  }};
  return routes;
}

// The checks run in a fixed order: route, method, planted fault, body size, session, handler. A
// planted fault therefore answers even a request that has no valid session, and each path writes
// exactly one reply.
void GameServer::Impl::Serve(const httplib::Request& req, httplib::Response& res, bool isGet) {
  auto write = [&res](const Reply& reply) {
    res.status = reply.status;
    if (!reply.sessionToken.empty()) res.set_header(std::string(game::kSessionTokenHeader), reply.sessionToken);
    res.set_content(reply.body, reply.contentType.c_str());
  };

  // Match 0 is the whole path, so both groups exist only when there are more than two matches.
  // "/login/getData/" gives the service "login" and the name "getData".
  std::string service = req.matches.size() > 2 ? req.matches[1].str() : std::string{};
  std::string name = req.matches.size() > 2 ? req.matches[2].str() : std::string{};
  const Route* route = nullptr;
  for (const auto& r : Routes()) {
    if (r.service == service && r.name == name) {
      route = &r;
      break;
    }
  }
  if (!route) {
    write(Refusal(404, "未知接口"));
    return;
  }
  // Unknown routes and wrong methods are answered before faults.Take, so they neither count as
  // requests nor use up a fault with a limited count.
  if (isGet && !route->allowGet) {
    write(Refusal(405, "该接口只接受 POST"));
    return;
  }

  auto decision = faults.Take(name);
  switch (decision.mode) {
    case FaultMode::Fail: {
      Reply r;
      r.status = 500;
      r.body = "injected failure";
      r.contentType = kTextContentType;
      write(r);
      return;
    }
    case FaultMode::WrongCode:
      write(WrongCodeReply(name));
      return;
    case FaultMode::BadBody: {
      Reply r;
      // The status stays 200 and the content type stays the endpoint's usual one, so the client
      // meets the problem only when it parses the body.
      r.body = name == "serverTime" ? "not a time" : "<html>this is not JSON";
      r.contentType = name == "serverTime" ? kTextContentType : game::kJsonContentType.data();
      write(r);
      return;
    }
    case FaultMode::Stall:
      // The wait occupies a request thread of the gate. Enough stalled requests to fill all the
      // threads leave other whole requests waiting in the queue.
      if (!faults.Hold(name, decision.stallMs)) {
        // The server is stopping: a held request is answered, not handled.
        write(Refusal(503, "服务器正在关闭"));
        return;
      }
      break;
    case FaultMode::None:
      break;
  }

  Reply reply;
  try {
    Caller caller;
    // The gate and the library let through up to twice the limit plus 4096 bytes. With a limit of
    // 1000, a body of 1001 to 6096 bytes is refused here with the game's own JSON reply.
    if (req.body.size() > options.maxBodyBytes) {
      reply = Refusal(413, "请求过大");
    } else if (!route->isPublic && !Authenticate(req, caller, reply)) {
      // `reply` holds the refusal.
    } else {
      reply = (this->*(route->handler))(req.body, caller);
    }
  } catch (const std::exception& e) {
    // A store call that throws ends here: the details are logged, the client sees a general 500,
    // and the request thread lives on. Any reply half built by the handler is replaced.
    sl::Log::Error("gameserver: " + name + " failed: " + e.what());
    reply = Refusal(500, "服务器内部错误");
  }
  write(reply);
}

// Connections wait for their whole request at the gate, so a slow client
// holds no request thread; the limits come from the options.
std::unique_ptr<ConnectionGate> GameServer::Impl::MakeGate(GatedHttpServer& http) {
  ConnectionGateOptions g;
  // At least two request threads, even when the options ask for fewer, so one long request does
  // not hold up every other.
  g.threads = std::max(2, options.threads);
  g.requestTimeoutMs = options.requestTimeoutMs;
  g.writeTimeoutMs = options.writeTimeoutMs;
  g.maxHeaderBytes = options.maxHeaderBytes;
  g.maxHeaderCount = options.maxHeaderCount;
  // Must equal the payload limit that Start gives the library. A smaller value here would make the
  // gate answer bodies that Serve is meant to refuse itself.
  g.maxBodyBytes = options.maxBodyBytes * 2 + 4096;
  g.maxConnections = options.maxConnections;
  g.queueLimit = options.queueLimit;
  // A setting of zero or less still keeps an idle connection for one second, that is 1000 ms.
  g.idleTimeoutMs = std::max(1, options.keepAliveSeconds) * 1000;
  // The gate's handler and the HTTP server point at each other without owning: `http` has to
  // outlive the gate, and the gate must be stopped before either is destroyed.
  GatedHttpServer* server = &http;
  auto gate = std::make_unique<ConnectionGate>(
      g, [server](int fd, const std::string& request, bool last, const ConnectionGate::Writer& write) {
        return server->ServeWhole(fd, request, last, write);
      });
  http.SetGate(gate.get());
  return gate;
}

bool GameServer::Impl::Authenticate(const httplib::Request& req, Caller& caller, Reply& refusal) {
  std::string header(game::kSessionTokenHeader);
  // Only a missing header can fall back to trust. A header that is present is always judged, so a
  // stale token gets 401 even on a trusting server, which tells the client to log in again.
  if (!req.has_header(header.c_str())) {
    if (trusting.load()) {
      caller = Caller{false, 0};
      return true;
    }
    refusal = Refusal(401, "缺少会话凭证，请重新登录");
    return false;
  }
  std::string token = req.get_header_value(header.c_str());
  std::optional<int> account;
  if (IsHexToken(token)) {
    // The store knows sessions by the SHA-256 of their token, as HandleLogin files them, so the
    // lookup has to hash in the same way.
    std::string hash = tokencrypto::Sha256Hex(token);
    account = store.Reading([&] { return store.SessionAccount(hash); });
  }
  if (!account) {
    refusal = Refusal(401, "会话已失效，请重新登录");
    return false;
  }
  caller = Caller{true, *account};
  return true;
}

// Builds a well-formed reply whose code says failure, in the record type each endpoint normally
// answers with; a general record would test the client's parser instead of its handling of Code.
// The ranking endpoints carry their code as text, hence "0" in quotes. Names without a case get
// the general record.
Reply GameServer::Impl::WrongCodeReply(std::string_view name) const {
  const std::string msg = "injected fault";
  if (name == "serverTime") {
    Reply r;
    r.body = "0";
    r.contentType = kTextContentType;
    return r;
  }
  if (name == "codeFlag") return JsonReply(game::CodeFlagCallBackData{0});
  if (name == "login") return JsonReply(game::LoginCallbackData{msg, 0, 0, ""});
  if (name == "getData") return JsonReply(game::GetCallbackData{msg, 0, "", ""});
  if (name == "useGiftCode") return JsonReply(game::ExchangeCodeRewardCallbackData{msg, 0, ""});
  if (name == "list") {
    game::GetRankListCallbackData r;
    r.RankType = game::kHotRankTypeName;
    r.Code = "0";
    return JsonReply(r);
  }
  if (name == "selfRank") return JsonReply(game::GetSelfRankCallbackData{"0", -1});
  return JsonReply(game::ServerReplyData{msg, 0});
}

// ---------------------------------------------------------------- login

Reply GameServer::Impl::HandleLogin(const std::string& body, const Caller&) {
  game::LoginData in;
  Reply error;
  if (!ParseBody(body, in, error, "login")) return error;
  // Login refusals go out with HTTP 200 and the login record, Code 0 and account 0, so the game
  // reads the message from the type it expects. A body that does not parse is the exception and
  // gets a 400.
  auto refuse = [](std::string msg) { return JsonReply(game::LoginCallbackData{std::move(msg), 0, 0, ""}); };
  if (IsBlank(in.Username)) return refuse("用户名不能为空");
  if (in.Username.size() > options.maxNameBytes) return refuse("用户名过长");
  if (in.Token.size() > 256) return refuse("安装凭证格式错误");
  // `Token` in this body is the secret of the install, not a session token. Only a trusting server
  // accepts a login without one.
  if (in.Token.empty() && !trusting.load()) {
    sl::Log::Warning("gameserver: login without an install secret refused");
    return refuse("缺少安装凭证，请更新游戏");
  }

  const int64_t now = Now();
  // An absent secret stays an empty text and is not hashed, because an empty stored hash is what
  // marks an account as not yet bound to an install.
  const std::string secretHash = in.Token.empty() ? std::string{} : tokencrypto::Sha256Hex(in.Token);
  struct Outcome {
    int accountId = 0;
    bool created = false;
    bool refused = false;
    std::string token;
  };
  // Lookup, creation, binding and the new session share one Atomically call, so two first logins
  // with the same name cannot each find it free and create it twice.
  Outcome out = store.Atomically([&] {
    Outcome o;
    auto account = store.FindAccount(in.Username);
    if (!account) {
      o.accountId = store.CreateAccount(in.Username, secretHash, in.Platform, now);
      o.created = true;
    } else if (account->secretHash.empty()) {
      // An account made before it had a secret is bound by the first login that brings one.
      if (!secretHash.empty()) store.SetAccountSecret(account->id, secretHash);
      // A login without a secret leaves the account unbound and still succeeds, so a later login
      // with a secret can claim it.
      o.accountId = account->id;
    } else if (!tokencrypto::ConstantTimeEquals(account->secretHash, secretHash)) {
      // Returns before NoteLogin and AddSession, so a refused login leaves no session and no new
      // login time. The id is kept only for the log line. A bound account also refuses a login
      // that brings no secret, trusting server or not.
      o.refused = true;
      o.accountId = account->id;
      return o;
    } else {
      o.accountId = account->id;
    }
    store.NoteLogin(o.accountId, in.Platform, now);
    o.token = tokencrypto::RandomHex(16);
    // Only the hash is stored; the token itself exists in the reply alone and cannot be read back
    // from the database later.
    store.AddSession(tokencrypto::Sha256Hex(o.token), o.accountId, now, options.sessionsPerAccount);
    return o;
  });

  if (out.refused) {
    sl::Log::Warning("gameserver: login refused: account " + std::to_string(out.accountId) +
                     " is bound to another install");
    return refuse("该用户名已在其他设备上使用");
  }
  sl::Log::Info("gameserver: login of account " + std::to_string(out.accountId) + (out.created ? " (new)" : ""));
  Reply reply = JsonReply(game::LoginCallbackData{"登录成功", 1, out.accountId, out.token});
  // The token travels twice, in the JSON body and in the session header, and both hold the same
  // value.
  reply.sessionToken = out.token;
  return reply;
}

// ---------------------------------------------------------------- records

Reply GameServer::Impl::HandleGetData(const std::string& body, const Caller& caller) {
  game::GetData in;
  Reply error;
  if (!ParseBody(body, in, error, "getData")) return error;
  if (!game::IsUserDataKeyName(in.Key)) return Refusal(400, "未知的数据类型");
  // The profile key is the one record a stranger may ask for. Account 7 asking for another record
  // of account 9 is refused here; asking for 9's profile passes and is cut down after the read.
  if (!Owns(caller, in.AccountId) && in.Key != game::kPlayerProfileKey) {
    return NotYours("getData", caller, in.AccountId);
  }
  auto content = store.Reading([&] { return store.Record(in.AccountId, in.Key); });
  // Another player's profile is answered only as what a list and a visit show.
  if (content && !Owns(caller, in.AccountId)) content = PublicProfile(*content);
  game::GetCallbackData out;
  out.Code = 1;
  out.Key = in.Key;
  // A missing record is not an error: Code stays 1 and only the message and the unset Content show
  // it. A foreign profile that does not read has become an empty text by now and still takes the
  // first branch.
  if (content) {
    out.Msg = "获取成功";
    out.Content = std::move(*content);
  } else {
    out.Msg = "没有数据";
  }
  return JsonReply(out);
}

Reply GameServer::Impl::HandleSaveData(const std::string& body, const Caller& caller) {
  game::SaveData in;
  Reply error;
  if (!ParseBody(body, in, error, "saveData")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("saveData", caller, in.AccountId);
  if (!game::IsUserDataKeyName(in.Key)) return Refusal(400, "未知的数据类型");
  // An empty save would make the record read as missing, and the game would
  // then start that record afresh: keep the last good copy instead.
  if (in.Content.empty()) return Refusal(400, "数据为空");
  // Base64 turns every 3 bytes into 4 characters, so this bounds the text before any decoding
  // work. For a limit of 100 bytes it allows 102 / 3 * 4 = 136 characters, which can still hold
  // 102 bytes; the exact check after decoding catches those.
  if (in.Content.size() > (options.maxRecordBytes + 2) / 3 * 4) return Refusal(413, "数据过大");
  auto decoded = sl::base64::Decode(in.Content);
  if (!decoded) return Refusal(400, "数据不是有效的 Base64");
  if (decoded->size() > options.maxRecordBytes) return Refusal(413, "数据过大");
  auto json = sl::json::Parse(*decoded);
  if (json.is_discarded() || !json.is_object()) return Refusal(400, "数据不是有效的 JSON");
  // A profile without an integer "Version" is stored as version 0 and not refused.
  int64_t version = 0;
  if (auto it = json.find("Version"); it != json.end() && it->is_number_integer()) version = it->get<int64_t>();

  const int64_t now = Now();
  bool saved = store.Atomically([&] {
    if (!store.AccountExists(in.AccountId)) return false;
    // The Base64 text is stored as it came, and the decoded form serves only for the checks.
    // FollowLikes has to come after this line, since it reads the likes back from the stored
    // profile.
    store.PutRecord(in.AccountId, in.Key, in.Content, version, now);
    if (in.Key == game::kPlayerProfileKey) FollowLikes(in.AccountId, now);
    return true;
  });
  // A token proves the account, but on a trusting server the body can name an id that was never
  // created, so existence is checked inside the same store call as the write.
  if (!saved) return Refusal(404, "账号不存在");
  return Ok("保存成功");
}

Reply GameServer::Impl::HandleSaveNickName(const std::string& body, const Caller& caller) {
  game::SaveNameData in;
  Reply error;
  if (!ParseBody(body, in, error, "saveNickName")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("saveNickName", caller, in.AccountId);
  if (IsBlank(in.NickName)) return Refusal(400, "昵称不能为空");
  // The limit counts bytes, not characters. Common Chinese characters take three bytes each in
  // UTF-8, so 30 bytes hold ten of them.
  if (in.NickName.size() > options.maxNameBytes) return Refusal(400, "昵称过长");
  const int64_t now = Now();
  bool saved = store.Atomically([&] {
    if (!store.AccountExists(in.AccountId)) return false;
    store.SetNickname(in.AccountId, in.NickName, now);
    return true;
  });
  if (!saved) return Refusal(404, "账号不存在");
  return Ok("改名成功");
}

Reply GameServer::Impl::HandleServerTime(const std::string&, const Caller&) {
  Reply r;
  // A bare decimal number as plain text, not JSON; the fault replies for this endpoint keep to the
  // same form.
  r.body = std::to_string(Now());
  r.contentType = kTextContentType;
  return r;
}

// ---------------------------------------------------------------- friends

Reply GameServer::Impl::HandleApplyFriend(const std::string& body, const Caller& caller) {
  game::ApplyFriendData in;
  Reply error;
  if (!ParseBody(body, in, error, "applyFriend")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("applyFriend", caller, in.AccountId);
  if (in.FriendId == in.AccountId) return Refusal(400, "不能添加自己为好友");
  const int64_t now = Now();
  enum class R { Sent, AlreadyFriends, NoSuchPlayer };
  R result = store.Atomically([&] {
    if (!store.AccountExists(in.AccountId) || !store.AccountExists(in.FriendId)) return R::NoSuchPlayer;
    // Applying to an existing friend is answered as a success and stores no request, so the other
    // player's list does not show a friend as an applicant.
    if (store.AreFriends(in.AccountId, in.FriendId)) return R::AlreadyFriends;
    // Requests are stored as (sender, receiver). When 7 applies to 9 the pair is (7, 9), and the
    // agree and refuse handlers look it up with the ids swapped, because there the caller is the
    // receiver.
    store.AddRequest(in.AccountId, in.FriendId, now);
    return R::Sent;
  });
  if (result == R::NoSuchPlayer) return Refusal(404, "该玩家不存在");
  if (result == R::AlreadyFriends) return Ok("已经是好友");
  return Ok("申请已发送");
}

Reply GameServer::Impl::HandleAgreeFriend(const std::string& body, const Caller& caller) {
  game::AgreeFriendData in;
  Reply error;
  if (!ParseBody(body, in, error, "agreeFriend")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("agreeFriend", caller, in.AccountId);
  const int64_t now = Now();
  enum class R { Agreed, AlreadyFriends, NoRequest };
  R result = store.Atomically([&] {
    // Requests left over between two friends are removed in both directions, so agreeing a second
    // time tidies the lists and still reports success.
    if (store.AreFriends(in.AccountId, in.FriendId)) {
      store.RemoveRequest(in.FriendId, in.AccountId);
      store.RemoveRequest(in.AccountId, in.FriendId);
      return R::AlreadyFriends;
    }
    // Only a request addressed to the caller counts. If 7 applied to 9, then 9 can agree, but 7
    // naming 9 finds no (9, 7) pair and cannot accept its own application.
    if (!store.HasRequest(in.FriendId, in.AccountId)) return R::NoRequest;
    store.RemoveRequest(in.FriendId, in.AccountId);
    // Both players may have applied to each other. The caller's own request is dropped too,
    // otherwise it would stay in the new friend's list of applicants.
    store.RemoveRequest(in.AccountId, in.FriendId);
    store.AddFriendship(in.AccountId, in.FriendId, now);
    return R::Agreed;
  });
  if (result == R::NoRequest) return Refusal(404, "没有该好友申请");
  if (result == R::AlreadyFriends) return Ok("已经是好友");
  return Ok("已添加好友");
}

Reply GameServer::Impl::HandleRefuseFriend(const std::string& body, const Caller& caller) {
  game::RefuseFriendData in;
  Reply error;
  if (!ParseBody(body, in, error, "refuseFriend")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("refuseFriend", caller, in.AccountId);
  // Drops only the request sent to the caller; one the caller sent to the same player stays open.
  bool removed = store.Atomically([&] { return store.RemoveRequest(in.FriendId, in.AccountId); });
  if (!removed) return Refusal(404, "没有该好友申请");
  return Ok("已拒绝");
}

Reply GameServer::Impl::HandleFriendList(const std::string& body, const Caller& caller) {
  game::GetFriendInfoListData in;
  Reply error;
  if (!ParseBody(body, in, error, "friendList")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("friendList", caller, in.AccountId);
  game::GetFriendListCallbackData out;
  // A friend who has no readable saved profile is missing from this list although the friendship
  // exists, so its length is not the number of friends.
  out.friendList = store.Reading([&] { return Profiles(store.Friends(in.AccountId)); });
  return JsonReply(out);
}

Reply GameServer::Impl::HandleApplyList(const std::string& body, const Caller& caller) {
  game::GetFriendApplyListData in;
  Reply error;
  if (!ParseBody(body, in, error, "applyList")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("applyList", caller, in.AccountId);
  game::GetApplyFriendListCallbackData out;
  out.applyList = store.Reading([&] { return Profiles(store.Applicants(in.AccountId)); });
  return JsonReply(out);
}

Reply GameServer::Impl::HandleDelFriend(const std::string& body, const Caller& caller) {
  game::DelFriendData in;
  Reply error;
  if (!ParseBody(body, in, error, "delFriend")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("delFriend", caller, in.AccountId);
  bool removed = store.Atomically([&] { return store.RemoveFriendship(in.AccountId, in.DelId); });
  // Not being friends is reported through Code 0 in the endpoint's own record with HTTP 200,
  // unlike the friend request handlers, which answer 404.
  if (!removed) return JsonReply(game::DelFriendListCallbackData{"对方不是您的好友", 0});
  return JsonReply(game::DelFriendListCallbackData{"删除成功", 1});
}

Reply GameServer::Impl::HandleRecommendFriend(const std::string& body, const Caller& caller) {
  game::GetRecommendFriendData in;
  Reply error;
  if (!ParseBody(body, in, error, "recommendFriend")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("recommendFriend", caller, in.AccountId);
  game::GetRecommendFriendCallBackData out;
  out.RecommendList =
      store.Reading([&] { return Profiles(store.Recommend(in.AccountId, options.recommendCount)); });
  // An empty list is still a success with Code 1; only the message differs. It can hold fewer than
  // `recommendCount` players, since those without a readable profile drop out after the store has
  // chosen.
  out.Code = 1;
  out.Msg = out.RecommendList.empty() ? "暂无推荐" : "获取成功";
  return JsonReply(out);
}

Reply GameServer::Impl::HandleUserInfoByNickName(const std::string& body, const Caller& caller) {
  game::SearchFriendData in;
  Reply error;
  if (!ParseBody(body, in, error, "userInfoByNickName")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("userInfoByNickName", caller, in.AccountId);
  game::SearchFriendListCallbackData out;
  std::string name(Trim(in.NickName));
  // A blank or overlong name skips the store and falls through to the "not found" reply, so the
  // client has a single outcome to handle.
  if (!name.empty() && name.size() <= options.maxNameBytes) {
    out.PlayerProfile = store.Reading([&] {
      auto id = store.FindByNickname(name, in.AccountId);
      if (!id) return std::string{};
      return store.Record(*id, game::kPlayerProfileKey).value_or(std::string{});
    });
    // The cut happens before Code is chosen, so a match whose profile is missing or does not read
    // is reported as not found and never as a success with nothing to show.
    if (!out.PlayerProfile.empty()) out.PlayerProfile = PublicProfile(out.PlayerProfile);
  }
  out.Code = out.PlayerProfile.empty() ? 0 : 1;
  out.Msg = out.PlayerProfile.empty() ? "未找到该玩家" : "查找成功";
  return JsonReply(out);
}

// ---------------------------------------------------------------- rank

int64_t GameServer::Impl::StoredLikes(int accountId) {
  // Reads through the store without opening a call of its own, so it must run inside one; both
  // paths to it come from an Atomically call. Every failure along the way counts as zero likes.
  auto content = store.Record(accountId, game::kPlayerProfileKey);
  if (!content) return 0;
  auto decoded = sl::base64::Decode(*content);
  if (!decoded) return 0;
  auto json = sl::json::Parse(*decoded);
  if (json.is_discarded() || !json.is_object()) return 0;
  auto it = json.find("StrInt");
  if (it == json.end() || !it->is_string()) return 0;
  // "id,value|id,value|..."
  const std::string text = it->get<std::string>();
  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t bar = rest.find('|');
    std::string_view entry = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos || entry.substr(0, comma) != kLikesId) continue;
    std::string_view value = entry.substr(comma + 1);
    int64_t likes = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), likes);
    // For "1001,3|1002,250" the result is 250. A value that is not wholly a number, such as "25x",
    // or that overflows is skipped and the search goes on. Negative likes become 0, which
    // HandleUpdateHotData needs for its clamp.
    if (ec == std::errc() && p == value.data() + value.size()) return std::max<int64_t>(likes, 0);
  }
  return 0;
}

void GameServer::Impl::FollowLikes(int accountId, int64_t now) {
  const std::string type(game::kHotRankTypeName);
  // Saving a profile refreshes an existing ranking entry but does not create one; an account
  // enters the ranking through updateHotData.
  if (!store.RankPoints(accountId, type)) return;
  store.SetRankPoints(accountId, type, StoredLikes(accountId), now);
}

Reply GameServer::Impl::HandleUpdateHotData(const std::string& body, const Caller& caller) {
  game::RankUpdateHotData in;
  Reply error;
  if (!ParseBody(body, in, error, "updateHotData")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("updateHotData", caller, in.AccountId);
  if (in.RankType != game::kHotRankTypeName) return Refusal(400, "未知的排行榜类型");
  const int64_t now = Now();
  struct Outcome {
    bool saved = false;
    int64_t likes = 0;
  };
  // The points are the player's likes: a report above the likes of the
  // saved profile is kept at those likes (the profile's next save raises
  // them once it catches up).
  Outcome out = store.Atomically([&] {
    Outcome o;
    if (!store.AccountExists(in.AccountId)) return o;
    o.likes = StoredLikes(in.AccountId);
    // With 250 saved likes, a report of 300 is stored as 250, one of -5 as 0 and one of 200 as
    // 200. std::clamp requires the lower bound not to exceed the upper, which holds because
    // StoredLikes never returns less than 0.
    store.SetRankPoints(in.AccountId, in.RankType, std::clamp<int64_t>(in.RankPoint, 0, o.likes), now);
    o.saved = true;
    return o;
  });
  if (!out.saved) return Refusal(404, "账号不存在");
  // A report cut down to the likes is only logged; the client gets the same success as for an
  // accepted one.
  if (in.RankPoint > out.likes) {
    sl::Log::Warning("gameserver: account " + std::to_string(in.AccountId) + " reported " +
                     std::to_string(in.RankPoint) + " rank points above its saved likes " + std::to_string(out.likes) +
                     "; the likes are kept");
  }
  return JsonReply(game::GetRankUpdateHotCallbackData{"更新成功", 1});
}

Reply GameServer::Impl::HandleRankList(const std::string& body, const Caller& caller) {
  game::GetRankListData in;
  Reply error;
  if (!ParseBody(body, in, error, "list")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("list", caller, in.AccountId);
  if (in.RankType != game::kHotRankTypeName) return Refusal(400, "未知的排行榜类型");
  game::GetRankListCallbackData out;
  // The rows, the nicknames and the caller's own place are fetched in one Reading call, so a score
  // stored in between cannot make the place disagree with the list.
  store.Reading([&] {
    auto rows = store.TopRanks(in.RankType, options.rankListSize);
    int place = 1;
    for (const auto& row : rows) {
      game::Ranklist item;
      // Places follow the order of the rows, so two accounts with equal points still get different
      // numbers.
      item.Rank = place++;
      item.Point = static_cast<float>(row.points);
      item.NickName = store.Nickname(row.accountId);
      out.RankList.push_back(std::move(item));
    }
    out.SelfRank = store.PlaceOf(in.AccountId, in.RankType);
  });
  // An absolute time in milliseconds: with a refresh of 60 seconds it lies 60000 ahead of now.
  // Widening to 64 bits before the multiplication keeps a long interval from overflowing int.
  out.NextTime = Now() + int64_t{options.rankRefreshSeconds} * 1000;
  out.RankType = in.RankType;
  out.Code = "1";
  return JsonReply(out);
}

Reply GameServer::Impl::HandleSelfRank(const std::string& body, const Caller& caller) {
  game::GetSelfRankData in;
  Reply error;
  if (!ParseBody(body, in, error, "selfRank")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("selfRank", caller, in.AccountId);
  if (in.RankType != game::kHotRankTypeName) return Refusal(400, "未知的排行榜类型");
  int place = store.Reading([&] { return store.PlaceOf(in.AccountId, in.RankType); });
  return JsonReply(game::GetSelfRankCallbackData{"1", place});
}

// ---------------------------------------------------------------- gift codes

Reply GameServer::Impl::HandleUseGiftCode(const std::string& body, const Caller& caller) {
  game::ApplyExchangeCodeData in;
  Reply error;
  if (!ParseBody(body, in, error, "useGiftCode")) return error;
  if (!Owns(caller, in.AccountId)) return NotYours("useGiftCode", caller, in.AccountId);
  auto refuse = [](std::string msg) { return JsonReply(game::ExchangeCodeRewardCallbackData{std::move(msg), 0, ""}); };
  // Read on each request, so closing the codes takes effect at once without a restart. It comes
  // before the code is looked at, so a closed server does not tell whether a code exists.
  if (!codesOpen.load()) return refuse("兑换码功能暂未开放");
  std::string code(Trim(in.Code));
  if (code.empty() || code.size() > 64) return refuse("兑换码无效");
  const int64_t now = Now();
  enum class R { Granted, Unknown, Used, NoAccount };
  std::string reward;
  R result = store.Atomically([&] {
    if (!store.AccountExists(in.AccountId)) return R::NoAccount;
    auto found = store.FindGiftCode(code);
    if (!found) return R::Unknown;
    // Check and record sit in the same Atomically call, so two requests racing with one code
    // cannot both pass the check. A code that is not once per account can be redeemed repeatedly,
    // and each use is recorded.
    if (found->oncePerAccount && store.HasUsedGiftCode(code, in.AccountId)) return R::Used;
    store.RecordGiftCodeUse(code, in.AccountId, now);
    reward = found->reward;
    return R::Granted;
  });
  switch (result) {
    // A missing account is an HTTP error with the general record, while an unknown or used code
    // comes back as HTTP 200 with the reward record and Code 0.
    case R::NoAccount:
      return Refusal(404, "账号不存在");
    case R::Unknown:
      return refuse("兑换码无效");
    case R::Used:
      return refuse("该兑换码已使用");
    case R::Granted:
      break;
  }
  sl::Log::Info("gameserver: gift code redeemed by account " + std::to_string(in.AccountId));
  return JsonReply(game::ExchangeCodeRewardCallbackData{"兑换成功", 1, reward});
}

Reply GameServer::Impl::HandleCodeFlag(const std::string&, const Caller&) {
  return JsonReply(game::CodeFlagCallBackData{codesOpen.load() ? 1 : 0});
}

// ---------------------------------------------------------------- lifecycle

GameServer::GameServer(GameServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() { Stop(); }

// Returns the port in use, or 0 when the start failed. Calling it on a started server changes
// nothing and returns the current port. The HTTP server and the gate stay local until binding has
// succeeded, so a failed start leaves the members empty; each failure after the store has opened
// closes it again, and Start can be tried anew.
int GameServer::Start(const std::string& host, int port) {
  std::lock_guard<std::mutex> lock(impl_->lifecycle);
  Impl& s = *impl_;
  if (s.http) return s.port.load();

  try {
    s.store.Open(s.options.databasePath);
  } catch (const std::exception& e) {
    sl::Log::Error(std::string("gameserver: cannot open the database: ") + e.what());
    return 0;
  }
  // A configured code file that does not load stops the start, so the server does not run with
  // outdated codes. Without a path, the codes already in the database are left alone.
  if (!s.options.giftCodesPath.empty()) {
    std::vector<GiftCode> codes;
    std::string error;
    if (!GiftCodeTable::Load(s.options.giftCodesPath, codes, error)) {
      sl::Log::Error("gameserver: " + error);
      s.store.Close();
      return 0;
    }
    try {
      s.store.Atomically([&] { s.store.ReplaceGiftCodes(codes); });
    } catch (const std::exception& e) {
      sl::Log::Error(std::string("gameserver: cannot store the gift codes: ") + e.what());
      s.store.Close();
      return 0;
    }
  }

  auto http = std::make_unique<GatedHttpServer>();
  // Locals are destroyed in reverse order, so on an early return the gate goes before the server
  // it points to.
  auto gate = s.MakeGate(*http);
  // Bodies a little over the limit are read and refused with a reply of our
  // own; far larger ones are cut off by the library.
  http->set_payload_max_length(s.options.maxBodyBytes * 2 + 4096);
  // Serve already catches std::exception in its handler step; this covers what escapes it, such as
  // an exception thrown while a reply is being written.
  http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(sl::json::Write(game::ServerReplyData{"服务器内部错误", 0}), game::kJsonContentType.data());
  });
  http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The library calls this for every error status, including those Serve set on purpose. The
    // test keeps Serve's own message and fills in a body only where the library refused by itself.
    if (res.body.empty()) {
      res.set_content(sl::json::Write(game::ServerReplyData{"请求被拒绝", 0}), game::kJsonContentType.data());
    }
  });
  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which
  // would let a second server share a port that is in use.
  http->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // The whole path must be two words of letters with an optional trailing slash. Anything else
  // never reaches Serve, so the library's 404 gets its body from the error handler above.
  const std::string pattern = R"(/([A-Za-z]+)/([A-Za-z]+)/?)";
  Impl* self = impl_.get();
  http->Post(pattern, [self](const httplib::Request& req, httplib::Response& res) { self->Serve(req, res, false); });
  http->Get(pattern, [self](const httplib::Request& req, httplib::Response& res) { self->Serve(req, res, true); });

  int bound = 0;
  // Port 0 lets the system choose a free port, and the chosen number becomes the return value. A
  // failed bind gives a value of zero or less on both branches.
  if (port == 0) {
    bound = http->bind_to_any_port(host);
  } else {
    bound = http->bind_to_port(host, port) ? port : 0;
  }
  // The queue of unaccepted connections follows `maxConnections` up to a cap: 512 stays 512, while
  // 10000 becomes 4096.
  if (bound > 0) http->WidenBacklog(static_cast<int>(std::min<std::size_t>(s.options.maxConnections, 4096)));
  if (bound <= 0) {
    sl::Log::Error("gameserver: cannot listen on " + host + ":" + std::to_string(port));
    s.store.Close();
    return 0;
  }
  if (host != "127.0.0.1" && host != "localhost" && host != "::1") {
    sl::Log::Warning("gameserver: listening on " + host + " with plain HTTP; session tokens travel unencrypted");
  }

  // Undoes the Shutdown of an earlier Stop; otherwise every stall after a restart would end at
  // once with 503. It has to happen before the listener takes its first request.
  s.faults.Reset();
  s.host = host;
  s.port = bound;
  s.http = std::move(http);
  s.gate = std::move(gate);
  httplib::Server* server = s.http.get();
  // listen_after_bind blocks until the server is stopped, hence a thread of its own. The socket is
  // already bound, so the port can be returned without waiting for it.
  s.listener = std::thread([server] { server->listen_after_bind(); });
  sl::Log::Info("gameserver: listening on " + host + ":" + std::to_string(bound));
  return bound;
}

void GameServer::Stop() {
  std::lock_guard<std::mutex> lock(impl_->lifecycle);
  Impl& s = *impl_;
  // The HTTP server pointer marks a started server, so a second Stop, or the destructor after an
  // explicit one, returns here.
  if (!s.http) return;
  // Must come first: a request stalled without a time limit would otherwise keep its thread
  // parked, and stopping the gate would wait for it forever.
  s.faults.Shutdown();
  s.http->stop();
  // Once the listener has ended, no further socket can be handed to the gate, so the gate can then
  // be drained for good.
  if (s.listener.joinable()) s.listener.join();
  s.gate->Stop();
  // The gate goes before the HTTP server its handler points to, and the store is closed last,
  // since requests finishing during the drain still use it.
  s.gate.reset();
  s.http.reset();
  s.store.Close();
  s.port = 0;
  sl::Log::Info("gameserver: stopped");
}

// A nonzero port means running. It is cleared at the very end of Stop, so this still says true
// while requests are being drained.
bool GameServer::IsRunning() const { return impl_->port.load() != 0; }

int GameServer::Port() const { return impl_->port.load(); }

std::string GameServer::BaseUrl() const {
  std::lock_guard<std::mutex> lock(impl_->lifecycle);
  std::string host = impl_->host.find(':') != std::string::npos ? "[" + impl_->host + "]" : impl_->host;
  return "http://" + host + ":" + std::to_string(impl_->port.load()) + "/login/";
}

// The injector belongs to the server and not to one run, so faults can be set before Start, and
// both faults and request counts carry over a restart.
FaultInjector& GameServer::Faults() { return impl_->faults; }

std::size_t GameServer::QueuedRequests() const {
  // The lock keeps Stop from destroying the gate during the call; while a Stop is draining, the
  // caller waits for it and then gets 0.
  std::lock_guard<std::mutex> lock(impl_->lifecycle);
  return impl_->gate ? impl_->gate->Queued() : 0;
}

// Applies from the next check onwards, running server or not, and keeps its value across Stop and
// Start. Sessions already given out stay valid either way.
void GameServer::SetTrusting(bool trusting) { impl_->trusting = trusting; }

bool GameServer::Trusting() const { return impl_->trusting.load(); }

void GameServer::SetGiftCodesOpen(bool open) { impl_->codesOpen = open; }

bool GameServer::GiftCodesOpen() const { return impl_->codesOpen.load(); }

}  // namespace gameserver
