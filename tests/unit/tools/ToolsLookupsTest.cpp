// The tools component's table lookups over small tables read through the real
// row classes and a real DataTableManager.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/shell/MainGame.h"
#include "game/tools/FormMoneyNotices.h"
#include "game/tools/PlayerRecordLink.h"
#include "game/ui/UIEvents.h"
#include "platform/framework/EventPool.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"
#include "tests/unit/tools/ToolsTestSupport.h"

namespace {

using game::IdType;
using game::OrderedDictionary;
using game::ToolsComponent;
using toolstest::LogCapture;

// Loads small tab-separated tables into a real DataTableManager, lets ToolsComponent build its
// lookups from them and checks the answers. The tables carry repeated keys and overlapping ranges
// on purpose, to fix which row wins. Tables must be loaded before Init, because the lookups are
// filled there; the fake names need only SetTables and the generator. Fakes take the place of the
// player's purse, rewards and attributes. Two tests at the end leave the fixture aside and check
// the link to the player record and the coin notices sent to the main form.
constexpr const char* kNumberConversion =
    "#\tId\tcharacterstring\tStfCountingMethod\n"
    "\t1\t\t0\n"
    "\t2\tK\t3\n"
    "\t3\tM\t6\n";

// NPCID counts from 1 while the NPC type passed to the lookup counts from 0, so type 0 finds NPCID
// 1.
constexpr const char* kNpcTypeConfig =
    "#\tId\tNPCID\tNpaName\tNpcIcon\tNpcDrawImage\tNPCName\n"
    "\t1\t1\t林导\ticon1\tdraw1\tx\n"
    "\t2\t2\t苏姐\ticon2\t\tx\n"
    "\t3\t1\t冒名\ticon3\t\tx\n";  // repeats NPCID 1

// Option is the label shown for an id and PointOut the hint for too little of it. The hint of 2001
// is empty, so a row that exists can still give an empty hint.
constexpr const char* kAttribute =
    "#\tId\tID\tOption\tPointOut\n"
    "\t1\t1004\t口碑\t口碑不足\n"
    "\t2\t1005\t唱功\t唱功不足\n"
    "\t3\t2001\t好感\t\n"
    "\t4\t1005\t重复\t重复提示\n";  // repeats ID 1005

// GetTipsValue reads the column number and GetTipStrValue the column formal, both by Id.
constexpr const char* kTips =
    "#\tId\tname\tnumber\tformal\n"
    "\t1\tfree refreshes\t3\t\n"
    "\t7\tfans\t0\t{0}*10+{0}%d\n";

// The bands overlap on purpose: row 3 covers 50 to 150, but rows 1 and 2 come first and take all
// of it. Points 300 to 499 belong to no row.
constexpr const char* kHaoGanDu =
    "#\tId\tHaoGanDuLevel\tHaoGanDuPoint1\tHaoGanDuPoint2\tNextid\tbbtxiaohao\tbbthaogan\tyhhaogan\tfushiquan\n"
    "\t1\t陌生\t0\t99\t2\t1|K\t1\t1\t1\n"
    "\t2\t熟悉\t100\t299\t3\t1|K\t1\t1\t1\n"
    "\t3\t重叠\t50\t150\t0\t1|K\t1\t1\t1\n"
    "\t4\t陌生\t500\t600\t0\t1|K\t1\t1\t1\n";  // repeats the name 陌生

// The key is the pair of level and NPCid, so NPC 1 may stand once under each level.
constexpr const char* kNpcPlus =
    "#\tId\tNPCid\tlevel\tproperty\n"
    "\t1\t1\t1\t1004,10\n"
    "\t2\t2\t1\t1004,20\n"
    "\t3\t1\t2\t1004,30\n"
    "\t4\t1\t1\t1004,99\n";  // repeats level 1 NPC 1

// Counts 5 to 9 fit rows 1 and 2; the first in the table wins.
constexpr const char* kPiece =
    "#\tId\tLimitDown\tLimitUp\ttype\tname\n"
    "\t1\t0\t9\t3\tfirst\n"
    "\t2\t5\t19\t4\tsecond\n"
    "\t3\t20\t29\t5\tthird\n";

constexpr const char* kScenes =
    "#\tId\tSceneId\tAssetName\n"
    "\t1\t10\tRoomOld\n"
    "\t2\t11\tStreet\n"
    "\t3\t10\tRoomNew\n";

constexpr const char* kEmoji =
    "#\tId\tIconID\tIconPath\tIconName\n"
    "\t1\t5\tEmoji/Old\told\n"
    "\t2\t5\tEmoji/New\tnew\n";

// The name handed out for a skin is its IconPath; IconName is "x" in both rows so that a mix-up
// would show.
constexpr const char* kSkins =
    "#\tId\tSkinId\tIconPath\tIconName\n"
    "\t1\t3\tface_old\tx\n"
    "\t2\t3\tface_smile\tx\n";

// CompositeAttribute lists the attribute ids to be summed, parted by '|'.
constexpr const char* kItems =
    "#\tId\tItemID\tCompositeAttribute\tNpaName\n"
    "\t1\t100\t0\tplain\n"
    "\t2\t101\t1004|1005\tsum\n"
    "\t3\t102\t1004|1006\tbig\n";

// Lines are pooled by PlayerLevelLimit and sign. Type differs in row 3 to show that it does not
// split a pool.
constexpr const char* kBulletChat =
    "#\tId\tbulletChat\tType\tPlayerLevelLimit\tIsNegative\n"
    "\t1\tgood one\t0\t1\t0\n"
    "\t2\tbad one\t0\t1\t1\n"
    "\t3\tgood two\t1\t1\t2\n"
    "\t4\tgood three\t0\t2\t0\n";

constexpr const char* kFirstNames =
    "#\tId\tFakeUserFirstName\n"
    "\t1\t小\n"
    "\t2\t大\n"
    "\t3\t老\n";

constexpr const char* kLastNames =
    "#\tId\tFakeUserLastName\n"
    "\t1\t明\n"
    "\t2\t红\n"
    "\t3\t刚\n"
    "\t4\t丽\n";

struct FakeAttributes : game::IPlayerAttributes {
  std::map<IdType, int> values;
  // A key that is not set reads as 0, so a test sets only the attributes it needs.
  int GetIntValue(IdType key) const override {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  }
};

class ToolsLookupsTest : public ::testing::Test {
 protected:
  ToolsLookupsTest() {
    runtime.Emplace<sl::ResourceManager>(runtime, sl::ResourceOptions{});
    // The runtime owns the manager; this is a borrowed pointer, valid as long as the runtime
    // member lives.
    tables = &runtime.Emplace<sl::DataTableManager>(runtime);
  }

