#pragma once
// Names both ends of the game-server protocol must spell the same way: the
// services and endpoint paths, the ten record keys and the header that
// carries the session token.
//
// Addresses: the login base URL ends in "/login/"; the other services are
// reached by replacing "login" in it with the service name, and an endpoint's
// address is its service base followed by its path, e.g.
// "http://127.0.0.1:9901/login/" + "getData/" or
// "http://127.0.0.1:9901/friend/" + "applyFriend/".
#include <array>
#include <string_view>

namespace game {

// Sent by the client with every request after login, and by the server with
// the login reply. Its value is the hex session token of the login reply.
inline constexpr std::string_view kSessionTokenHeader = "X-Session-Token";

inline constexpr std::string_view kJsonContentType = "application/json; charset=UTF-8";

// Body of the server-time request; the reply is the time in milliseconds
// since 1970-01-01 UTC as decimal text.
inline constexpr std::string_view kTimeRequestBody = "getTime";

// The `UserDataType` member names 1..10, in value order; they name the
// records on the server and in local keys.
inline constexpr std::array<std::string_view, 10> kUserDataKeyNames = {
    "PlayerProfile", "AVGProfile",         "MQHProfile",  "ScheduleProfile",     "NPCFavorProfile",
    "PlotPropsBPProfile", "TaskProfile", "SuitProfile", "FriendCircleProfile", "FriendListProfile",
};

// The key of the one record that other players may read.
inline constexpr std::string_view kPlayerProfileKey = "PlayerProfile";

inline constexpr bool IsUserDataKeyName(std::string_view name) {
  for (auto k : kUserDataKeyNames) {
    if (k == name) return true;
  }
  return false;
}

// The services, each the path segment that replaces "login" in the base URL.
inline constexpr std::string_view kLoginService = "login";
inline constexpr std::string_view kFriendService = "friend";
inline constexpr std::string_view kRankService = "rank";
inline constexpr std::string_view kCodeService = "code";

// Endpoint paths, appended to their service's base URL.
namespace wirepath {
inline constexpr std::string_view Login = "login/";
inline constexpr std::string_view GetData = "getData/";
inline constexpr std::string_view SaveData = "saveData/";
inline constexpr std::string_view SaveNickName = "saveNickName/";
inline constexpr std::string_view ServerTime = "serverTime/";
inline constexpr std::string_view ApplyFriend = "applyFriend/";
inline constexpr std::string_view AgreeFriend = "agreeFriend/";
inline constexpr std::string_view RefuseFriend = "refuseFriend/";
inline constexpr std::string_view FriendList = "friendList/";
inline constexpr std::string_view ApplyList = "applyList/";
inline constexpr std::string_view DelFriend = "delFriend/";
inline constexpr std::string_view RecommendFriend = "recommendFriend/";
inline constexpr std::string_view UserInfoByNickName = "userInfoByNickName/";
inline constexpr std::string_view UpdateHotData = "updateHotData/";
inline constexpr std::string_view RankList = "list/";
inline constexpr std::string_view SelfRank = "selfRank/";
inline constexpr std::string_view UseGiftCode = "useGiftCode/";
inline constexpr std::string_view CodeFlag = "codeFlag/";
}  // namespace wirepath

struct WireEndpoint {
  std::string_view service;
  std::string_view path;
};

// Every endpoint with its service.
inline constexpr std::array<WireEndpoint, 18> kWireEndpoints = {{
    {kLoginService, wirepath::Login},
    {kLoginService, wirepath::GetData},
    {kLoginService, wirepath::SaveData},
    {kLoginService, wirepath::SaveNickName},
    {kLoginService, wirepath::ServerTime},
    {kFriendService, wirepath::ApplyFriend},
    {kFriendService, wirepath::AgreeFriend},
    {kFriendService, wirepath::RefuseFriend},
    {kFriendService, wirepath::FriendList},
    {kFriendService, wirepath::ApplyList},
    {kFriendService, wirepath::DelFriend},
    {kFriendService, wirepath::RecommendFriend},
    {kFriendService, wirepath::UserInfoByNickName},
    {kRankService, wirepath::UpdateHotData},
    {kRankService, wirepath::RankList},
    {kRankService, wirepath::SelfRank},
    {kCodeService, wirepath::UseGiftCode},
    {kCodeService, wirepath::CodeFlag},
}};

}  // namespace game
