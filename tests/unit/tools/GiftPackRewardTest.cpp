// Gift packs: reading the reward cell and granting it to the player.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "game/tools/ToolsComponent.h"
#include "ToolsTestSupport.h"

namespace {

using game::CoinAmount;
using game::IdType;
using Add = toolstest::FakeReceiver::Add;

// Feeds gift pack cells through ToolsComponent::GetReward and checks what reaches the player. The
// id text is turned into a row by the lookup the fixture installs, and the "id,number,text"
// entries of that row's cell end up at the reward receiver, the coin purse and the money notices.
// Those ends are fakes that record their calls, so a test compares the records after the grant.
// GiftPackReward::Read is also tested alone, for the grouping and order it gives the entries.
constexpr const char* kPacks =
    "#\tId\tName\tReward\tDescribe\n"
    "\t1\t新手礼包\t1002,10,|1002,10,|1002,20,|1005,3,|1006,4,|1008,5,|1001,5,K|1010,30,|1033,12,|1033,15,|"
    "1038,2,|1039,7,|1003,9,|1009,9,|1004,1,\t欢迎\n"
    "\t2\t金币\t1001,5,|1001,7,千\t两笔金币\n"
    "\t3\t空\t\t什么也没有\n";

class GiftPacks : public ::testing::Test {
 protected:
  void SetUp() override {
    rows = toolstest::ParseRows<game::LiBaoRewardPrototype>(kPacks);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a half-read
    // table.
    ASSERT_EQ(rows.size(), 3u);
    tools.SetUnits(toolstest::FixtureUnits());
    tools.SetCoinStore(&store);
    tools.SetMoneyNotices(&notices);
    tools.SetRewardReceiver(&receiver);
    // Stands in for the table: id 100 leads to handMade, whatever Id that row carries, and other
    // ids are searched in rows. The pointer is borrowed from the fixture, which is why a test can
    // compare it with &handMade. An unknown id gives nullptr.
    tools.SetGiftPackLookup([this](int id) -> const game::LiBaoRewardPrototype* {
      if (id == 100) return &handMade;
      for (const auto& r : rows) {
        if (r->Id() == id) return r.get();
      }
      return nullptr;
    });
  }

