// The game executable on one data directory: a second game started while the
// first runs says so and stops, touching nothing; once the first has gone
// (however it went) the directory is free again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Game {
  pid_t pid = -1;
  std::string errPath;
};

Game Spawn(const fs::path& data, const std::vector<std::string>& extra, const fs::path& errFile) {
  std::vector<std::string> args = {SL_GAME_EXECUTABLE, "--headless", "--data-dir", data.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Game g;
  g.errPath = errFile.string();
  if (posix_spawn(&g.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) g.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return g;
}

int Wait(const Game& g) {
  int status = 0;
  waitpid(g.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InstanceLock, ASecondGameOnOneDataDirectorySaysSoAndStops) {
  std::random_device rd;
  const fs::path root = fs::temp_directory_path() / ("sl_lock_" + std::to_string(rd()) + std::to_string(rd()));
  const fs::path data = root / "data";
  fs::create_directories(data);

  Game first = Spawn(data, {"--frames", "1000000"}, root / "first.err");
  ASSERT_GT(first.pid, 0);
  // The first game holds the directory once its process id is in the lock file.
  const fs::path lock = data / "stagelight.lock";
  for (int i = 0; i < 3000 && Read(lock) != std::to_string(first.pid) + "\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Read(lock), std::to_string(first.pid) + "\n");

  Game second = Spawn(data, {"--frames", "10"}, root / "second.err");
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(Wait(second), 3);
  EXPECT_NE(Read(root / "second.err").find("另一个游戏已在使用数据目录"), std::string::npos) << Read(root / "second.err");
  EXPECT_EQ(Read(lock), std::to_string(first.pid) + "\n") << "the second game changed the lock";

  // A killed game leaves no lock behind.
  kill(first.pid, SIGKILL);
  Wait(first);
  Game third = Spawn(data, {"--frames", "5", "--fast"}, root / "third.err");
  EXPECT_EQ(Wait(third), 0) << Read(root / "third.err");
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
