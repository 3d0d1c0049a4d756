// A writer process is killed at random moments while it saves; every reopen
// must find each flush either wholly there or wholly absent, and never lose
// a flush the writer had already seen committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "tests/unit/store/StoreTestDir.h"

namespace {

constexpr int kSmallKeys = 10;

std::string SmallValue(int64_t n) { return "n:" + std::to_string(n) + ":" + std::to_string(n * 7919); }

// Large enough to span many database pages, so a half-written value would
// show as a wrong length or a foreign digit somewhere inside.
std::string BigValue(int64_t n) {
  std::string unit = std::to_string(n) + ";";
  std::string out = "big:" + std::to_string(n) + ":";
  while (out.size() < 200000) out += unit;
  return out;
}

// What one saved generation looks like when read back: -1 when the value is
// not a complete value of any generation.
int64_t GenerationOfSmall(const std::string& v) {
  if (v.rfind("n:", 0) != 0) return -1;
  auto colon = v.find(':', 2);
  if (colon == std::string::npos) return -1;
  try {
    int64_t n = std::stoll(v.substr(2, colon - 2));
    return SmallValue(n) == v ? n : -1;
  } catch (...) {
    return -1;
  }
}

[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
  sl::Log::SetConsoleEnabled(false);
  sl::KeyValueStore store(path);
  int64_t n = store.GetInt("generation", 0);
  for (;;) {
    ++n;
    for (int k = 0; k < kSmallKeys; ++k) store.SetString("k" + std::to_string(k), SmallValue(n));
    store.SetString("big", BigValue(n));
    store.SetInt("generation", n);
    if (store.Flush()) {
      // Reported only once the commit has returned.
      (void)!::write(reportFd, &n, sizeof n);
    }
  }
}

// The game's way: one generation per frame, committed in the background by
// the frame's flush. Reports -n just before the flush of generation n (no
// later generation can be on the disk) and +n once n is known committed.
[[noreturn]] void RunFrameWriter(const std::string& path, int reportFd) {
  sl::Log::SetConsoleEnabled(false);
  sl::Runtime runtime;
  auto& store = runtime.Emplace<sl::KeyValueStore>(runtime, path);
  int64_t n = store.GetInt("generation", 0);
  int64_t handed = n;
  int64_t commits = 0;
  int64_t handOvers = 0;
  runtime.AddHook(sl::Phase::Behaviours, [&] {
    ++n;
    for (int k = 0; k < kSmallKeys; ++k) store.SetString("k" + std::to_string(k), SmallValue(n));
    store.SetString("big", BigValue(n));
    store.SetInt("generation", n);
  }, "writer");
  runtime.AddHook(sl::Phase::Destroys, [&] {
    int64_t mark = -n;
    (void)!::write(reportFd, &mark, sizeof mark);
  }, "announcer", sl::KeyValueStore::kFlushOrder - 1);
  runtime.AddHook(sl::Phase::Destroys, [&] {
    if (store.Stats().commits != commits) {
      commits = store.Stats().commits;
      (void)!::write(reportFd, &handed, sizeof handed);
    }
    if (store.Stats().handedOver != handOvers) {
      handOvers = store.Stats().handedOver;
      handed = n;
    }
  }, "reporter", sl::KeyValueStore::kFlushOrder + 1);
  for (;;) runtime.Step();
}

// Kills the writer at random moments; every reopen must find one whole
// generation, no older than the last one reported committed and no newer
// than the last one announced.
void KillAtRandom(void (*writer)(const std::string&, int), const std::string& path, int rounds) {
  std::mt19937 rng(20240611u);
  std::uniform_int_distribution<int> pauseUs(0, 40000);
  int64_t committed = 0;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      writer(path, fds[1]);
    }
    ::close(fds[1]);
    int64_t announced = 0;
    auto take = [&](int64_t m) {
      if (m < 0) announced = -m;
      else committed = m;
    };
    int64_t m = 0;
    // Wait for the first commit of this round, then kill at a random moment.
    do {
      ASSERT_EQ(::read(fds[0], &m, sizeof m), static_cast<ssize_t>(sizeof m)) << "writer died at round " << round;
      take(m);
    } while (m < 0);
    ::usleep(static_cast<useconds_t>(pauseUs(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself at round " << round;
    while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) take(m);
    ::close(fds[0]);

    sl::KeyValueStore store(path);
    const int64_t generation = store.GetInt("generation", -1);
    EXPECT_GE(generation, committed) << "round " << round << ": a committed generation was lost";
    EXPECT_LE(generation, std::max(announced, committed + 1)) << "round " << round;
    for (int k = 0; k < kSmallKeys; ++k) {
      const std::string v = store.GetString("k" + std::to_string(k));
      EXPECT_EQ(GenerationOfSmall(v), generation) << "round " << round << " key k" << k << " holds '" << v << "'";
    }
    const std::string big = store.GetString("big");
    EXPECT_EQ(big.size(), BigValue(generation).size()) << "round " << round;
    EXPECT_TRUE(big == BigValue(generation)) << "round " << round << ": the large value is torn";
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GE(committed, rounds) << "the writer should have committed in every round";
}

TEST(KeyValueStoreCrash, KilledFrameWriterLeavesWholeFramesAndLosesNoCommittedOne) {
  storetest::TempDir dir;
  KillAtRandom(&RunFrameWriter, dir.File("prefs.db"), 8);
}

TEST(KeyValueStoreCrash, KilledWriterLeavesWholeGenerationsAndLosesNoCommittedOne) {
  storetest::TempDir dir;
  KillAtRandom(&RunWriter, dir.File("prefs.db"), 8);
}

}  // namespace