  game::TableRows<game::LiBaoRewardPrototype> rows;
  game::LiBaoRewardPrototype handMade;  // a row whose cell the table reader would refuse
  toolstest::FakeStore store;
  toolstest::FakeNotices notices;
  toolstest::FakeReceiver receiver;
  game::ToolsComponent tools;
};

// Row 1 mixes ids with different targets: some go to adds, 1010 to stamina, 1033 and 1038 to
// skins, 1001 to the purse. The entries 1039, 1003, 1009 and 1004 add nothing to these lists and
// log nothing.
TEST_F(GiftPacks, GrantsEachKindOnceByKey) {
  toolstest::LogCapture log;
  const auto* row = tools.GetReward("1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Describe, "欢迎");
  // Two entries with key 10 are one; keys 10 and 20 give 30 in all.
  EXPECT_EQ(receiver.adds, (std::vector<Add>{{IdType::LikesNum, 10, true, false},
                                             {IdType::LikesNum, 20, true, false},
                                             {IdType::SingingSkills, 3, true, false},
                                             {IdType::ActingSkills, 4, true, false},
                                             {IdType::EloquenceLV, 5, true, false}}));
  EXPECT_EQ(receiver.stamina, std::vector<int>{30});
  EXPECT_EQ(receiver.skins, (std::vector<int>{12, 15, 2}));
  // "1001,5,K" is 5 with the unit K, exponent 3, so the purse holds 5 * 10^3.
  EXPECT_EQ(store.purse, CoinAmount(5, 3));
  ASSERT_EQ(notices.refreshes.size(), 1u);
  EXPECT_EQ(notices.refreshes[0], std::optional<std::string>("K"));
  EXPECT_TRUE(log.Empty());
}

TEST_F(GiftPacks, CoinsWithoutUnitAreBareNumbers) {
  ASSERT_NE(tools.GetReward("2"), nullptr);
  // An empty unit means exponent 0: 5 + 7 * 10^3 = 7005, kept as 7.005 * 10^3.
  EXPECT_EQ(store.purse, CoinAmount(7.005f, 3));
  ASSERT_NE(tools.GetReward(" 3 "), nullptr);  // an empty cell grants nothing
  EXPECT_TRUE(receiver.adds.empty());
}

TEST_F(GiftPacks, AnIdWithoutRowGrantsNothingAndTellsTheCaller) {
  for (const char* id : {"99", "0", "-1", "abc", "", "1.5", "99999999999"}) {
    // A fresh capture for each id, so that a line logged for an earlier id cannot satisfy the
    // check.
    toolstest::LogCapture log;
    EXPECT_EQ(tools.GetReward(id), nullptr) << id;
    EXPECT_TRUE(log.Has("nothing is granted", sl::LogLevel::Error)) << id;
  }
  EXPECT_TRUE(receiver.adds.empty());
  EXPECT_TRUE(store.purse.IsZero());
  // The purse must not be written at all; writing back an unchanged zero would fail here.
  EXPECT_EQ(store.writes, 0);

  game::ToolsComponent unconnected;
  toolstest::LogCapture log;
  EXPECT_EQ(unconnected.GetReward("1"), nullptr);
  EXPECT_TRUE(log.Has("has no LiBaoReward row", sl::LogLevel::Error));
}

TEST_F(GiftPacks, MalformedEntriesAreSkippedOneByOne) {
  toolstest::LogCapture log;
  // Nine entries: "1005,3," and "1010,8," are granted, four have the wrong number of parts, "x,1,"
  // and "1006,y," have a bad integer, and the last coin entry has an unknown unit.
  handMade.Reward = "1002,10|1005,3,|1033||x,1,|1002,5,a,b|1006,y,|1001,5,ZZ|1010,8,";
  ASSERT_EQ(tools.GetReward("100"), &handMade);
  EXPECT_EQ(receiver.adds, (std::vector<Add>{{IdType::SingingSkills, 3, true, false}}));
  EXPECT_EQ(receiver.stamina, std::vector<int>{8});
  EXPECT_TRUE(store.purse.IsZero());
  EXPECT_EQ(log.Count("is not three parts; skipped"), 4u);  // "1002,10", "1033", "", "1002,5,a,b"
  EXPECT_EQ(log.Count("does not start with two integers"), 2u);
  EXPECT_TRUE(log.Has("unknown unit 'ZZ'", sl::LogLevel::Error));
}

TEST_F(GiftPacks, TheReaderKeepsTheCellOrder) {
  // Entries are grouped by id at the place where the id first appears: 1033 comes first with 15
  // and 12, then 1002 with 1, although 1002 stands between the 1033 entries in the text.
  const auto list = game::GiftPackReward::Read("1033,15,|1002,1,|1033,12,|1033,15,x");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.begin()->first, IdType::ClothesSkin);
  const auto* clothes = list.Find(IdType::ClothesSkin);
  ASSERT_NE(clothes, nullptr);
  ASSERT_EQ(clothes->size(), 2u);
  EXPECT_EQ(clothes->begin()->first, 15);
  EXPECT_EQ(clothes->begin()->second, "x");  // the later text replaces the earlier
  EXPECT_TRUE(game::GiftPackReward::Read("").empty());
}

TEST_F(GiftPacks, WithoutReceiverTheLossIsLogged) {
  tools.SetRewardReceiver(nullptr);
  toolstest::LogCapture log;
  // A row as the result means only that the id was found; it does not promise that the rewards
  // were delivered.
  ASSERT_NE(tools.GetReward("1"), nullptr);
  EXPECT_TRUE(log.Has("no reward receiver", sl::LogLevel::Error));
  EXPECT_EQ(store.purse, CoinAmount(5, 3));  // coins go to the purse all the same
}

TEST_F(GiftPacks, AFailingReceiverCostsOnlyItsOwnEntry) {
  // Only the stamina call fails; the inherited methods go on recording.
  struct Throwing : toolstest::FakeReceiver {
    void ChangeStamina(int) override { throw std::runtime_error("stamina is broken"); }
  } throwing;
  tools.SetRewardReceiver(&throwing);
  toolstest::LogCapture log;
  ASSERT_NE(tools.GetReward("1"), nullptr);
  EXPECT_EQ(throwing.adds.size(), 5u);
  // In the cell the skins stand after the stamina entry 1010, so their arrival shows that the loop
  // went on past the exception.
  EXPECT_EQ(throwing.skins, (std::vector<int>{12, 15, 2}));
  EXPECT_EQ(store.purse, CoinAmount(5, 3));
  EXPECT_TRUE(log.Has("stamina is broken", sl::LogLevel::Error));
}

}  // namespace