  template <class TRow>
  void Table(const char* text) {
    std::string error;
    // ASSERT_NE needs a void function and leaves only this helper. After a failed load the test
    // still goes on, with that table absent.
    ASSERT_NE(tables->CreateDataTableFromText<TRow>(TRow::kTableName, text, &error), nullptr) << error;
  }

  // The gift pack table is not among these; the test that needs it loads its own before calling
  // InitAll.
  void LoadAll() {
    Table<game::NumberConversionPrototype>(kNumberConversion);
    Table<game::NpcTypeConfigPrototype>(kNpcTypeConfig);
    Table<game::AttributePrototype>(kAttribute);
    Table<game::TipsPrototype>(kTips);
    Table<game::HaoGanDuPrototype>(kHaoGanDu);
    Table<game::NPCTypeConfigPlusPrototype>(kNpcPlus);
    Table<game::PiecePrototype>(kPiece);
    Table<game::AVGScenesPrototype>(kScenes);
    Table<game::CuteExpressionIconPrototype>(kEmoji);
    Table<game::ExpressionSkinPrototype>(kSkins);
    Table<game::ItemPrototype>(kItems);
    Table<game::BulletChatPrototype>(kBulletChat);
    Table<game::FakeUserFirstNamePrototype>(kFirstNames);
    Table<game::FakeUserLastNamePrototype>(kLastNames);
  }

  // Init over the full fixture, with fakes connected first so that the
  // player record is never reached.
  void InitAll() {
    // The rows must be in place before Init, which logs a table it does not find and leaves its
    // lookup empty.
    LoadAll();
    tools.SetCoinStore(&store);
    tools.SetRewardReceiver(&receiver);
    tools.SetPlayerAttributes(&attributes);
    tools.SetRandom(&random);
    // Init gets the tables as an argument for the lookups it builds; the pointer set here is what
    // RandomFakeName draws from when it is called.
    tools.SetTables(tables);
    tools.OnInit();
    tools.Init(*tables);
  }

