// The player record: its four save strings, tolerant reading of stored
// strings, defaults, adds, events, saving and the rank report.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/RecordsRig.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "platform/core/Base64.h"

namespace {

using game::IdType;
using game::PlayerProfile;
using recordstest::EventLog;
using recordstest::Rig;

// A profile read back from the JSON text of another, as the store reads one.
PlayerProfile ReloadedFrom(PlayerProfile& original) {
  // BeforeSave has to come before ToSaveString, because it packs the attribute maps into the four
  // Str fields and the JSON is written from those. AfterSerialize is the opposite step on the
  // copy: until it runs, the copy has the texts but its getters find no keys.
  original.BeforeSave();
  PlayerProfile copy;
  EXPECT_TRUE(copy.FromSaveString(original.ToSaveString()));
  copy.AfterSerialize();
  return copy;
}

class PlayerProfileTest : public ::testing::Test {
 protected:
  // The log capture and the hooks are static, so they outlive a single profile and a single test.
  // The rig member is built before SetUp runs, which means that whatever it logged is cleared here
  // too, and a test sees only the messages it caused itself.
  void SetUp() override {
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    game::PlayerProfile::GetHooks() = {};
  }
  // Tests install hooks that capture their own local vectors by reference. Those locals are gone
  // once the test body returns, so the hooks must be emptied before another profile could call
  // them.
  void TearDown() override { game::PlayerProfile::GetHooks() = {}; }
  Rig rig;
};

// Pushes the extremes of each value type through one save and one load, then saves the loaded copy
// and compares the texts. Values are compared first, so a failure shows whether the reading or the
// rewriting went wrong.
TEST_F(PlayerProfileTest, SaveStringsRoundTripExactly) {
  PlayerProfile p;
  // The two trailing flags are, in order, save and post an event. Both are false here, so the
  // calls change only the maps in memory: Version does not move and no listener is told.
  p.ChangeIntValue(IdType::LikesNum, -120, false, false);
  p.ChangeIntValue(IdType::FANSNum, std::numeric_limits<int>::max(), false, false);
  p.ChangeIntValue(IdType::PopularityNum, std::numeric_limits<int>::min(), false, false);
  p.ChangeLongValue(IdType::CreateTime, 1767225600123LL, false, false);
  p.ChangeLongValue(IdType::LastExitTime, std::numeric_limits<int64_t>::max(), false, false);
  p.ChangeLongValue(IdType::LastLoginTime, std::numeric_limits<int64_t>::min(), false, false);
  // Values chosen for where float text tends to lose something: 0.1f has no exact binary form,
  // 1.17549435e-38f is the smallest normal float, 1.4e-45f the smallest denormal, 3.40282347e38f
  // the largest finite one, and -0.0f keeps its sign only if the text does. Two keys are given as
  // bare numbers and must survive in the same way.
  const std::vector<std::pair<IdType, float>> floats = {
      {IdType::Coin1, 0.1f},
      {IdType::Coin2, 123456789.0f},
      {IdType::SecondCoin1, 1e-7f},
      {IdType::SecondCoin2, 1.17549435e-38f},
      {IdType::Music, -0.0f},
      {IdType::Sound, 3.40282347e38f},
      {static_cast<IdType>(1060), 999.99994f},
      {static_cast<IdType>(1061), 1.4e-45f},
  };
  for (auto [key, value] : floats) p.ChangeFloatValue(key, value, false, false);
  p.ChangeStringValue(IdType::Name, "林小雨", false, false);
  // This text holds both characters that separate entries and fields in the save string. It
  // survives because string values are stored as Base64, whose alphabet has neither "|" nor ",".
  p.ChangeStringValue(IdType::playerComment, "1|2,3", false, false);
  p.ChangeStringValue(IdType::HairSkin, "-1", false, false);

  PlayerProfile copy = ReloadedFrom(p);
  EXPECT_EQ(copy.GetIntValue(IdType::LikesNum), -120);
  EXPECT_EQ(copy.GetIntValue(IdType::FANSNum), std::numeric_limits<int>::max());
  EXPECT_EQ(copy.GetIntValue(IdType::PopularityNum), std::numeric_limits<int>::min());
  EXPECT_EQ(copy.GetLongValue(IdType::CreateTime), 1767225600123LL);
  EXPECT_EQ(copy.GetLongValue(IdType::LastExitTime), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(copy.GetLongValue(IdType::LastLoginTime), std::numeric_limits<int64_t>::min());
  for (auto [key, value] : floats) {
    // Compared as bits because == is too weak here: -0.0f == 0.0f is true, so a lost sign would
    // pass unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(copy.GetFloatValue(key)), std::bit_cast<uint32_t>(value))
        << "IdType " << static_cast<int>(key) << " read back as " << copy.GetFloatValue(key);
  }
  EXPECT_EQ(copy.GetStringValue(IdType::Name), "林小雨");
  EXPECT_EQ(copy.GetStringValue(IdType::playerComment), "1|2,3");
  EXPECT_EQ(copy.GetStringValue(IdType::HairSkin), "-1");

  // A second save of the loaded copy writes the very same text: nothing drifts.
  copy.BeforeSave();
  EXPECT_EQ(copy.StrInt, p.StrInt);
  EXPECT_EQ(copy.StrLong, p.StrLong);
  EXPECT_EQ(copy.StrFloat, p.StrFloat);
  EXPECT_EQ(copy.StrString, p.StrString);
  // The getters log "not find" for an absent key, so no such warning means that the reads above
  // found stored entries and did not match by falling back to a default.
  EXPECT_FALSE(sl::Log::CapturedContains("not find", sl::LogLevel::Warning));
}

// Pins the exact text, since records already stored must stay readable. An entry is the numeric
// key, a comma and the value, and entries are joined with "|" in the order in which their keys
// were first set.
TEST_F(PlayerProfileTest, SaveStringTextsAreTheStoredForm) {
  PlayerProfile p;
  p.ChangeIntValue(IdType::LikesNum, 120, false, false);
  p.ChangeIntValue(IdType::FANSNum, 35, false, false);
  p.ChangeIntValue(IdType::LikesNum, 121, false, false);  // replaced in its place
  p.ChangeLongValue(IdType::CreateTime, -5, false, false);
  p.ChangeStringValue(IdType::Name, "林", false, false);
  p.BeforeSave();
  // LikesNum (1002) was set to 120, then FANSNum (1009), then LikesNum again to 121. The second
  // write keeps the first position, so 1002 still leads; a map that moved changed keys to the end
  // would give "1009,35|1002,121".
  EXPECT_EQ(p.StrInt, "1002,121|1009,35");
  EXPECT_EQ(p.StrLong, "1016,-5");
  EXPECT_EQ(p.StrFloat, "");
  EXPECT_EQ(p.StrString, "1012," + sl::base64::Encode("林"));
  // The Base64 is written out literally this time, so a change in the encoder itself would show.
  // The character is three UTF-8 bytes, E6 9E 97, which make exactly the four characters 5p6X with
  // no padding. Version stays 0 because no change asked for a save.
  EXPECT_EQ(p.ToSaveString(),
            "{\"Version\":0,\"StrInt\":\"1002,121|1009,35\",\"StrLong\":\"1016,-5\",\"StrFloat\":\"\","
            "\"StrString\":\"1012,5p6X\"}");

  // Empty maps still write their four members as empty strings; none is left out of the JSON.
  PlayerProfile empty;
  empty.BeforeSave();
  EXPECT_EQ(empty.ToSaveString(), "{\"Version\":0,\"StrInt\":\"\",\"StrLong\":\"\",\"StrFloat\":\"\",\"StrString\":\"\"}");
}

// Floats are written as the shortest text that reads back to the same float,
// with "." whatever the locale, in a form an older reader's float parser takes.
TEST_F(PlayerProfileTest, FloatTextsAreShortestAndPortable) {
  struct Case {
    float value;
    const char* text;
  };
  // The texts show how few digits are enough: 0.1f needs one decimal, while 999.99994f needs all
  // eight digits, since a shorter text would read back as a neighbouring float. Large and small
  // magnitudes go to exponent form with at least two exponent digits, as in 1e-07.
  const Case cases[] = {
      {1.0f, "1"},          {0.5f, "0.5"},         {0.1f, "0.1"},           {123.4567f, "123.4567"},
      {-2.5f, "-2.5"},      {999.99994f, "999.99994"}, {12345678.0f, "12345678"}, {1e20f, "1e+20"},
      {1e-7f, "1e-07"},     {0.0f, "0"},
  };
  const char* oldLocale = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns a pointer to storage that a later setlocale call may overwrite, so the name
  // is copied into a string before the loop changes the locale.
  std::string saved = oldLocale ? oldLocale : "C";
  for (const Case& c : cases) {
    game::OrderedDictionary<IdType, float> map;
    map.Set(IdType::Coin1, c.value);
    // 1021 is the numeric key of Coin1, so the rest of the text after the comma is the float
    // alone.
    EXPECT_EQ(PlayerProfile::FloatMapToString(map), std::string("1021,") + c.text);
    // An older reader parses it with the "C" number rules.
    std::setlocale(LC_NUMERIC, "C");
    // strtof follows LC_NUMERIC; under a locale with a decimal comma it would stop at the "." and
    // read 0.5 as 0. Exact equality is right here because the shortest text must give back the
    // same float, not a close one.
    EXPECT_EQ(std::strtof(c.text, nullptr), c.value) << c.text;
  }
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// Loads damaged save strings and checks three things together: which entries survive, what a
// following save writes, and how many warnings were logged. Skipping entry by entry means one bad
// piece does not cost the player the whole attribute map.
TEST_F(PlayerProfileTest, MalformedEntriesAreSkippedAndTheRestKept) {
  struct Case {
    const char* strInt;
    std::vector<std::pair<IdType, int>> expected;
    // The number of "malformed" warnings expected from StrInt alone; the other two strings add
    // their own.
    int skipped;
  };
  // Row by row: a piece with no comma and one with a non-number are dropped; a repeated key takes
  // the later value without a warning; the empty pieces around a stray "|" count as malformed, one
  // each; three fields or a number too large for an int are dropped; a missing key is dropped,
  // while spaces around a number are accepted.
  const Case cases[] = {
      {"1002,5|garbage|1009,x|1003,7", {{IdType::LikesNum, 5}, {IdType::PopularityNum, 7}}, 2},
      {"1002,5|1002,7", {{IdType::LikesNum, 7}}, 0},
      {"|1002,1|", {{IdType::LikesNum, 1}}, 2},
      {"1002,1,2|1003,99999999999|1004,-4", {{IdType::PublicPraise, -4}}, 2},
      {",|1005, 8 ", {{IdType::SingingSkills, 8}}, 1},
  };
  for (const Case& c : cases) {
    // The count below covers a single row, so messages from the previous row must go first.
    sl::Log::ClearCaptured();
    PlayerProfile p;
    p.StrInt = c.strInt;
    // One good and one bad entry in each of these two strings, the same for all rows. "1022,1,5"
    // has three fields, which is also how 1.5 would look if it were written with a decimal comma.
    p.StrLong = "1016,1767225600000|1013,abc";
    p.StrFloat = "1021,2.5|1022,1,5";
    p.AfterSerialize();
    for (auto [key, value] : c.expected) EXPECT_EQ(p.GetIntValue(key), value) << c.strInt;
    p.BeforeSave();
    // An int entry has exactly one comma, so counting commas counts entries. This shows that
    // dropped pieces are not written back: the first row saves two entries out of four.
    EXPECT_EQ(std::count(p.StrInt.begin(), p.StrInt.end(), ',') , static_cast<long>(c.expected.size())) << c.strInt;
    EXPECT_EQ(p.GetLongValue(IdType::CreateTime), 1767225600000LL);
    // Asked through Has because the getter cannot tell the cases apart: it returns 0 for an absent
    // key as well as for a stored 0.
    EXPECT_FALSE(p.HasLongValue(IdType::LastLoginTime));
    EXPECT_EQ(p.GetFloatValue(IdType::Coin1), 2.5f);
    EXPECT_FALSE(p.HasFloatValue(IdType::Coin2));
    int warnings = 0;
    for (const auto& m : sl::Log::Captured()) {
      if (m.level == sl::LogLevel::Warning && m.text.find("malformed") != std::string::npos) ++warnings;
    }
    // The added 2 stands for "1013,abc" and "1022,1,5". For the first row the total is 2 + 2 = 4.
    EXPECT_EQ(warnings, c.skipped + 2) << c.strInt;
  }
}

// A value that cannot be decoded is not thrown away. Reading it gives an empty string and a
// warning, but the raw text stays in the map and is saved again unchanged, so loading and saving a
// record cannot destroy what was stored. The entry after it decodes normally.
TEST_F(PlayerProfileTest, BadBase64ReadsAsEmptyWithAWarningAndIsKept) {
  PlayerProfile p;
  p.StrString = "1012,***|1032," + sl::base64::Encode("11");
  p.AfterSerialize();
  EXPECT_EQ(p.GetStringValue(IdType::Name), "");
  EXPECT_TRUE(sl::Log::CapturedContains("not valid Base64", sl::LogLevel::Warning));
  EXPECT_EQ(p.GetStringValue(IdType::HairSkin), "11");
  p.BeforeSave();
  EXPECT_EQ(p.StrString, "1012,***|1032," + sl::base64::Encode("11"));
}

TEST_F(PlayerProfileTest, ReadingAnAbsentKeyWarnsAndAddsNothing) {
  PlayerProfile p;
  EXPECT_EQ(p.GetIntValue(IdType::LikesNum), 0);
  // The text is matched as it is logged, without a space before "not", and the float map is
  // spelled "dicfloat". Changing the wording of the message means changing these strings too.
  EXPECT_TRUE(sl::Log::CapturedContains("key: LikesNumnot find in dictInt", sl::LogLevel::Warning));
  EXPECT_EQ(p.GetLongValue(IdType::CreateTime), 0);
  EXPECT_TRUE(sl::Log::CapturedContains("key: CreateTimenot find in dictLong", sl::LogLevel::Warning));
  EXPECT_EQ(p.GetFloatValue(IdType::Coin1), 0.0f);
  EXPECT_TRUE(sl::Log::CapturedContains("key: Coin1not find in dicfloat", sl::LogLevel::Warning));
  EXPECT_EQ(p.GetStringValue(IdType::Name), "");
  EXPECT_TRUE(sl::Log::CapturedContains("key: Namenot find in dictString", sl::LogLevel::Warning));
  p.BeforeSave();
  // The four texts joined are empty only if each of them is. A getter that inserted its default,
  // as operator[] on a standard map does, would leave an entry such as "1002,0" here.
  EXPECT_EQ(p.StrInt + p.StrLong + p.StrFloat + p.StrString, "");
}

// The sum is formed in 64 bits and then clamped to the int range. For max - 1 plus 5 the wide sum
// is max + 4, which is stored as max; adding directly in int would be undefined behaviour on
// overflow.
TEST_F(PlayerProfileTest, AddIntValueAddsInSixtyFourBitsAndSaturates) {
  struct Case {
    int start;
    int delta;
    int expected;
  };
  const int max = std::numeric_limits<int>::max();
  const int min = std::numeric_limits<int>::min();
  const Case cases[] = {
      {10, 5, 15}, {max - 1, 5, max}, {max, max, max}, {min + 1, -5, min}, {min, min, min}, {-3, 3, 0},
  };
  for (const Case& c : cases) {
    PlayerProfile p;
    p.ChangeIntValue(IdType::StarNum, c.start, false, false);
    p.AddIntValue(IdType::StarNum, c.delta, false, false);
    EXPECT_EQ(p.GetIntValue(IdType::StarNum), c.expected) << c.start << " + " << c.delta;
  }
  // An absent key counts as zero in an add, for ints and floats alike, and the add creates the
  // entry. 1.5 and 3.0 are exact in binary, so the float can be compared with ==.
  PlayerProfile absent;
  absent.AddIntValue(IdType::StarNum, 4, false, false);
  EXPECT_EQ(absent.GetIntValue(IdType::StarNum), 4);
  absent.AddFloatValue(IdType::Coin1, 1.5f, false, false);
  absent.AddFloatValue(IdType::Coin1, 1.5f, false, false);
  EXPECT_EQ(absent.GetFloatValue(IdType::Coin1), 3.0f);
}

// Makes ten changes of which six post, then checks their order and contents after one step.
// Posting depends on more than the flag: an int add to SingingSkills posts without it, whereas
// StarNum, the long and the floats do not, and an empty string is ignored even with it.
TEST_F(PlayerProfileTest, ChangesPostTheirEventsAtTheNextStep) {
  EventLog<game::PlayerAttributeChangeEventArgs> log(rig.Events());
  PlayerProfile p;
  p.ChangeIntValue(IdType::SingingSkills, 10, false, true);
  p.ChangeStringValue(IdType::Name, "阿一", false, true);
  p.ChangeStringValue(IdType::Name, "阿二", false, true);
  p.ChangeStringValue(IdType::Name, "", false, true);  // ignored: nothing posted
  p.AddIntValue(IdType::SingingSkills, 5, false, false);  // always posts
  p.AddIntValue(IdType::StarNum, 1, false, false);        // posts nothing
  p.AddIntValue(IdType::StarNum, 2, false, true);
  p.ChangeLongValue(IdType::CreateTime, 9, false, false);  // no flag: nothing
  p.AddFloatValue(IdType::Coin1, 2.0f, false, false);      // floats never post without the flag
  p.AddFloatValue(IdType::Coin1, 0.5f, false, true);
  EXPECT_EQ(log.Count(), 0u) << "events reach listeners only at the next step";
  rig.Step();
  ASSERT_EQ(log.Count(), 6u);
  EXPECT_EQ(log.events[0].ChangeType, IdType::SingingSkills);
  // The key was absent before the first change, so the event carries 0 as the last value; the
  // first Name event has an empty string for the same reason.
  EXPECT_EQ(log.events[0].LastIntValue, 0);
  EXPECT_EQ(log.events[0].CurrentIntValue, 10);
  EXPECT_EQ(log.events[1].LastStringValue, "");
  EXPECT_EQ(log.events[1].CurrentStringValue, "阿一");
  EXPECT_EQ(log.events[2].LastStringValue, "阿一");
  EXPECT_EQ(log.events[2].CurrentStringValue, "阿二");
  EXPECT_EQ(log.events[3].ChangeType, IdType::SingingSkills);
  EXPECT_EQ(log.events[3].LastIntValue, 10);
  EXPECT_EQ(log.events[3].CurrentIntValue, 5) << "an add reports the delta, not the total";
  EXPECT_EQ(log.events[4].ChangeType, IdType::StarNum);
  // StarNum was 1 from the add that posted nothing, so this silent change still shows up as the
  // last value. The stored total is now 3, and a listener has to add the two numbers to get it.
  EXPECT_EQ(log.events[4].LastIntValue, 1);
  EXPECT_EQ(log.events[4].CurrentIntValue, 2);
  EXPECT_EQ(log.events[5].ChangeType, IdType::Coin1);
  EXPECT_EQ(log.events[5].LastFloatValue, 2.0f);
  EXPECT_EQ(log.events[5].CurrentFloatValue, 0.5f);
}

// Two side effects with separate conditions. The toast depends on a negative PhysicalStrength
// delta, with or without the event flag; the task step goes with adds that post. So -3 without the
// flag gives only a toast, +3 gives neither, and -1 with the flag gives both.
TEST_F(PlayerProfileTest, AddsThatPostRunTheFansTaskStepAndStaminaLossShowsAToast) {
  std::vector<std::pair<IdType, int>> steps;
  std::vector<std::string> tips;
  PlayerProfile::GetHooks().FansTaskStep = [&](IdType key, int delta) { steps.emplace_back(key, delta); };
  PlayerProfile::GetHooks().OpenTips = [&](const std::string& text) { tips.push_back(text); };
  PlayerProfile p;
  p.ChangeIntValue(IdType::PhysicalStrength, 10, false, false);
  p.AddIntValue(IdType::PhysicalStrength, -3, false, false);
  p.AddIntValue(IdType::PhysicalStrength, 3, false, false);
  // Runs the task step although the flag is false, because an add to SingingSkills posts
  // regardless. The StarNum add below it does not.
  p.AddIntValue(IdType::SingingSkills, 5, false, false);
  p.AddIntValue(IdType::StarNum, 1, false, false);
  p.AddIntValue(IdType::PhysicalStrength, -1, false, true);
  EXPECT_EQ(tips, (std::vector<std::string>{"<sprite=101>  -3", "<sprite=101>  -1"}));
  EXPECT_EQ(steps, (std::vector<std::pair<IdType, int>>{{IdType::SingingSkills, 5}, {IdType::PhysicalStrength, -1}}));
}

TEST_F(PlayerProfileTest, NewDataFillsTheDefaultsOnceAndKeepsWhatIsPresent) {
  // Account and clock must be set before NewData, which copies them into UID and the time
  // attributes.
  rig.store->AccountId = 5301;
  rig.time->SetUtcMs(1767225600000LL);
  PlayerProfile p;
  p.ChangeIntValue(IdType::FANSNum, 999, false, false);
  p.ChangeStringValue(IdType::HairSkin, "12", false, false);
  p.NewData();
  EXPECT_EQ(p.GetIntValue(IdType::UID), 5301);
  EXPECT_EQ(p.GetIntValue(IdType::LikesNum), 7);
  EXPECT_EQ(p.GetIntValue(IdType::PopularityNum), 3);
  EXPECT_EQ(p.GetIntValue(IdType::PopularityLv), 2);
  EXPECT_EQ(p.GetIntValue(IdType::PhysicalStrength), 30);
  EXPECT_EQ(p.GetIntValue(IdType::ClothesLevel), 1);
  EXPECT_EQ(p.GetIntValue(IdType::FANSNum), 999) << "a present value is kept";
  EXPECT_EQ(p.GetIntValue(IdType::IsFirstInGame), 0);
  EXPECT_EQ(p.GetLongValue(IdType::CreateTime), 1767225600000LL);
  EXPECT_EQ(p.GetLongValue(IdType::LastAdTiLiTime), 1767225600000LL);
  EXPECT_EQ(p.GetFloatValue(IdType::Coin1), 500.0f);
  EXPECT_EQ(p.GetFloatValue(IdType::Music), 1.0f);
  EXPECT_EQ(p.GetStringValue(IdType::HairSkin), "12");
  EXPECT_EQ(p.GetStringValue(IdType::ClothesSkin), "-1");
  EXPECT_EQ(p.GetStringValue(IdType::FansLeaveWord), "|||||||||");
  EXPECT_EQ(p.GetStringValue(IdType::UnlockSkin), "1|11|41|51");
  EXPECT_EQ(p.GetStringValue(IdType::RedDotOnlyOne), "101|201|501|601");
  EXPECT_FALSE(p.HasStringValue(IdType::Name)) << "the name stays unset until the player has one";

  p.BeforeSave();
  const std::string once = p.ToSaveString();
  // The clock is moved so that a second NewData which rewrote CreateTime or LastAdTiLiTime would
  // change the text and fail the comparison.
  rig.time->Advance(3600);
  p.NewData();
  p.BeforeSave();
  EXPECT_EQ(p.ToSaveString(), once);
  EXPECT_EQ(once.rfind("{\"Version\":0,\"StrInt\":\"", 0), 0u);
}

TEST_F(PlayerProfileTest, LoadingAnOlderRecordGivesOnlyTheNewAttributesTheirDefaults) {
  PlayerProfile p;
  // StrFloat and StrString are missing from this JSON, which still loads. AfterSerialize must run
  // before NewData: defaults go to keys that are absent from the maps, and until the texts are
  // unpacked the stored 40 likes would look absent too.
  ASSERT_TRUE(p.FromSaveString("{\"Version\":12,\"StrInt\":\"1002,40|1017,5301\",\"StrLong\":\"1016,1\"}"));
  p.AfterSerialize();
  p.NewData();
  EXPECT_EQ(p.Version, 12);
  EXPECT_EQ(p.GetIntValue(IdType::LikesNum), 40);
  EXPECT_EQ(p.GetLongValue(IdType::CreateTime), 1);
  EXPECT_EQ(p.GetIntValue(IdType::FANSNum), 100);
  EXPECT_EQ(p.GetFloatValue(IdType::Sound), 1.0f);
}

TEST_F(PlayerProfileTest, OnlyTheOwnRecordReportsLikesAndAForeignOneKeepsItsAccount) {
  rig.store->AccountId = 5301;
  std::vector<int> reports;
  PlayerProfile::GetHooks().UpdateMyRankPoint = [&](int likes) { reports.push_back(likes); };

  PlayerProfile own;
  own.NewData();  // UID is set before the likes, so the starting likes are reported once
  own.ChangeIntValue(IdType::LikesNum, 50, false, false);
  // Likes are 55 after this, yet the list ends with 50: only ChangeIntValue reports, and it sends
  // the new value.
  own.AddIntValue(IdType::LikesNum, 5, false, false);  // adds never report themselves
  EXPECT_EQ(reports, (std::vector<int>{7, 50}));

  struct Case {
    const char* json;
    bool hasUid;
    int uid;
  };
  // No UID, a different UID, and the store's own account as UID. The last row shows that being
  // foreign is not decided by comparing UIDs, since IsForeign holds for it as well.
  const Case foreign[] = {
      {"{\"Version\":3,\"StrInt\":\"1002,900\"}", false, 0},
      {"{\"Version\":3,\"StrInt\":\"1002,900|1017,77\"}", true, 77},
      {"{\"Version\":3,\"StrInt\":\"1002,900|1017,5301\"}", true, 5301},
  };
  for (const Case& c : foreign) {
    reports.clear();
    PlayerProfile other;
    ASSERT_TRUE(other.FromSaveString(c.json));
    other.AfterSerialize();
    // Fills in missing attributes as NewData does, but leaves UID alone. Writing the local account
    // there would make another player's record look like the user's own.
    other.CheckNewAdd();
    EXPECT_TRUE(other.IsForeign());
    EXPECT_EQ(other.HasIntValue(IdType::UID), c.hasUid) << c.json;
    if (c.hasUid) {
      EXPECT_EQ(other.GetIntValue(IdType::UID), c.uid);
    }
    other.ChangeIntValue(IdType::LikesNum, 1, true, false);
    EXPECT_TRUE(reports.empty()) << "another player's record never reports: " << c.json;
    EXPECT_EQ(other.GetIntValue(IdType::FANSNum), 100) << "missing attributes still get defaults";
  }

  // This one goes through NewData instead of CheckNewAdd. Its stored UID 99 differs from account
  // 5301, and that is enough to keep a change of likes from being reported.
  PlayerProfile notOurs;
  ASSERT_TRUE(notOurs.FromSaveString("{\"StrInt\":\"1017,99\"}"));
  notOurs.AfterSerialize();
  notOurs.NewData();
  // Cleared after NewData, so the check concerns only the change that follows.
  reports.clear();
  notOurs.ChangeIntValue(IdType::LikesNum, 3, false, false);
  EXPECT_TRUE(reports.empty());
}

// Follows Version through a record that belongs to the store. A change without the save flag stays
// in memory; each of the three calls with it raises Version by one and writes the record under the
// account id, a dot and the class name.
TEST_F(PlayerProfileTest, SavesOnlyWhenAskedAndOnlyTheStoresOwnRecord) {
  rig.store->AccountId = 42;
  auto* p = rig.store->New<PlayerProfile>();
  ASSERT_NE(p, nullptr);
  p->ChangeIntValue(IdType::StarNum, 3, false, false);
  EXPECT_EQ(p->Version, 0);
  EXPECT_FALSE(rig.kv->HasKey("42.PlayerProfile"));
  p->ChangeIntValue(IdType::StarNum, 4, true, false);
  EXPECT_EQ(p->Version, 1);
  p->AddIntValue(IdType::StarNum, 1, true, false);
  p->ChangeStringValue(IdType::Name, "星", true, false);
  EXPECT_EQ(p->Version, 3);
  // Reads the stored text into a separate profile, so the values come from storage and not from
  // the live object. StarNum is 4 + 1 = 5, and the text already holds the raised Version 3.
  PlayerProfile stored;
  ASSERT_TRUE(stored.FromSaveString(rig.kv->GetString("42.PlayerProfile")));
  stored.AfterSerialize();
  EXPECT_EQ(stored.Version, 3);
  EXPECT_EQ(stored.GetIntValue(IdType::StarNum), 5);
  EXPECT_EQ(stored.GetStringValue(IdType::Name), "星");

  // A loose copy asking to save must not bump the store's record.
  PlayerProfile loose;
  loose.ChangeIntValue(IdType::StarNum, 1, true, false);
  EXPECT_EQ(p->Version, 3);
}

}  // namespace
