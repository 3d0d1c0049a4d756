// Gift codes: the table file, redeeming, and the switch.
#include "ServerTestSupport.h"
#include "gameserver/GiftCodeTable.h"

namespace gstest {
namespace {

// Starts a server with a small table of codes, redeems them from one or two accounts, and checks
// the reply and whether the use is remembered. Configure writes the table before it hands the path
// to the server options; Redeem expects status 200 even for a refusal and leaves the outcome to
// Code, Reward and Msg. Two further tests call GiftCodeTable directly and read its complaints from
// the captured log, which they switch on and clear beforehand.
class GiftCodeTest : public ServerTest {
 protected:
  void Configure(gameserver::GameServerOptions& o) override {
    // A 1 in the last column limits a code to one use per account and a 0 lifts the limit.
    // DEFAULTONCE has no last column and is treated as 1.
    dir.Write("codes.tsv",
              "# code\treward\tonce\n"
              "ONCE\t7\t1\n"
              "AGAIN\t8\t0\n"
              "\n"
              "DEFAULTONCE\t9\n");
    o.giftCodesPath = dir.File("codes.tsv");
  }
  game::ExchangeCodeRewardCallbackData Redeem(const Session& s, const std::string& code) {
    auto r = PostRecord("/code/useGiftCode/", game::ApplyExchangeCodeData{s.accountId, code}, s.token);
    EXPECT_EQ(r->status, 200);
    return ReadReply<game::ExchangeCodeRewardCallbackData>(r);
  }
};

TEST_F(GiftCodeTest, ACodeIsUsedOncePerAccountUnlessItSaysOtherwise) {
  Session a = Login("device-A");
  Session b = Login("device-B");
  auto first = Redeem(a, "ONCE");
  EXPECT_EQ(first.Code, 1);
  EXPECT_EQ(first.Reward, "7");
  EXPECT_FALSE(first.Msg.empty());
  auto second = Redeem(a, "ONCE");
  EXPECT_EQ(second.Code, 0);
  EXPECT_TRUE(second.Reward.empty());
  EXPECT_FALSE(second.Msg.empty());
  // Another account has its own use.
  EXPECT_EQ(Redeem(b, " ONCE ").Code, 1);

  EXPECT_EQ(Redeem(a, "AGAIN").Reward, "8");
  EXPECT_EQ(Redeem(a, "AGAIN").Reward, "8");
  EXPECT_EQ(Redeem(a, "DEFAULTONCE").Code, 1);
  EXPECT_EQ(Redeem(a, "DEFAULTONCE").Code, 0);

  // The use is remembered across a restart.
  RestartServer();
  EXPECT_EQ(Redeem(a, "ONCE").Code, 0);
}

TEST_F(GiftCodeTest, UnknownCodesAreRefusedWithAMessage) {
  Session a = Login("device-A");
  // Codes are case-sensitive, so "once" is not "ONCE". Blank, overlong and quoted input must end
  // in an ordinary refusal, and the good code redeemed afterwards shows that none of these
  // attempts used it up.
  for (const std::string& code : {std::string("once"), std::string("NOPE"), std::string(""), std::string("   "),
                                  std::string(500, 'Q'), std::string("ONCE' OR '1'='1")}) {
    auto reply = Redeem(a, code);
    EXPECT_EQ(reply.Code, 0) << code;
    EXPECT_FALSE(reply.Msg.empty()) << code;
  }
  EXPECT_EQ(Redeem(a, "ONCE").Code, 1);
}

TEST_F(GiftCodeTest, ClosedCodesAreAnsweredByTheSwitchAndRefused) {
  Session a = Login("device-A");
  // The switch acts on the running server, and the table stays loaded: once it is open again,
  // codes work without a restart.
  server->SetGiftCodesOpen(false);
  auto flag = Client()->Get("/code/codeFlag/");
  ASSERT_TRUE(flag);
  EXPECT_EQ(ReadReply<game::CodeFlagCallBackData>(flag).CodeFlag, 0);
  EXPECT_EQ(Redeem(a, "ONCE").Code, 0);
  server->SetGiftCodesOpen(true);
  EXPECT_EQ(ReadReply<game::CodeFlagCallBackData>(Client()->Get("/code/codeFlag")).CodeFlag, 1);
  // The refusal while closed did not use the code up.
  EXPECT_EQ(Redeem(a, "ONCE").Code, 1);
}

TEST_F(GiftCodeTest, ANewTableReplacesTheOldCodesButKeepsTheirUses) {
  Session a = Login("device-A");
  ASSERT_EQ(Redeem(a, "ONCE").Code, 1);
  // The table is replaced while the server is stopped, and the start that follows reads the new
  // one.
  server->Stop();
  dir.Write("codes.tsv", "ONCE\t7\t1\nFRESH\t3\t1\n");
  StartServer();
  EXPECT_EQ(Redeem(a, "AGAIN").Code, 0);
  EXPECT_EQ(Redeem(a, "FRESH").Reward, "3");
  // AGAIN went away with the old table. ONCE is in both, and its use by this account still counts
  // under the new one.
  EXPECT_EQ(Redeem(a, "ONCE").Code, 0);
}

TEST(GiftCodeTableParse, MalformedLinesAreSkippedAndLaterLinesWin) {
  sl::Log::SetConsoleEnabled(false);
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  auto codes = gameserver::GiftCodeTable::Parse(
      "# a comment\n"
      "GOOD\t1\t1\r\n"
      "   \n"
      "NOREWARD\n"
      "BADREWARD\tabc\t1\n"
      "ZEROREWARD\t0\t1\n"
      "BADONCE\t1\tyes\n"
      "TOO\tMANY\t1\t1\n"
      "\t1\t1\n"
      "MULTI\t2\t0\n"
      "GOOD\t5\t0\n"
      "LAST\t6",
      "codes.tsv");
  // Twelve lines leave three codes. The second GOOD replaces both reward and limit of the first
  // but keeps its place at the front, and LAST is read although no newline ends it.
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0].code, "GOOD");
  EXPECT_EQ(codes[0].reward, "5");
  EXPECT_FALSE(codes[0].oncePerAccount);
  EXPECT_EQ(codes[1].code, "MULTI");
  EXPECT_FALSE(codes[1].oncePerAccount);
  EXPECT_EQ(codes[2].code, "LAST");
  EXPECT_EQ(codes[2].reward, "6");
  EXPECT_TRUE(codes[2].oncePerAccount);
  // Numbering starts at 1 and includes comments and blank lines: 4 is NOREWARD, 9 the line with an
  // empty code, and 11 the second GOOD, which is logged even though it takes effect.
  EXPECT_TRUE(sl::Log::CapturedContains("codes.tsv:4"));
  EXPECT_TRUE(sl::Log::CapturedContains("codes.tsv:9"));
  EXPECT_TRUE(sl::Log::CapturedContains("codes.tsv:11"));
  sl::Log::SetCaptureEnabled(false);
  sl::Log::SetConsoleEnabled(true);
}

TEST(GiftCodeTableParse, TheShippedTableIsValid) {
  sl::Log::SetConsoleEnabled(false);
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  std::vector<gameserver::GiftCode> codes;
  std::string error;
  ASSERT_TRUE(gameserver::GiftCodeTable::Load(std::string(SL_SOURCE_DIR) + "/gameserver/codes.tsv", codes, error))
      << error;
  EXPECT_FALSE(codes.empty());
  // A malformed line is skipped and logged instead of failing the parse, so the log has to be
  // checked too.
  EXPECT_FALSE(sl::Log::CapturedContains("gift codes", sl::LogLevel::Warning));
  sl::Log::SetCaptureEnabled(false);
  sl::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace gstest
