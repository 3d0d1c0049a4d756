/*
 * Checks that base64 text either decodes back to the same bytes or is refused, and that a relative
 * path cannot climb out of the root folder it is joined to.
 */
#include <gtest/gtest.h>

#include "platform/core/Base64.h"
#include "platform/core/Paths.h"

namespace {

TEST(Base64, RoundTripsAnyBytes) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Lengths 0, 37, 74 and so on leave remainders 0, 1 and 2 when divided by 3, so the three
  // padding forms are covered.
  for (size_t n = 0; n <= all.size(); n += 37) {
    std::string piece = all.substr(0, n);
    auto back = sl::base64::Decode(sl::base64::Encode(piece));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, piece);
  }
  EXPECT_EQ(sl::base64::Encode("穆老师"), "56mG6ICB5biI");
  EXPECT_EQ(sl::base64::Encode("ab"), "YWI=");
}

TEST(Base64, StrictDecodingRefusesMalformedText) {
  // "YWJ=" fails because J sets a bit that the padding leaves unused; the valid text for "ab" is
  // "YWI=".
  for (const char* bad : {"YWI", "YW=I", "Y===", "YWJ=", "YW I", "YW\nI", "@@@@", "YWI=YWI="}) {
    EXPECT_FALSE(sl::base64::Decode(bad).has_value()) << bad;
  }
  EXPECT_EQ(sl::base64::Decode("").value(), "");
}

TEST(Paths, OnlySafeRelativePathsAreConfined) {
  struct Case { const char* path; bool ok; };
  for (Case c : {Case{"UI/UIPanel/MainUI.json", true}, Case{"a", true}, Case{"../etc/passwd", false},
                 Case{"a/../../b", false}, Case{"/etc/passwd", false}, Case{"a//b", false},
                 Case{"a\\b", false}, Case{"C:/x", false}, Case{"a/./b", false}, Case{"", false},
                 Case{"a/", false}}) {
    EXPECT_EQ(sl::paths::IsSafeRelative(c.path), c.ok) << c.path;
  }
  EXPECT_EQ(sl::paths::Confine("/root/content/", "x/y.txt").value(), "/root/content/x/y.txt");
  // The explicit length keeps the NUL byte; without it the string would end at "a", which is an
  // accepted path.
  EXPECT_FALSE(sl::paths::Confine("/root", std::string("a\0b", 3)).has_value());
}

}  // namespace
