/*
 * Builds the address of each game-server endpoint and sends the requests. An endpoint is a base
 * plus a fixed path: the login base comes fresh from the current server address, while the friend,
 * rank and code bases are derived from it and cached in this file's globals. Post and Get both end
 * in Send, which decides whether the session token goes along and hands the request to the web
 * request service.
 */
#include "game/server/PlatformUtil.h"

#include <string>

#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequestManager.h"
#include "wire/WireProtocol.h"

namespace game {

namespace {

// A derived base and the login base it was made from.
struct CachedBase {
  // The cache key: the entry holds only while the current login base still equals this text.
  std::string from;
  std::string value;
};
CachedBase friendurl;
CachedBase rankurl;
CachedBase exchangCodeeurl;

// Shared by the three derived bases, each passing its own cache entry. A change of server address
// is noticed here by comparing bases, so a switch needs no explicit reset.
std::string Derived(CachedBase& cache, std::string_view service) {
  std::string base = PlatformUtil::Url();
  // An empty value means the entry was never built or has been reset.
  if (!cache.value.empty() && cache.from == base) return cache.value;
  auto replaced = PlatformUtil::ReplaceServiceSegment(base, service);
  if (!replaced) {
    sl::Log::Error("PlatformUtil: the server address has no \"login\" path segment; the " + std::string(service) +
                   " service is reached under it unchanged.");
    // The unchanged base is cached too, so the error is logged once for each base and cache entry,
    // not on every request.
    replaced = base;
  }
  cache.from = base;
  cache.value = *replaced;
  return cache.value;
}

ServerAddress CurrentAddress() {
  // Before the platform object exists there is still an address to use, the default of one fixed
  // platform type.
  if (MainGamePlatform* p = MainGamePlatform::Instance()) return p->CurrentServerAddress();
  return MainGamePlatform::DefaultServerAddress(PlatformType::公司内网);
}

}  // namespace

std::string PlatformUtil::Url() { return CurrentAddress().BaseUrl(); }

std::optional<std::string> PlatformUtil::ReplaceServiceSegment(std::string_view base, std::string_view service) {
  // Only the path is looked at: the scheme and the host may hold the word too.
  size_t pathStart = 0;
  if (auto sep = base.find("://"); sep != std::string_view::npos) {
    pathStart = base.find('/', sep + 3);
    // An address with a host but no slash after it has no path to search. Text without "://" is
    // treated as all path, from index 0.
    if (pathStart == std::string_view::npos) return std::nullopt;
  }
  std::string_view path = base.substr(pathStart);
  std::string_view query;
  // The query or fragment is set aside so that a slash or the word inside it cannot match; it is
  // put back unchanged on success.
  if (auto q = path.find_first_of("?#"); q != std::string_view::npos) {
    query = path.substr(q);
    path = path.substr(0, q);
  }
  // The last segment named exactly "login" (the base ends in "/login/").
  size_t end = path.size();
  // Skips one trailing slash, which would otherwise yield an empty last segment. It is not lost:
  // the text from this position on is appended after the service name.
  if (end > 0 && path[end - 1] == '/') --end;
  while (end > 0) {
    size_t begin = path.rfind('/', end - 1);
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    // Whole segments are compared, so "login2" or "mylogin" does not match.
    if (path.substr(begin, end - begin) == game::kLoginService) {
      std::string out(base.substr(0, pathStart));
      out += path.substr(0, begin);
      out += service;
      out += path.substr(end);
      out += query;
      return out;
    }
    // There is no slash further left, so this was the first segment; stepping on would wrap the
    // unsigned index below zero.
    if (begin == 0) break;
    end = begin - 1;
  }
  return std::nullopt;
}

void PlatformUtil::ResetCache() {
  friendurl = {};
  rankurl = {};
  exchangCodeeurl = {};
}

std::string PlatformUtil::FriendUrl() { return Derived(friendurl, kFriendService); }
std::string PlatformUtil::RankUrl() { return Derived(rankurl, kRankService); }
std::string PlatformUtil::ExchangeCodeUrl() { return Derived(exchangCodeeurl, kCodeService); }

// The endpoint addresses are joined without adding a separator; the slash that ends the base does
// that work.
std::string PlatformUtil::LoginUrl() { return Url() + std::string(wirepath::Login); }
std::string PlatformUtil::SaveUrl() { return Url() + std::string(wirepath::SaveData); }
std::string PlatformUtil::GetUrl() { return Url() + std::string(wirepath::GetData); }
std::string PlatformUtil::TimeUrl() { return Url() + std::string(wirepath::ServerTime); }
std::string PlatformUtil::SaveNameUrl() { return Url() + std::string(wirepath::SaveNickName); }
std::string PlatformUtil::ApplyFriendUrl() { return FriendUrl() + std::string(wirepath::ApplyFriend); }
std::string PlatformUtil::AgreeFriendUrl() { return FriendUrl() + std::string(wirepath::AgreeFriend); }
std::string PlatformUtil::RefuseFriendUrl() { return FriendUrl() + std::string(wirepath::RefuseFriend); }
std::string PlatformUtil::GetFriendListUrl() { return FriendUrl() + std::string(wirepath::FriendList); }
std::string PlatformUtil::GetApplyListUrl() { return FriendUrl() + std::string(wirepath::ApplyList); }
std::string PlatformUtil::GetDeleteFriendUrl() { return FriendUrl() + std::string(wirepath::DelFriend); }
std::string PlatformUtil::GetRecommendFriendUrl() { return FriendUrl() + std::string(wirepath::RecommendFriend); }
std::string PlatformUtil::GetFindUserInfoUrl() { return FriendUrl() + std::string(wirepath::UserInfoByNickName); }
std::string PlatformUtil::GetUpdateRankUrl() { return RankUrl() + std::string(wirepath::UpdateHotData); }
std::string PlatformUtil::GetRankListUrl() { return RankUrl() + std::string(wirepath::RankList); }
std::string PlatformUtil::GetSelfRankUrl() { return RankUrl() + std::string(wirepath::SelfRank); }
std::string PlatformUtil::ApplyExchangeUrl() { return ExchangeCodeUrl() + std::string(wirepath::UseGiftCode); }
std::string PlatformUtil::ExchangeFlagUrl() { return ExchangeCodeUrl() + std::string(wirepath::CodeFlag); }

// The body is present even when it is an empty string, so this stays a POST; Get passes no body at
// all.
int PlatformUtil::Post(const std::string& url, std::string bytes, std::any userData) {
  return Send(url, std::move(bytes), std::move(userData));
}

int PlatformUtil::Get(const std::string& url, std::any userData) {
  return Send(url, std::nullopt, std::move(userData));
}

int PlatformUtil::Send(const std::string& url, std::optional<std::string> bytes, std::any userData) {
  auto* web = MainGame::WebRequest();
  if (!web) {
    sl::Log::Error("PlatformUtil: there is no web request service; nothing is sent to the game server.");
    return 0;
  }
  sl::WebHeaders headers;
  if (auto* store = MainGame::GetSvrData()) {
    const std::string& token = store->SessionToken();
    // The token proves who we are to our own server only.
    const std::string origin = CurrentAddress().Origin();
    const bool ownServer = url.compare(0, origin.size(), origin) == 0 &&
                           (url.size() == origin.size() || url[origin.size()] == '/');
    if (!token.empty() && ownServer) headers.push_back({std::string(kSessionTokenHeader), token});
  }
  // Without a data store, a token or a matching origin the request still goes out, just without
  // the header.
  return web->AddWebRequest(url, std::move(bytes), std::move(userData), std::move(headers));
}

}  // namespace game
