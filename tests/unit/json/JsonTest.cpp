/*
 * Checks that one Fields template per struct serves both writing and reading. Write and Read hand
 * Fields a visitor, which is called with a key and a reference for each member, so the order of
 * those calls fixes the order of the output. The tests compare exact text, send a filled record
 * both ways, and feed in bad input to see which members keep their defaults.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace {

struct Inner {
  int Id = -1;
  std::string Name;
  template <class V> void Fields(V& v) { v("Id", Id); v("Name", Name); }
};

// The defaults are mostly not zero, so a skipped member differs from one read as 0. Zed comes
// second, so output sorted by key would fail.
struct Record {
  int Version = 0;
  std::string Zed = "z";
  int64_t Time = -1;
  float Ratio = 0.5f;
  bool Flag = false;
  std::vector<int> Ids;
  std::vector<Inner> Items;
  std::map<std::string, std::string> Tags;
  template <class V> void Fields(V& v) {
    v("Version", Version); v("Zed", Zed); v("Time", Time); v("Ratio", Ratio); v("Flag", Flag);
    v("Ids", Ids); v("Items", Items); v("Tags", Tags);
  }
};

TEST(Json, WritesMembersInDeclarationOrder) {
  Record r;
  r.Version = 3;
  r.Time = 1767225600123LL;
  // Must come out as 0.1, not as the widened double 0.10000000149.
  r.Ratio = 0.1f;
  r.Ids = {1, -2};
  r.Items = {{7, "穆老师"}};
  EXPECT_EQ(sl::json::Write(r),
            R"({"Version":3,"Zed":"z","Time":1767225600123,"Ratio":0.1,"Flag":false,"Ids":[1,-2],)"
            R"("Items":[{"Id":7,"Name":"穆老师"}],"Tags":{}})");
}

TEST(Json, RoundTripKeepsEveryValue) {
  Record r;
  r.Version = 9;
  r.Time = -5;
  // Compared exactly below, so the text needs enough digits to give back the same float.
  r.Ratio = 123456.789f;
  r.Flag = true;
  r.Ids = {4};
  r.Tags = {{"a", "b"}};
  Record back;
  ASSERT_TRUE(sl::json::Read(sl::json::Write(r), back));
  EXPECT_EQ(back.Version, 9);
  EXPECT_EQ(back.Time, -5);
  EXPECT_EQ(back.Ratio, r.Ratio);
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Ids, std::vector<int>{4});
  EXPECT_EQ(back.Tags.at("a"), "b");
}

TEST(Json, TolerantReading) {
  sl::Log::SetConsoleEnabled(false);
  sl::Log::SetCaptureEnabled(true);
  Record r;
  // Absent members keep defaults; unknown ones are ignored; a wrong type is
  // logged and skipped while the rest is read.
  EXPECT_FALSE(sl::json::Read(R"({"Version":"x","Zed":"ok","Unknown":1,"Time":99999999999})", r));
  EXPECT_EQ(r.Version, 0);
  EXPECT_EQ(r.Zed, "ok");
  EXPECT_EQ(r.Time, 99999999999LL);
  EXPECT_EQ(r.Ratio, 0.5f);
  EXPECT_TRUE(sl::Log::CapturedContains("$.Version", sl::LogLevel::Error));

  Record untouched;
  std::string err;
  EXPECT_FALSE(sl::json::Read("{not json", untouched, &err));
  EXPECT_EQ(err, "not valid JSON");
  EXPECT_FALSE(sl::json::Read("[1,2]", untouched, &err));
  EXPECT_EQ(untouched.Zed, "z");

  Inner small;
  // Wrapping to 32 bits would store -1294967296; the member must stay at -1.
  EXPECT_FALSE(sl::json::Read(R"({"Id":3000000000})", small));  // out of int range
  EXPECT_EQ(small.Id, -1);
  sl::Log::SetCaptureEnabled(false);
  sl::Log::SetConsoleEnabled(true);
}

}  // namespace
