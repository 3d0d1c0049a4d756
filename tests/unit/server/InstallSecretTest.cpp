// The install secret sent as the login token: made once, private to the
// user, read back by every later run, and never silently replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/records/RecordsRig.h"
#include "game/server/InstallSecret.h"

namespace {

using game::InstallSecret;
using recordstest::TempDir;

TEST(InstallSecretTest, MadeOncePrivateAndReadBack) {
  TempDir dir;
  const std::string data = dir.File("data/inner");  // made when missing
  auto first = InstallSecret::LoadOrCreate(data);
  ASSERT_TRUE(first);
  EXPECT_TRUE(InstallSecret::IsWellFormed(*first));
  struct stat st {};
  ASSERT_EQ(::stat((data + "/install.secret").c_str(), &st), 0);
  // The mask drops the file-type bits that st_mode also holds. What remains must be read and write
  // for the owner and nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Both sides are optionals, so a failed second load would not compare equal either.
  EXPECT_EQ(InstallSecret::LoadOrCreate(data), first);

  TempDir other;
  auto second = InstallSecret::LoadOrCreate(other.Path());
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *first) << "each install has its own secret";
}

TEST(InstallSecretTest, AFileThatHoldsNoSecretIsKeptAside) {
  TempDir dir;
  {
    // The inner scope closes the stream, so the text is on disk before LoadOrCreate reads the
    // file.
    std::ofstream out(dir.File("install.secret"));
    out << "not a secret";
  }
  // The unusable file does not make the call fail: a new secret is made, and the old bytes move to
  // the .bad name unchanged.
  auto secret = InstallSecret::LoadOrCreate(dir.Path());
  ASSERT_TRUE(secret);
  EXPECT_TRUE(InstallSecret::IsWellFormed(*secret));
  std::ifstream bad(dir.File("install.secret.bad"));
  std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not a secret");
}

TEST(InstallSecretTest, TheStoreHandsOutTheSameTokenForTheSameDataDirectory) {
  TempDir dir;
  std::string token;
  {
    // The first rig is destroyed at the end of this scope, so the second one can only get the
    // token from the data directory.
    recordstest::RigOptions o;
    o.dataDir = dir.Path();
    recordstest::Rig rig(o);
    token = rig.store->InstallToken();
    EXPECT_TRUE(InstallSecret::IsWellFormed(token));
  }
  recordstest::RigOptions o;
  o.dataDir = dir.Path();
  recordstest::Rig rig(o);
  EXPECT_EQ(rig.store->InstallToken(), token);
}

}  // namespace
