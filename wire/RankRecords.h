#pragma once
// Records of the rank service ("list/", "updateHotData/", "selfRank/"). A rank
// type travels as its member name; the only one is "hot" (likes).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace game {

inline constexpr const char* kHotRankTypeName = "hot";

// Request of "list/".
struct GetRankListData {
  int AccountId = 0;
  std::string RankType;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("RankType", RankType);
  }
};

// Request of "updateHotData/": the player's likes count.
struct RankUpdateHotData {
  int AccountId = 0;
  std::string RankType;
  int RankPoint = 0;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("RankType", RankType);
    v("RankPoint", RankPoint);
  }
};

// One row of a rank list. `Rank` is the place on the server, from 1.
struct Ranklist {
  int Rank = 0;
  std::string HeadIcon;
  float Point = 0;
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("Rank", Rank);
    v("HeadIcon", HeadIcon);
    v("Point", Point);
    v("NickName", NickName);
  }
};

// Reply of "list/". `NextTime`: when to fetch again, Unix milliseconds (0 for
// no advice). `SelfRank`: the asker's place on the server, counted from 1,
// which is also its 0-based row in the game's list once the game has put its
// own celebrity row in front; -1 when the asker has no points yet.
struct GetRankListCallbackData {
  int64_t NextTime = 0;
  std::vector<Ranklist> RankList;
  std::string RankType;
  std::string Code;
  int SelfRank = -1;
  template <class V>
  void Fields(V& v) {
    v("NextTime", NextTime);
    v("RankList", RankList);
    v("RankType", RankType);
    v("Code", Code);
    v("SelfRank", SelfRank);
  }
};

// Request of "selfRank/".
struct GetSelfRankData {
  int AccountId = 0;
  std::string RankType;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("RankType", RankType);
  }
};

// Reply of "selfRank/".
struct GetSelfRankCallbackData {
  std::string Code;
  int SelfRank = -1;
  template <class V>
  void Fields(V& v) {
    v("Code", Code);
    v("SelfRank", SelfRank);
  }
};

// Reply of "updateHotData/".
struct GetRankUpdateHotCallbackData {
  std::string Msg;
  int Code = 0;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
  }
};

}  // namespace game
