/*
 * Checks the key-value store through its own reads and through a second raw SQLite connection to
 * the same file, which shows what is really committed. A store made alone is committed by Flush,
 * while one placed in a Runtime hands its writes to a background writer at the end of a frame, so
 * the tests call WaitUntilWritten before looking at the disk. To make the writer wait or fail, the
 * raw connection takes the write lock with BEGIN IMMEDIATE, and busyTimeoutMs decides which of the
 * two happens. Reopening the file shows what lasts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "tests/unit/store/StoreTestDir.h"
#include "tests/support/LogCapture.h"

namespace {

using storetest::RawDb;
using storetest::TempDir;

using LogCapture = sltest::LogCapture;

// 0xFFFF lies outside the nine permission bits kept by the mask, so a missing file cannot match an
// expected mode.
unsigned FileMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0xFFFFu;
  return st.st_mode & 0777u;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct StringCase {
  const char* name;
  std::string value;
};

TEST(KeyValueStore, StringsAndIntsSurviveExactlyPendingCommittedAndReopened) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  // The explicit length in the embedded-nul case keeps all 4 bytes, where a plain C string would
  // end after the a. The large value is 1048576 + 3 bytes, and its tail shows up a cut.
  const std::vector<StringCase> strings = {
      {"empty", ""},
      {"json", R"({"Version":3,"StrInt":"1001,5|1002,7"})"},
      {"chinese", "金币不足，您当前体力不够"},
      {"embedded-nul", std::string("a\0b\0", 4)},
      {"large", std::string(1 << 20, 'x') + "end"},
  };
  const std::vector<std::pair<const char*, int64_t>> ints = {
      {"zero", 0},
      {"minus-one", -1},
      {"max", std::numeric_limits<int64_t>::max()},
      {"min", std::numeric_limits<int64_t>::min()},
      {"ms-time", 1767225600123LL},
  };

  // Run on pending, committed and reopened data. The defaults, missing and 42, are none of the
  // stored values, so a lost key cannot pass by way of its default.
  auto check = [&](const sl::KeyValueStore& store, const char* stage) {
    for (const auto& c : strings) {
      EXPECT_TRUE(store.HasKey(std::string("s.") + c.name)) << stage << " " << c.name;
      EXPECT_EQ(store.GetString(std::string("s.") + c.name, "missing"), c.value) << stage << " " << c.name;
    }
    for (const auto& [name, value] : ints) {
      EXPECT_EQ(store.GetInt(std::string("i.") + name, 42), value) << stage << " " << name;
    }
  };

  {
    sl::KeyValueStore store(path);
    for (const auto& c : strings) store.SetString(std::string("s.") + c.name, c.value);
    for (const auto& [name, value] : ints) store.SetInt(std::string("i.") + name, value);
    check(store, "pending");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingCount(), 0u);
    check(store, "committed");
  }
  sl::KeyValueStore reopened(path);
  check(reopened, "reopened");
  EXPECT_FALSE(reopened.HasKey("s.absent"));
  EXPECT_EQ(reopened.GetString("s.absent", "dflt"), "dflt");
  EXPECT_EQ(reopened.GetInt("i.absent", -7), -7);
}

TEST(KeyValueStore, AKeyHoldsOneKindAndTheOtherKindReadsAsDefault) {
  TempDir dir;
  sl::KeyValueStore store(dir.File("prefs.db"));
  // The text would parse as a number, yet GetInt must go by the kind the key was stored with and
  // return the default.
  store.SetString("k", "12");
  EXPECT_EQ(store.GetInt("k", -5), -5);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.GetInt("k", -5), -5);
  EXPECT_EQ(store.GetString("k"), "12");

  store.SetInt("k", 99);  // replaces the string, pending over committed
  EXPECT_EQ(store.GetString("k", "none"), "none");
  EXPECT_EQ(store.GetInt("k"), 99);
  ASSERT_TRUE(store.Flush());
  sl::KeyValueStore again(dir.File("prefs.db"));
  EXPECT_EQ(again.GetInt("k"), 99);
  EXPECT_EQ(again.GetString("k", "none"), "none");
}

TEST(KeyValueStore, DeletesApplyAtOnceOverCommittedValuesAndPersist) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  sl::KeyValueStore store(path);
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.SetInt("c", 3);
  ASSERT_TRUE(store.Flush());

  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetString("a", "gone"), "gone");
  store.DeleteKey("never-there");
  ASSERT_TRUE(store.Flush());
  {
    RawDb raw(path);
    // Three keys less a is two; deleting a key that never existed neither failed the commit nor
    // removed a row.
    EXPECT_EQ(raw.Count(), 2);
  }

  // Delete everything, then write one key in the same frame: only that key
  // may remain, both before and after the commit.
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c", -1), -1);
  store.SetString("d", "4");
  EXPECT_TRUE(store.HasKey("d"));
  ASSERT_TRUE(store.Flush());
  sl::KeyValueStore reopened(path);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_FALSE(reopened.HasKey("c"));
  EXPECT_EQ(reopened.GetString("d"), "4");
}

TEST(KeyValueStore, WritesOfOneFrameAreCommittedTogetherAtTheEndOfThatFrame) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  sl::Runtime rt;
  auto& store = rt.Emplace<sl::KeyValueStore>(rt, path);
  RawDb raw(path);

  int frame = 0;
  rt.AddHook(sl::Phase::Behaviours, [&] {
    ++frame;
    // Ten writes here and one in the later Destroys hook make the 11 rows and the single commit
    // expected below.
    if (frame == 1) {
      for (int i = 0; i < 10; ++i) store.SetString("5301.Record" + std::to_string(i), "v" + std::to_string(i));
      EXPECT_EQ(raw.Count(), 0) << "nothing reaches the disk before the frame ends";
    }
  }, "writer");
  // Deferred-destroy work of the same frame still lands in that frame's commit.
  rt.AddHook(sl::Phase::Destroys, [&] {
    if (frame == 1) store.SetInt("LastExitTime", 1767225600000LL);
  }, "late writer");

  rt.Step();
  // The commit runs in the background, so the row count could be read too early without this wait.
  store.WaitUntilWritten();
  EXPECT_EQ(store.Stats().commits, 1);
  EXPECT_EQ(raw.Count(), 11);
  EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key='LastExitTime'"), "1767225600000");

  rt.StepFrames(3);  // frames without writes commit nothing
  EXPECT_EQ(store.Stats().commits, 1);
}

// The frame never waits for the disk: here the writer waits a minute for a
// lock another connection holds, and frames go on meanwhile (a commit on the
// frame would hang this test). Their writes are read back at once and go to
// the disk together once the writer is free.
TEST(KeyValueStore, FramesGoOnWhileTheWriterWaitsAndTheirWritesFollowTogether) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  sl::Runtime rt;
  // A minute is far longer than the test holds the lock, so the commit waits and does not fail.
  auto& store = rt.Emplace<sl::KeyValueStore>(rt, path, sl::KeyValueStoreOptions{.busyTimeoutMs = 60000});
  store.SetString("5301.PlayerProfile", "v0");
  store.SetString("5301.TaskProfile", "t0");
  ASSERT_TRUE(store.Flush());

  RawDb other(path);
  // BEGIN IMMEDIATE takes the write lock at once, before any write, which blocks the store's
  // writer; reads on either side still work.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  store.SetString("5301.PlayerProfile", "v1");
  rt.Step();  // hands v1 over; the writer now waits for the lock
  EXPECT_TRUE(store.CommitRunning());
  for (int frame = 2; frame <= 4; ++frame) {
    store.SetString("5301.PlayerProfile", "v" + std::to_string(frame));
    store.SetInt("frame", frame);
    if (frame == 3) store.DeleteKey("5301.TaskProfile");
    rt.Step();
    EXPECT_EQ(store.GetString("5301.PlayerProfile"), "v" + std::to_string(frame));
    // From frame 3 on the key must be gone; in frame 2 it is still there and the condition holds
    // either way.
    EXPECT_FALSE(store.HasKey("5301.TaskProfile") && frame >= 3);
  }
  // One for the Flush of v0 and one for v1. Frames 2 to 4 stay pending because a frame hands
  // nothing over while a commit is running.
  EXPECT_EQ(store.Stats().handedOver, 2) << "frames handed over while the writer was busy";
  EXPECT_EQ(other.Scalar("SELECT value FROM kv WHERE key='5301.PlayerProfile'"), "v0");
  ASSERT_TRUE(other.Exec("COMMIT"));

  // Without this wait the next step could find the writer still busy with v1 and leave frames 2 to
  // 4 pending.
  store.WaitUntilWritten();  // v1
  rt.Step();                 // frames 2 to 4, together
  store.WaitUntilWritten();
  EXPECT_EQ(store.Stats().commits, 3);
  EXPECT_EQ(store.Stats().failedCommits, 0);
  EXPECT_EQ(store.PendingCount(), 0u);
  EXPECT_EQ(other.Scalar("SELECT value FROM kv WHERE key='5301.PlayerProfile'"), "v4");
  EXPECT_EQ(other.Scalar("SELECT value FROM kv WHERE key='frame'"), "4");
  EXPECT_EQ(other.Scalar("SELECT count(*) FROM kv WHERE key='5301.TaskProfile'"), "0");
}

// A commit that fails in the background puts its writes back under the
// newer ones: nothing older overwrites anything newer, nothing is lost.
TEST(KeyValueStore, AFailedBackgroundCommitGoesBackUnderNewerWrites) {
  LogCapture capture;
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  sl::Runtime rt;
  // With no busy timeout a commit fails at once while the other connection holds the lock.
  auto& store = rt.Emplace<sl::KeyValueStore>(rt, path, sl::KeyValueStoreOptions{.busyTimeoutMs = 0});
  RawDb other(path);
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));

  store.SetString("a", "old");
  store.SetString("b", "old");
  store.SetString("c", "old");
  rt.Step();
  store.WaitUntilWritten();
  EXPECT_EQ(store.Stats().failedCommits, 1);
  EXPECT_TRUE(sl::Log::CapturedContains("flush failed, 3 writes kept for the next flush", sl::LogLevel::Error));
  // The failed commit held a, b and c. After the merge a must be new, b still old and c deleted,
  // which then go out in one commit.
  store.SetString("a", "new");
  store.DeleteKey("c");
  EXPECT_EQ(store.GetString("a"), "new");
  EXPECT_EQ(store.GetString("b"), "old");
  ASSERT_TRUE(other.Exec("COMMIT"));
  rt.Step();
  store.WaitUntilWritten();
  EXPECT_EQ(store.Stats().commits, 1);
  EXPECT_TRUE(store.LastError().empty());

  // A DeleteAll after a failed commit wins over it as well.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  store.SetString("d", "lost on purpose");
  rt.Step();
  store.WaitUntilWritten();
  // The failed write of d is kept for a retry, so the clear has to drop it too, or d would appear
  // after the next commit.
  store.DeleteAll();
  store.SetString("e", "after the clear");
  ASSERT_TRUE(other.Exec("COMMIT"));
  rt.Step();
  store.WaitUntilWritten();

  sl::KeyValueStore reopened(path);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("d"));
  EXPECT_EQ(reopened.GetString("e"), "after the clear");
}

TEST(KeyValueStore, UnflushedWritesReachTheDiskWhenTheStoreGoesAway) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    sl::KeyValueStore store(path);
    store.SetString("plain", "kept");
  }
  {
    sl::Runtime rt;
    rt.Emplace<sl::KeyValueStore>(rt, path).SetInt("service", 7);
  }  // the runtime takes its services down, never stepped
  sl::KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetString("plain"), "kept");
  EXPECT_EQ(reopened.GetInt("service"), 7);
}

TEST(KeyValueStore, AFailedCommitKeepsEveryWriteForTheNextFlush) {
  LogCapture capture;
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  sl::KeyValueStore store(path, sl::KeyValueStoreOptions{.fullSync = true, .busyTimeoutMs = 0});
  store.SetString("old", "committed");
  ASSERT_TRUE(store.Flush());

  RawDb other(path);
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another writer holds the lock
  // Part of the open transaction, so it reaches the other readers only at the COMMIT below. It is
  // a row the store did not write, which the store's retry must leave alone.
  ASSERT_TRUE(other.Exec("INSERT INTO kv (key, kind, value) VALUES ('theirs', 0, 5)"));

  store.SetString("5301.PlayerProfile", R"({"Version":8})");
  store.DeleteKey("old");
  EXPECT_FALSE(store.Flush());
  // The second try fails with the same two writes, one value and one delete, so a failure neither
  // drops nor doubles them.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Stats().failedCommits, 2);
  EXPECT_FALSE(store.LastError().empty());
  EXPECT_TRUE(sl::Log::CapturedContains("flush failed, 2 writes kept for the next flush", sl::LogLevel::Error));
  // Reads still see the writes that could not be committed.
  EXPECT_EQ(store.GetString("5301.PlayerProfile"), R"({"Version":8})");
  EXPECT_FALSE(store.HasKey("old"));
  // Replaces the kept Version 8 while it waits; the next commit must leave 9 in the file.
  store.SetString("5301.PlayerProfile", R"({"Version":9})");

  ASSERT_TRUE(other.Exec("COMMIT"));
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.LastError().empty());
  EXPECT_EQ(store.PendingCount(), 0u);

  sl::KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetString("5301.PlayerProfile"), R"({"Version":9})");
  EXPECT_FALSE(reopened.HasKey("old"));
  EXPECT_EQ(reopened.GetInt("theirs"), 5);
}

TEST(KeyValueStore, FileAndItsLogArePrivateAndInWriteAheadMode) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  sl::KeyValueStore store(path);
  store.SetString("k", "v");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(FileMode(path), 0600u);
  // Checked while the store is open, as SQLite normally removes the -wal file when the last
  // connection closes. The log holds written values too, so it needs the same owner-only mode.
  EXPECT_EQ(FileMode(path + "-wal"), 0600u);
  RawDb raw(path);
  EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
}

TEST(KeyValueStore, OpenErrorsNameTheFileAndTheReasonAndHarmNothing) {
  LogCapture capture;
  TempDir dir;
  const std::string garbage = dir.File("not-a-db.txt");
  // SQLite takes an empty file as a new database, so the file needs contents that are not its
  // header to be turned down.
  const std::string garbageText = std::string(4096, 'g') + " player notes";
  {
    std::ofstream(garbage, std::ios::binary) << garbageText;
  }
  std::filesystem::create_directory(dir.File("a-folder"));

  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing folder", dir.File("no/such/folder/prefs.db"), "No such file or directory"},
      {"a folder", dir.File("a-folder"), "unable to open"},
      {"not a database", garbage, "not a database"},
      {"no path", "", "no file path given"},
  };
  for (const auto& c : cases) {
    // Each case starts with an empty capture, so a message from an earlier one cannot satisfy the
    // log check.
    sl::Log::ClearCaptured();
    try {
      sl::KeyValueStore store(c.path);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const sl::KeyValueStoreError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("'" + c.path + "'"), std::string::npos) << c.name << ": " << msg;
      EXPECT_NE(msg.find("cannot open"), std::string::npos) << c.name << ": " << msg;
      EXPECT_NE(msg.find(c.reason), std::string::npos) << c.name << ": " << msg;
      EXPECT_TRUE(sl::Log::CapturedContains(msg, sl::LogLevel::Error)) << c.name;
    }
  }
  EXPECT_EQ(ReadFile(garbage), garbageText) << "a foreign file is never overwritten";
}

}  // namespace
