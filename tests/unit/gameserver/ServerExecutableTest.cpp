// stagelight-server as its own process: it starts from its arguments, serves,
// and stops cleanly on SIGTERM and SIGINT.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ServerTestSupport.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// child inherits the test's environment.
extern char** environ;

namespace gstest {
namespace {

// A started process and the read end of its standard output. A pid of -1 means nothing was
// started, and WaitExit closes the stream.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// Starts the server with its standard output connected to a pipe. If the spawn fails, the pid is
// -1, so callers check it before they wait or send a signal.
Child Spawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  std::string program = SL_SERVER_EXECUTABLE;
  argv.push_back(program.data());
  // argv needs writable char pointers, so they point into this local copy. It must not change or
  // go out of scope before posix_spawn has returned.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end. While it stayed open, a read would never reach the end of
  // the output after the child exits.
  close(fds[1]);
  child.out = fdopen(fds[0], "r");
  return child;
}

// Returns the exit code, or -1 if a signal ended the process, so a server killed by SIGTERM
// differs from one that handled it and returned 0. The pid must be valid, since waitpid with -1
// waits for any child. The pipe is closed only after the exit, or late output could end the child
// with SIGPIPE.
int WaitExit(Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (child.out) fclose(child.out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerExecutable, ServesUntilAStopSignal) {
  for (int sig : {SIGTERM, SIGINT}) {
    TempDir dir;
    // Port 0 lets the system pick a free port, so parallel runs do not clash. The server prints
    // the port it got.
    Child child = Spawn({"--port", "0", "--db", dir.File("game.db"), "--codes",
                         std::string(SL_SOURCE_DIR) + "/gameserver/codes.tsv"});
    ASSERT_GT(child.pid, 0);
    char line[512] = {};
    // fgets blocks until the server prints its first line, so the line also serves as the ready
    // signal and no delay is needed. The server has to flush it, because output to a pipe is
    // normally buffered.
    ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
    int port = 0;
    ASSERT_EQ(sscanf(line, "stagelight-server listening on port %d", &port), 1) << line;
    EXPECT_NE(std::string(line).find("/login/"), std::string::npos);

    httplib::Client client("127.0.0.1", port);
    auto time = client.Post("/login/serverTime/", "getTime", "application/json; charset=UTF-8");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    auto login = client.Post("/login/login/", R"({"Platform":1,"Username":"dev","Token":"s"})",
                             "application/json; charset=UTF-8");
    ASSERT_TRUE(login);
    EXPECT_NE(login->body.find(R"("Code":1)"), std::string::npos);

    kill(child.pid, sig);
    EXPECT_EQ(WaitExit(child), 0) << "signal " << sig;
  }
}

TEST(ServerExecutable, BadArgumentsExitWithUsage) {
  TempDir dir;
  // Covers each required option missing, a port above 65535, a port that is not a number, an
  // unknown option and an option without its value. All count as wrong usage and exit with 2.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--port", "0"},
      {"--db", dir.File("game.db")},
      {"--port", "70000", "--db", dir.File("game.db")},
      {"--port", "x", "--db", dir.File("game.db")},
      {"--port", "0", "--db", dir.File("game.db"), "--wat"},
      {"--port", "0", "--db"},
  };
  for (const auto& args : cases) {
    Child child = Spawn(args);
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(WaitExit(child), 2) << testing::PrintToString(args);
  }
  // These arguments are well formed, but the codes file does not exist. A failed start exits with
  // 1, which keeps it apart from the usage error.
  Child missingCodes = Spawn({"--port", "0", "--db", dir.File("game.db"), "--codes", dir.File("none.tsv")});
  EXPECT_EQ(WaitExit(missingCodes), 1);
}

// An install that lost its secret is locked out of its account until the
// operator frees the account; the next login then binds the new secret, and
// the old one no longer gets in.
TEST(ServerExecutable, TheOperatorRebindsAnAccountToANewSecret) {
  TempDir dir;
  const std::string db = dir.File("game.db");
  auto login = [&](httplib::Client& client, const std::string& secret) {
    auto r = client.Post("/login/login/", R"({"Platform":1,"Username":"device-7","Token":")" + secret + R"("})",
                         "application/json; charset=UTF-8");
    return r && r->body.find(R"("Code":1)") != std::string::npos;
  };
  // Runs one server process around the given steps and stops it again, so the rebind in between
  // has the database to itself. It returns nothing because the ASSERT macros need a void function.
  auto runServer = [&](auto&& body) {
    Child child = Spawn({"--port", "0", "--db", db});
    ASSERT_GT(child.pid, 0);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
    int port = 0;
    ASSERT_EQ(sscanf(line, "stagelight-server listening on port %d", &port), 1) << line;
    httplib::Client client("127.0.0.1", port);
    body(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child), 0);
  };
  runServer([&](httplib::Client& client) {
    EXPECT_TRUE(login(client, "old-secret"));
    EXPECT_FALSE(login(client, "new-secret"));
  });

  // An unknown name makes the command fail with 1 and must leave the real account bound.
  Child unknown = Spawn({"--db", db, "--rebind", "nobody"});
  EXPECT_EQ(WaitExit(unknown), 1);
  Child rebind = Spawn({"--db", db, "--rebind", "device-7"});
  char line[512] = {};
  ASSERT_NE(fgets(line, sizeof line, rebind.out), nullptr);
  // The database was new, so device-7 owns the first account, number 1. The line is read before
  // WaitExit, which closes the pipe.
  EXPECT_NE(std::string(line).find("account 1"), std::string::npos) << line;
  EXPECT_EQ(WaitExit(rebind), 0);

  // The order matters: the first login after the rebind binds its secret, so trying the old one
  // first would give the account back to it. The third login shows that the refused attempt
  // changed nothing.
  runServer([&](httplib::Client& client) {
    EXPECT_TRUE(login(client, "new-secret"));
    EXPECT_FALSE(login(client, "old-secret"));
    EXPECT_TRUE(login(client, "new-secret"));
  });
}

}  // namespace
}  // namespace gstest
