#pragma once
// The game-server transport: the addresses of every endpoint and the one way
// requests to the game server are sent.
//
// The login base is the current build target's server address
// (MainGamePlatform), "scheme://host[:port]/login/", built anew on every
// call. The friend, rank and code bases replace the last path segment
// "login" of it, and only that segment: a host or a path that contains the
// word elsewhere stays as it is. They are built on first use and kept, and
// built again when the login base changes.
//
// Sending: a request with a body is a POST of exactly those bytes with the
// JSON content type, without one a GET. Once logged in, the session token is
// sent with every request to the game server, in the kSessionTokenHeader
// header; it is never sent to another host. The reply comes back as
// WebRequestSuccessEventArgs or WebRequestFailureEventArgs carrying the
// serial id that the send returned.
#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace game {

class PlatformUtil {
 public:
  // ---- bases ----
  static std::string Url();
  static std::string FriendUrl();
  static std::string RankUrl();
  static std::string ExchangeCodeUrl();
  // `base` with its last path segment "login" replaced by `service`; nothing
  // when the path has no such segment.
  static std::optional<std::string> ReplaceServiceSegment(std::string_view base, std::string_view service);
  // Forgets the derived bases (they are built again on next use).
  static void ResetCache();

  // ---- endpoints ----
  static std::string LoginUrl();
  static std::string SaveUrl();
  static std::string GetUrl();
  static std::string TimeUrl();
  static std::string SaveNameUrl();
  static std::string ApplyFriendUrl();
  static std::string AgreeFriendUrl();
  static std::string RefuseFriendUrl();
  static std::string GetFriendListUrl();
  static std::string GetApplyListUrl();
  static std::string GetDeleteFriendUrl();
  static std::string GetRecommendFriendUrl();
  static std::string GetFindUserInfoUrl();
  static std::string GetUpdateRankUrl();
  static std::string GetRankListUrl();
  static std::string GetSelfRankUrl();
  static std::string ApplyExchangeUrl();
  static std::string ExchangeFlagUrl();

  // ---- sending ----
  // The serial id of the request, or 0 (logged) when there is no web request
  // service to send it with.
  static int Post(const std::string& url, std::string bytes, std::any userData = {});
  static int Get(const std::string& url, std::any userData = {});
  // The record as JSON (members in declaration order), UTF-8.
  template <class T>
  static int PostRecord(const std::string& url, const T& record, std::any userData = {}) {
    return Post(url, sl::json::Write(record), std::move(userData));
  }

 private:
  static int Send(const std::string& url, std::optional<std::string> bytes, std::any userData);
};

}  // namespace game
