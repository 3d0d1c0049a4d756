#pragma once
// Records of the friend service. Every player in a reply is that player's
// `PlayerProfile` record as last saved, as Base64 of its UTF-8 JSON.
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "wire/ServerRecords.h"

namespace game {

namespace wiredetail {
inline std::string DecodeBase64At(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return DecodeBase64Text(list[static_cast<size_t>(index)]);
}
}  // namespace wiredetail

// Request of "friendList/".
struct GetFriendInfoListData {
  int AccountId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
  }
};

// Request of "applyList/".
struct GetFriendApplyListData {
  int AccountId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
  }
};

// Request of "recommendFriend/".
struct GetRecommendFriendData {
  int AccountId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
  }
};

// Request of "applyFriend/": ask `FriendId` to become a friend.
struct ApplyFriendData {
  int AccountId = 0;
  int FriendId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("FriendId", FriendId);
  }
};

// Request of "agreeFriend/": accept the request of applicant `FriendId`.
struct AgreeFriendData {
  int AccountId = 0;
  int FriendId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("FriendId", FriendId);
  }
};

// Request of "refuseFriend/": refuse the request of applicant `FriendId`.
struct RefuseFriendData {
  int AccountId = 0;
  int FriendId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("FriendId", FriendId);
  }
};

// Request of "delFriend/".
struct DelFriendData {
  int AccountId = 0;
  int DelId = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("DelId", DelId);
  }
};

// Request of "userInfoByNickName/".
struct SearchFriendData {
  int AccountId = 0;
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("NickName", NickName);
  }
};

// Reply of "friendList/".
struct GetFriendListCallbackData {
  std::vector<std::string> friendList;
  template <class V>
  void Fields(V& v) {
    v("friendList", friendList);
  }
  std::string GetDeBase64Content(int index) const { return wiredetail::DecodeBase64At(friendList, index); }
};

// Reply of "applyList/": the players who asked to become friends.
struct GetApplyFriendListCallbackData {
  std::vector<std::string> applyList;
  template <class V>
  void Fields(V& v) {
    v("applyList", applyList);
  }
  std::string GetDeBase64Content(int index) const { return wiredetail::DecodeBase64At(applyList, index); }
};

// Reply of "recommendFriend/".
struct GetRecommendFriendCallBackData {
  std::string Msg;
  int Code = 0;
  std::vector<std::string> RecommendList;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
    v("RecommendList", RecommendList);
  }
  std::string GetDeBase64Content(int index) const { return wiredetail::DecodeBase64At(RecommendList, index); }
};

// Reply of "userInfoByNickName/": `PlayerProfile` empty when nobody has the name.
struct SearchFriendListCallbackData {
  std::string Msg;
  int Code = 0;
  std::string PlayerProfile;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
    v("PlayerProfile", PlayerProfile);
  }
  std::string GetDeBase64Content() const { return wiredetail::DecodeBase64Text(PlayerProfile); }
};

// Reply of "delFriend/": `Code` 1 when the friendship was removed.
struct DelFriendListCallbackData {
  std::string Msg;
  int Code = 0;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
  }
};

}  // namespace game
