// stagelight as its own process, headless, with a fresh data directory: the
// local game server it starts serves the shipped gift codes, and SIGTERM and
// SIGINT end the run as a normal exit does.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/GameStore.h"

extern char** environ;

namespace {

// Owns a new directory for one run. mkdtemp writes the final name over the X's, so the pattern has
// to be a writable array.
struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/sl_exe.XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// A file that cannot be opened reads as an empty string, which lets WaitForLog poll before the log
// exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Child {
  pid_t pid = -1;
  std::string outPath;
};

// Starts the game with both output streams going to `outPath`. A failed start is reported as pid
// -1, which callers must test before they wait or send a signal.
Child Spawn(const std::vector<std::string>& args, const std::string& outPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Stream 2 is copied from 1 after 1 has been opened on the file; in the other order errors would
  // go to the test's own output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  std::string program = SL_GAME_EXECUTABLE;
  argv.push_back(program.data());
  // argv points into these strings, so they must stay alive and unchanged until posix_spawn
  // returns.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child child;
  child.outPath = outPath;
  if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Gives the exit code, or -1 when a signal ended the child, so a game killed by SIGTERM cannot
// pass for one that exited with 0. It also reaps the child, so call it once.
int WaitExit(const Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the game's own log to show `text` (the game writes it as it goes).
bool WaitForLog(const std::string& dataDir, const std::string& text, const Child& child) {
  // 1200 rounds of 100 ms give the game about two minutes.
  for (int i = 0; i < 1200; ++i) {
    if (ReadFile(dataDir + "/current.log").find(text) != std::string::npos) return true;
    int status = 0;
    // WNOHANG returns 0 while the child runs. Once it has ended this call reaps it, so WaitExit
    // must not follow a false result from here.
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(GameExecutable, TheLocalServerServesTheShippedGiftCodes) {
  TempDir dir;
  const std::string data = dir.path + "/data";
  Child child = Spawn({"--headless", "--fast", "--frames", "60", "--data-dir", data}, dir.path + "/out.txt");
  ASSERT_GT(child.pid, 0);
  // The database is opened only after the game has exited, so the test reads what the finished run
  // left behind.
  ASSERT_EQ(WaitExit(child), 0) << ReadFile(child.outPath);
  gameserver::GameStore store;
  store.Open(data + "/gameserver.db");
  for (const char* code : {"STAGELIGHT", "MUQINGHE"}) {
    auto found = store.Atomically([&] { return store.FindGiftCode(code); });
    EXPECT_TRUE(found.has_value()) << code << " is not served; every code would answer 兑换码无效";
  }
}

TEST(GameExecutable, AStopSignalEndsTheRunAsANormalExit) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    // Each signal gets a new directory; otherwise the first run's log could satisfy the second
    // run's wait.
    TempDir dir;
    const std::string data = dir.path + "/data";
    // Real time and no frame count: only the signal ends this run.
    Child child = Spawn({"--headless", "--data-dir", data}, dir.path + "/out.txt");
    ASSERT_GT(child.pid, 0);
    // The signal is held back until the game has logged its login, so it reaches a running game
    // and not one still starting up.
    ASSERT_TRUE(WaitForLog(data, "登录成功 Code:", child)) << ReadFile(child.outPath);
    kill(child.pid, sig);
    EXPECT_EQ(WaitExit(child), 0);
    const std::string out = ReadFile(child.outPath);
    EXPECT_NE(out.find("stagelight: stopped after"), std::string::npos) << out;
  }
}

}  // namespace
