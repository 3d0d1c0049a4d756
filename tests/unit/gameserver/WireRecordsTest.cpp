// The wire records: member names and order on the wire, tolerant reading,
// and the Base64 helpers the game reads other players' records with.
#include <gtest/gtest.h>

#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "wire/FriendRecords.h"
#include "wire/RankRecords.h"
#include "wire/ServerRecords.h"
#include "wire/WireProtocol.h"

namespace {

// The comparison is on the whole text, so a renamed, missing, added or reordered member fails
// here, even where a JSON reader would accept both forms.
TEST(WireRecords, MembersAreWrittenInTheirProtocolOrder) {
  struct Case {
    const char* name;
    std::string written;
    const char* expected;
  };
  // The rank list reply is filled in by assignment because it holds nested rows. Its NextTime of
  // 1700000090000 does not fit in 32 bits, so the written digits also show that the member keeps a
  // 64-bit value. Its Code is text and comes out quoted, while the Code of the other replies is a
  // bare number.
  game::GetRankListCallbackData list;
  list.NextTime = 1700000090000;
  list.RankList.push_back(game::Ranklist{1, "", 50, "乙"});
  list.RankType = "hot";
  list.Code = "1";
  list.SelfRank = 2;
  // Each record is serialized while this table is being built. The loop below then only compares
  // finished strings, and the name tells which record differs. Point is set to 50 and must be
  // written as 50.0, with its decimal part.
  const Case cases[] = {
      {"LoginData", sl::json::Write(game::LoginData{-100, "dev", "s"}), R"({"Platform":-100,"Username":"dev","Token":"s"})"},
      {"LoginCallbackData", sl::json::Write(game::LoginCallbackData{"ok", 1, 5, "t"}),
       R"({"Msg":"ok","Code":1,"AccountId":5,"SessionToken":"t"})"},
      {"GetData", sl::json::Write(game::GetData{5, "PlayerProfile"}), R"({"AccountId":5,"Key":"PlayerProfile"})"},
      {"GetCallbackData", sl::json::Write(game::GetCallbackData{"m", 1, "e30=", "TaskProfile"}),
       R"({"Msg":"m","Code":1,"Content":"e30=","Key":"TaskProfile"})"},
      {"SaveData", sl::json::Write(game::SaveData{"SuitProfile", "e30=", 5}),
       R"({"Key":"SuitProfile","Content":"e30=","AccountId":5})"},
      {"SaveNameData", sl::json::Write(game::SaveNameData{5, "小明"}), R"({"AccountId":5,"NickName":"小明"})"},
      {"ApplyExchangeCodeData", sl::json::Write(game::ApplyExchangeCodeData{5, "CODE"}), R"({"AccountId":5,"Code":"CODE"})"},
      {"ExchangeCodeRewardCallbackData", sl::json::Write(game::ExchangeCodeRewardCallbackData{"m", 1, "3"}),
       R"({"Msg":"m","Code":1,"Reward":"3"})"},
      {"CodeFlagCallBackData", sl::json::Write(game::CodeFlagCallBackData{1}), R"({"CodeFlag":1})"},
      {"ApplyFriendData", sl::json::Write(game::ApplyFriendData{5, 6}), R"({"AccountId":5,"FriendId":6})"},
      {"DelFriendData", sl::json::Write(game::DelFriendData{5, 6}), R"({"AccountId":5,"DelId":6})"},
      {"SearchFriendData", sl::json::Write(game::SearchFriendData{5, "n"}), R"({"AccountId":5,"NickName":"n"})"},
      {"GetRecommendFriendCallBackData", sl::json::Write(game::GetRecommendFriendCallBackData{"m", 1, {"a", "b"}}),
       R"({"Msg":"m","Code":1,"RecommendList":["a","b"]})"},
      {"SearchFriendListCallbackData", sl::json::Write(game::SearchFriendListCallbackData{"m", 1, "p"}),
       R"({"Msg":"m","Code":1,"PlayerProfile":"p"})"},
      {"RankUpdateHotData", sl::json::Write(game::RankUpdateHotData{5, "hot", 120}),
       R"({"AccountId":5,"RankType":"hot","RankPoint":120})"},
      {"GetRankListCallbackData", sl::json::Write(list),
       R"({"NextTime":1700000090000,"RankList":[{"Rank":1,"HeadIcon":"","Point":50.0,"NickName":"乙"}],"RankType":"hot","Code":"1","SelfRank":2})"},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so one wrong record does not hide the others.
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected) << c.name;
}

// Reading must tolerate both directions of version difference: a member absent from the JSON keeps
// the record's default, and a member the record does not know is skipped. Neither may make Read
// return false.
TEST(WireRecords, AReplyFromAServerThatKnowsNoTokensStillReads) {
  game::LoginCallbackData reply;
  ASSERT_TRUE(sl::json::Read(R"({"Msg":"登录成功","Code":1,"AccountId":77})", reply));
  EXPECT_EQ(reply.AccountId, 77);
  EXPECT_TRUE(reply.SessionToken.empty());
  game::GetRankListCallbackData list;
  // NextTime, RankType, Code and SelfRank are left out here, while Extra sits inside a row and
  // Unknown at the top level, so skipping is tested at both depths.
  ASSERT_TRUE(sl::json::Read(R"({"RankList":[{"Rank":3,"Point":9.5,"NickName":"x","Extra":1}],"Unknown":[]})", list));
  ASSERT_EQ(list.RankList.size(), 1u);
  EXPECT_EQ(list.RankList[0].Rank, 3);
  EXPECT_FLOAT_EQ(list.RankList[0].Point, 9.5f);
  // An absent SelfRank reads as -1, which cannot be confused with a real rank such as the 2 in the
  // table above.
  EXPECT_EQ(list.SelfRank, -1);
}

TEST(WireRecords, Base64ContentIsDecodedOrEmpty) {
  // The switch is static and outlasts the test, so the last line has to turn console output back
  // on for the tests that follow.
  sl::Log::SetConsoleEnabled(false);
  const std::string json = R"({"Version":1,"StrString":"名字"})";
  const std::string b64 = sl::base64::Encode(json);
  EXPECT_EQ((game::GetCallbackData{"", 1, b64, "PlayerProfile"}.GetDeBase64Content()), json);
  EXPECT_EQ((game::GetCallbackData{"", 1, "", "PlayerProfile"}.GetDeBase64Content()), "");
  // The space and the exclamation mark lie outside the Base64 alphabet. Bad content must give the
  // same empty text as missing content, so a caller cannot tell the two apart by the result.
  EXPECT_EQ((game::GetCallbackData{"", 1, "not base64!", "PlayerProfile"}.GetDeBase64Content()), "");
  EXPECT_EQ((game::SearchFriendListCallbackData{"", 1, b64}.GetDeBase64Content()), json);

  // Three entries, one valid, one empty and one malformed. Indexes 3 and -1 fall just outside the
  // list on either side and must give empty text instead of reaching into the vector.
  game::GetFriendListCallbackData friends{{b64, "", "%%%"}};
  EXPECT_EQ(friends.GetDeBase64Content(0), json);
  EXPECT_EQ(friends.GetDeBase64Content(1), "");
  EXPECT_EQ(friends.GetDeBase64Content(2), "");
  EXPECT_EQ(friends.GetDeBase64Content(3), "");
  EXPECT_EQ(friends.GetDeBase64Content(-1), "");
  game::GetApplyFriendListCallbackData applicants{{b64}};
  EXPECT_EQ(applicants.GetDeBase64Content(0), json);
  // The valid entry comes second, so an empty entry before it must not shift the index.
  game::GetRecommendFriendCallBackData recommended{"", 1, {"", b64}};
  EXPECT_EQ(recommended.GetDeBase64Content(1), json);
  sl::Log::SetConsoleEnabled(true);
}

TEST(WireRecords, TheTenRecordKeysAreTheUserDataTypeNames) {
  EXPECT_EQ(game::kUserDataKeyNames.front(), "PlayerProfile");
  EXPECT_EQ(game::kUserDataKeyNames.back(), "FriendListProfile");
  for (auto key : game::kUserDataKeyNames) EXPECT_TRUE(game::IsUserDataKeyName(key)) << key;
  // Near misses: the match must be exact in case and length, so neither a trailing space nor a
  // mere prefix of a key passes.
  for (std::string_view other : {"None", "", "playerprofile", "PlayerProfile ", "Player"}) {
    EXPECT_FALSE(game::IsUserDataKeyName(other)) << other;
  }
  EXPECT_EQ(game::kSessionTokenHeader, "X-Session-Token");
}

}  // namespace