  // Declared first, so it is already capturing while the constructor and the table loads run.
  LogCapture log;
  sl::Runtime runtime;
  sl::DataTableManager* tables = nullptr;
  ToolsComponent tools;
  toolstest::FakeStore store;
  toolstest::FakeReceiver receiver;
  FakeAttributes attributes;
  sl::Random random{42};
};

// For these tables the first row with a key is kept and a later one is logged and left out.
TEST_F(ToolsLookupsTest, DuplicateKeysKeepTheFirstRowAndAreLogged) {
  InitAll();
  // NPCID 1, Attribute 1005, favour name 陌生 and level 1 NPC 1 are each repeated.
  ASSERT_NE(tools.GetNpcByNpcType(0), nullptr);
  EXPECT_EQ(tools.GetNpcByNpcType(0)->NpaName, "林导");
  EXPECT_EQ(tools.GetIdtypeStr(IdType::SingingSkills), "唱功");
  EXPECT_EQ(tools.GetAttributeMissingTips(IdType::SingingSkills), "唱功不足");
  // 550 lies only in the band 500 to 600 of row 4. That row repeats a name and is dropped with its
  // band, so no level matches.
  EXPECT_EQ(tools.GetNpcFavorStr(550), "");
  EXPECT_EQ(tools.GetNpcConfigByNpcID(1, 1).Id(), 1);
  EXPECT_TRUE(log.Has("Table NpcTypeConfig: row 3 repeats key 1", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("Table Attribute: row 4 repeats key 1005", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("Table HaoGanDu: row 4 repeats key '陌生'", sl::LogLevel::Error));
  // The log line names both halves of the key, as neither alone is repeated by mistake: NPC 1 also
  // has a valid row at level 2.
  EXPECT_TRUE(log.Has("Table NPCTypeConfigPlus: row 4 repeats key level 1 NPC 1", sl::LogLevel::Error));
}

// The opposite rule to the test before: here the last row with a key wins. Changing either rule
// changes which asset is shown.
TEST_F(ToolsLookupsTest, LaterRowsReplaceInScenesEmojiSkinsAndItems) {
  InitAll();
  ASSERT_NE(tools.GetScenesConfigByID(10), nullptr);
  EXPECT_EQ(tools.GetScenesConfigByID(10)->AssetName, "RoomNew");
  EXPECT_EQ(tools.GetScenesConfigByID(11)->AssetName, "Street");
  ASSERT_NE(tools.GetEmojiConfigByID(5), nullptr);
  EXPECT_EQ(tools.GetEmojiConfigByID(5)->IconPath, "Emoji/New");
  EXPECT_EQ(tools.GetExpressionSkinName(3), "face_smile");
}

TEST_F(ToolsLookupsTest, AbsentKeysGiveTheirDefaults) {
  InitAll();
  EXPECT_EQ(tools.GetIdtypeStr(IdType::GOLDCOIN), "");
  EXPECT_EQ(tools.GetAttributeMissingTips(IdType::GOLDCOIN), "");
  // This id has an Attribute row, but its PointOut is empty; GOLDCOIN above has no row at all.
  EXPECT_EQ(tools.GetAttributeMissingTips(IdType::NPCType), "");
  EXPECT_EQ(tools.GetNpcByNpcType(7), nullptr);
  EXPECT_EQ(tools.GetNpcByNpcType(-1), nullptr);
  // The lookup seeks NPCID type + 1. For the largest int that sum does not fit, and the answer
  // must still be nullptr.
  EXPECT_EQ(tools.GetNpcByNpcType(std::numeric_limits<int>::max()), nullptr);
  EXPECT_EQ(tools.GetNpcNameByNpcType(7), "");
  EXPECT_EQ(tools.GetTipsValue(99), 0);
  EXPECT_EQ(tools.GetTipStrValue(99), "");
  EXPECT_EQ(tools.GetNpcFavorStr(-1), "");
  EXPECT_EQ(tools.GetCurPieceType(30), 0);
  EXPECT_EQ(tools.GetCurPieceConfig(-1), nullptr);
  EXPECT_EQ(tools.GetScenesConfigByID(99), nullptr);
  EXPECT_EQ(tools.GetEmojiConfigByID(99), nullptr);
  EXPECT_EQ(tools.GetExpressionSkinName(99), "");
  EXPECT_TRUE(tools.GetCurLvBC(9, 0).empty());
  // Level 2 has a pool, but only a good line in it, so its bad side is empty.
  EXPECT_TRUE(tools.GetCurLvBC(2, 1).empty());

  // A level without rows and a level without that NPC both give a row of defaults.
  for (const auto& [level, npc] : std::vector<std::pair<int, int>>{{9, 1}, {2, 2}}) {
    // The result is a reference and cannot be null, so a caller tells a missing row by Id 0.
    const auto& row = tools.GetNpcConfigByNpcID(level, npc);
    EXPECT_EQ(row.Id(), 0) << level << "/" << npc;
    EXPECT_EQ(row.NPCid, 0);
    EXPECT_TRUE(row.PropertyDic.empty());
  }
  // The level comes first: level 2 with NPC 1 is row 3, and level 1 with NPC 2 is row 2. The pair
  // (1, 1) would not notice swapped arguments.
  EXPECT_EQ(tools.GetNpcConfigByNpcID(2, 1).Id(), 3);
  EXPECT_EQ(tools.GetNpcConfigByNpcID(1, 2).Id(), 2);
}

TEST_F(ToolsLookupsTest, NpcsTipsAndBackgrounds) {
  InitAll();
  EXPECT_EQ(tools.GetNpcNameByNpcType(0), "林导");
  EXPECT_EQ(tools.GetNpcNameByNpcType(1), "苏姐");
  EXPECT_EQ(tools.GetTipsValue(1), 3);
  // A formula keeps its placeholders and percent signs as the table has them.
  EXPECT_EQ(tools.GetTipStrValue(7), "{0}*10+{0}%d");

  // Called on the class itself, so the sprite follows from the id alone and no table is involved.
  // Ids without a background give an empty text.
  const std::vector<std::pair<IdType, std::string>> backgrounds = {
      {IdType::Annunciate_WorkS, "ScheduleUI/Schedule_CellS_Bg"},
      {IdType::Annunciate_WorkA, "ScheduleUI/Schedule_CellA_Bg"},
      {IdType::Annunciate_WorkC, "ScheduleUI/Schedule_CellC_Bg"},
      {IdType::Annunciate_Course, "ScheduleUI/Schedule_Course_Bg"},
      {static_cast<IdType>(6004), ""},
      {IdType::GOLDCOIN, ""},
  };
  for (const auto& [kind, sprite] : backgrounds) EXPECT_EQ(ToolsComponent::GetIdtypeBgStr(kind), sprite);
}

TEST_F(ToolsLookupsTest, FavourLevelsAndPieceBandsTakeTheFirstMatchInTableOrder) {
  InitAll();
  // Both ends of a band belong to it: 99 is still the first level and 100 already the second. 60
  // and 120 also fit row 3 but stop at the earlier rows.
  const std::vector<std::pair<int, std::string>> favour = {
      {0, "陌生"}, {99, "陌生"}, {60, "陌生"}, {100, "熟悉"}, {120, "熟悉"}, {299, "熟悉"}, {300, ""}};
  for (const auto& [points, name] : favour) EXPECT_EQ(tools.GetNpcFavorStr(points), name) << points;

  const std::vector<std::pair<int, int>> bands = {{0, 3}, {5, 3}, {9, 3}, {10, 4}, {19, 4}, {20, 5}, {29, 5}};
  for (const auto& [count, type] : bands) {
    EXPECT_EQ(tools.GetCurPieceType(count), type) << count;
    // The type and the whole row must come from the same band, so both lookups are compared for
    // each count.
    ASSERT_NE(tools.GetCurPieceConfig(count), nullptr) << count;
    EXPECT_EQ(tools.GetCurPieceConfig(count)->type, type);
  }
}

TEST_F(ToolsLookupsTest, BulletChatsArePooledByLevelAndSign) {
  InitAll();
  auto texts = [](const std::vector<const game::BulletChatPrototype*>& rows) {
    std::vector<std::string> out;
    for (const auto* row : rows) out.push_back(row->bulletChat);
    return out;
  };
  // Only IsNegative 1 is bad; any other value (2 here) is good.
  EXPECT_EQ(texts(tools.GetCurLvBC(1, 0)), (std::vector<std::string>{"good one", "good two"}));
  EXPECT_EQ(texts(tools.GetCurLvBC(1, 1)), (std::vector<std::string>{"bad one"}));
  // Any nonzero argument asks for the bad lines, though in the table only the value 1 marks a row
  // as bad.
  EXPECT_EQ(texts(tools.GetCurLvBC(1, 5)), (std::vector<std::string>{"bad one"}));
  // Level 2 gets its own lines only; those of level 1 are not added to them.
  EXPECT_EQ(texts(tools.GetCurLvBC(2, 0)), (std::vector<std::string>{"good three"}));
}

TEST_F(ToolsLookupsTest, ItemSumsReadThePlayersAttributes) {
  InitAll();
  // One attribute sits at the int limit, so that adding the 7 of item 102's other attribute must
  // go past it.
  attributes.values = {{IdType::PublicPraise, 7}, {IdType::SingingSkills, 5},
                       {IdType::ActingSkills, std::numeric_limits<int>::max()}};
  EXPECT_EQ(tools.GetItemCompAtNum(100), 0);
  // 7 for 1004 and 5 for 1005.
  EXPECT_EQ(tools.GetItemCompAtNum(101), 12);
  // A sum past an int stays at the limit instead of wrapping.
  EXPECT_EQ(tools.GetItemCompAtNum(102), std::numeric_limits<int>::max());
  // An id no Item row has counts 0 and is logged, not a crash.
  EXPECT_EQ(tools.GetItemCompAtNum(555), 0);
  EXPECT_TRUE(log.Has("Item 555 has no Item row"));
}

TEST_F(ToolsLookupsTest, RewardTextsListGainsThenCoinsLast) {
  InitAll();
  store.income = game::CoinAmount(2.0, 3.0);  // 2K a second
  {
    OrderedDictionary<IdType, int> dic;
    // The coin entry holds seconds of income, not coins: 60 seconds at 2K make the 120K below. It
    // is set first and still comes last in the text.
    dic.Set(IdType::GOLDCOIN, 60);
    dic.Set(IdType::SingingSkills, 3);
    dic.Set(IdType::PublicPraise, 2);
    // Each part ends in two spaces, the last one too.
    EXPECT_EQ(tools.GetIdtypeStr(dic), "唱功+3  口碑+2  <sprite=100> 120K  ");
  }
  {
    // The NPC entry shows its partner's favour, not the NPC type.
    OrderedDictionary<IdType, int> dic;
    dic.Set(IdType::NPCType, 3);
    dic.Set(IdType::NPCFavor, 15);
    // The label is the one the Attribute table has for 2001 and the 15 comes from the NPCFavor
    // entry; the 3 appears nowhere, and the pair makes one part, not two.
    EXPECT_EQ(tools.GetIdtypeStr(dic), "好感+15  ");
  }
  {
    // Without its partner the NPC entry is left out and logged; the rest stays.
    OrderedDictionary<IdType, int> dic;
    dic.Set(IdType::PublicPraise, -4);
    dic.Set(IdType::NPCType, 3);
    EXPECT_EQ(tools.GetIdtypeStr(dic), "口碑+-4  ");
    EXPECT_TRUE(log.Has("without its favour (2002)"));
  }
  EXPECT_EQ(tools.GetIdtypeStr(OrderedDictionary<IdType, int>{}), "");
}

TEST_F(ToolsLookupsTest, CoinTextsAreFilledInLiterally) {
  InitAll();
  // A coin text that looks like a pattern is shown as it is.
  tools.SetCoinText([](int seconds) { return "{0}%s{1}" + std::to_string(seconds); });
  OrderedDictionary<IdType, int> dic;
  dic.Set(IdType::GOLDCOIN, 9);
  // The function gets the entry's number, 9, and its braces and percent sign come through
  // untouched. If the result were used as a format string, they would be replaced or fail.
  EXPECT_EQ(tools.GetIdtypeStr(dic), "<sprite=100> {0}%s{1}9  ");
  // A failing coin text costs only the coin part.
  tools.SetCoinText([](int) -> std::string { throw std::runtime_error("coin module down"); });
  // The sprite tag and its space stay, followed by an empty coin text and the two closing spaces,
  // which makes three spaces.
  EXPECT_EQ(tools.GetIdtypeStr(dic), "<sprite=100>   ");
}

TEST_F(ToolsLookupsTest, InitReadsUnitsAndGiftPacksFromTheTables) {
  // Loaded ahead of InitAll so that the pack is there when Init runs.
  Table<game::LiBaoRewardPrototype>(
      "#\tId\tName\tReward\tDescribe\n"
      "\t1\tpack\t1005,4,|1001,3,K\tx\n");
  InitAll();
  ASSERT_NE(tools.PrototypesNumber, nullptr);
  // The three NumberConversion rows, including the first, whose unit text is empty and whose
  // exponent is 0.
  EXPECT_EQ(tools.Units().Units().size(), 3u);
  // Exponent 6 finds the unit M, and the number and unit come back joined by '|'.
  EXPECT_EQ(tools.ChangeCoinTypeToString(game::CoinAmount(1.5, 6.0), true), "1.5|M");

  ASSERT_NE(tools.GetReward("1"), nullptr);
  ASSERT_EQ(receiver.adds.size(), 1u);
  EXPECT_EQ(receiver.adds[0].key, IdType::SingingSkills);
  EXPECT_EQ(receiver.adds[0].value, 4);
  // "1001,3,K" is 3 * 10^3, with the exponent of K taken from the loaded table instead of the
  // fixture units.
  EXPECT_DOUBLE_EQ(toolstest::Value(store.purse), 3000.0);
  EXPECT_EQ(tools.GetReward("2"), nullptr);
}

// No table is loaded, yet Init must finish and the lookups must answer with their defaults. The
// fakes are still connected, as there is no player record to fall back on.
TEST_F(ToolsLookupsTest, InitWithoutTablesLeavesEmptyLookups) {
  tools.SetCoinStore(&store);
  tools.SetRewardReceiver(&receiver);
  tools.SetPlayerAttributes(&attributes);
  tools.OnInit();
  tools.Init(*tables);
  EXPECT_EQ(tools.GetIdtypeStr(IdType::PublicPraise), "");
  EXPECT_EQ(tools.GetCurPieceType(0), 0);
  EXPECT_TRUE(tools.GetCurLvBC(1, 0).empty());
  EXPECT_TRUE(tools.Units().Empty());
  EXPECT_TRUE(log.Has("Table Attribute is not loaded"));
}

TEST_F(ToolsLookupsTest, FakeNamesDrawFromOneSharedGenerator) {
  LoadAll();
  tools.SetTables(tables);
  tools.SetRandom(&random);
  // Names drawn back to back (as in one frame) must not all repeat, and every
  // part comes from its table.
  const std::set<std::string> firsts = {"小", "大", "老"};
  const std::set<std::string> lasts = {"明", "红", "刚", "丽"};
  std::set<std::string> seen;
  // Three first and four last names allow twelve names, so repeats among forty draws are normal;
  // only forty equal ones would show a generator started anew for each call.
  for (int i = 0; i < 40; ++i) {
    const std::string name = tools.RandomFakeName();
    seen.insert(name);
    bool known = false;
    for (const auto& f : firsts) {
      // The first name comes before the last name with nothing between them.
      for (const auto& l : lasts) known = known || name == f + l;
    }
    EXPECT_TRUE(known) << name;
  }
  EXPECT_GT(seen.size(), 1u);

  // The same seed gives the same names.
  sl::Random a(7), b(7);
  // SetRandom takes a pointer and each name advances that generator. Both start from seed 7, so
  // the first draw from each must agree.
  tools.SetRandom(&a);
  const std::string first = tools.RandomFakeName();
  tools.SetRandom(&b);
  EXPECT_EQ(tools.RandomFakeName(), first);
}

TEST_F(ToolsLookupsTest, FakeNameWithoutNameRowsIsEmpty) {
  tools.SetTables(tables);
  // Neither name table exists yet. They are added below without another SetTables, so the tables
  // are looked up at each call.
  EXPECT_EQ(tools.RandomFakeName(), "");
  // A header without rows gives a table that exists but is empty. Its part of the name stays empty
  // and the last name stands alone.
  Table<game::FakeUserFirstNamePrototype>("#\tId\tFakeUserFirstName\n");
  Table<game::FakeUserLastNamePrototype>(kLastNames);
  tools.SetRandom(&random);
  const std::string name = tools.RandomFakeName();
  EXPECT_TRUE(name == "明" || name == "红" || name == "刚" || name == "丽") << name;
}

TEST(PlayerRecordLinkTest, ForwardsToTheCurrentRecordAndToleratesNone) {
  LogCapture log;
  game::PlayerProfile* current = nullptr;
  // The link keeps the function, not the record, and asks it at each use. That is why setting
  // current later is enough and the link need not be rebuilt.
  game::PlayerRecordLink link([&current] { return current; });
  game::ProfileCoinStore<game::PlayerRecordLink> store(link);

  // No record yet: reads are 0, writes are dropped, all logged.
  EXPECT_EQ(link.GetIntValue(IdType::ActingSkills), 0);
  store.SetPurse(game::CoinAmount(5.0, 3.0));
  EXPECT_TRUE(log.Has("No player record is loaded", sl::LogLevel::Error));

  game::PlayerProfile profile;
  profile.ChangeIntValue(IdType::ActingSkills, 8, false, false);
  // Income is kept as two floats, the number and its power of ten: 2.5 and 3 make 2500.
  profile.ChangeFloatValue(IdType::SecondCoin1, 2.5f, false, false);
  profile.ChangeFloatValue(IdType::SecondCoin2, 3.0f, false, false);
  current = &profile;
  EXPECT_EQ(link.GetIntValue(IdType::ActingSkills), 8);
  EXPECT_DOUBLE_EQ(toolstest::Value(store.GetIncome()), 2500.0);
  link.AddIntValue(IdType::ActingSkills, 2, false, false);
  // The 2 is added to the 8 already there and lands in the record itself, not in a copy held by
  // the link.
  EXPECT_EQ(profile.GetIntValue(IdType::ActingSkills), 10);
}

TEST(FormMoneyNoticesTest, CoinRefreshIsPostedToTheMainForm) {
  LogCapture log;
  sl::Runtime runtime;
  auto& pool = runtime.Emplace<sl::EventPool>(runtime);
  // The notices find the event pool through the bound game, so this must come before the first
  // RefreshCoin.
  game::MainGame::Bind(runtime);
  std::vector<std::vector<std::any>> seen;
  pool.Subscribe(game::UiRefreshDataEventArgs::EventId(), &seen, [&seen](const sl::GameEventArgs& e) {
    const auto& refresh = static_cast<const game::UiRefreshDataEventArgs&>(e);
    // A check inside the handler proves nothing if no event arrives; the size check after the step
    // covers that.
    EXPECT_EQ(refresh.uiType, game::UIType::MainUI);
    seen.push_back(refresh.args);
  });

  game::FormMoneyNotices notices;
  notices.RefreshCoin(std::string("K"));
  notices.RefreshCoin(std::nullopt);
  // Posted events are handed out while the runtime steps, so the results are read only after it.
  runtime.Step();
  // Unbound before the runtime is destroyed, and so that the calls at the end run without a game.
  game::MainGame::Bind(nullptr);

  ASSERT_EQ(seen.size(), 2u);
  // The arguments are the int 1 and the unit text. Without a unit the second argument is left out
  // instead of sent empty, so a receiver must look at the count first.
  ASSERT_EQ(seen[0].size(), 2u);
  EXPECT_EQ(std::any_cast<int>(seen[0][0]), 1);
  // any_cast needs the exact type: a unit posted as a const char* would throw here.
  EXPECT_EQ(std::any_cast<std::string>(seen[0][1]), "K");
  ASSERT_EQ(seen[1].size(), 1u);
  EXPECT_EQ(std::any_cast<int>(seen[1][0]), 1);

  // Without a game bound the notice is dropped with a log line, not a crash.
  notices.RefreshCoin(std::string("K"));
  notices.OpenTips("金币不足");
  EXPECT_TRUE(log.Has("no event pool"));
  // The text of the dropped tip is part of the log line, so the message is not lost.
  EXPECT_TRUE(log.Has("金币不足"));
}

}  // namespace
