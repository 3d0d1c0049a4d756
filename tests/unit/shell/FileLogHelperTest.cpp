// The log file: its line format, the two runs it keeps, its rights, and a
// log that cannot be written while the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/shell/FileLogHelper.h"
#include "game/shell/TaskComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/ComponentRegistry.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using game::FileLogHelper;

// 2026-01-01 00:00:00.000 UTC, shown at UTC+8.
constexpr int64_t kMoment = 1767225600000LL + 123;

// Reads in binary mode, so line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, not an error, and then fails a comparison with expected text.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fixed clock and a fixed offset make each line predictable: 480 minutes are 8 hours, so
// midnight UTC is written as 08:00. The helper is returned as a temporary and built directly in
// the caller's variable, without a move.
FileLogHelper MakeHelper(const std::filesystem::path& dir) {
  return FileLogHelper(dir.string(), [] { return kMoment; }, [] { return 480; });
}

// A line is the stamp, the level tag, the message, a line break, the stack and another line break.
// With an empty stack the two breaks meet and leave a blank line. Info and Debug share the tag
// Log, Fatal is written as Exception, and an empty message gets a placeholder.
TEST(FileLogHelperTest, LineFormat) {
  struct Case {
    sl::LogMessage message;
    const char* expected;
  };
  const Case cases[] = {
      {{sl::LogLevel::Info, "资源初始化成功！", ""}, "[2026-01-01 08:00:00.123][Log] 资源初始化成功！\n\n"},
      {{sl::LogLevel::Debug, "detail", ""}, "[2026-01-01 08:00:00.123][Log] detail\n\n"},
      {{sl::LogLevel::Warning, "careful", ""}, "[2026-01-01 08:00:00.123][Warning] careful\n\n"},
      {{sl::LogLevel::Error, "登录失败", "at Login\nat Main"},
       "[2026-01-01 08:00:00.123][Error] 登录失败\nat Login\nat Main\n"},
      {{sl::LogLevel::Fatal, "crash", "frame 0"}, "[2026-01-01 08:00:00.123][Exception] crash\nframe 0\n"},
      {{sl::LogLevel::Info, "", ""}, "[2026-01-01 08:00:00.123][Log] <Empty Message>\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileLogHelper::FormatLine(c.message, kMoment, 480), c.expected);
}

// Three runs are needed: the second shows that the old file is kept as previous.log, the third
// that run one is then dropped.
TEST(FileLogHelperTest, KeepsThisRunAndThePreviousOne) {
  shelltest::LogCapture capture;  // keeps the console quiet
  shelltest::TempDir dir;
  const auto current = dir.path() / "current.log";
  const auto previous = dir.path() / "previous.log";
  {
    // Each helper lives in its own block, because its end marks the end of a run and the files are
    // read after that.
    FileLogHelper first = MakeHelper(dir.path());
    sl::Log::Info("run one");
    // A first run has nothing to keep, so no empty previous.log may appear.
    EXPECT_FALSE(std::filesystem::exists(previous));
  }
  EXPECT_EQ(ReadAll(current), "[2026-01-01 08:00:00.123][Log] run one\n\n");
  {
    FileLogHelper second = MakeHelper(dir.path());
    sl::Log::Warning("run two");
  }
  EXPECT_EQ(ReadAll(previous), "[2026-01-01 08:00:00.123][Log] run one\n\n");
  EXPECT_EQ(ReadAll(current), "[2026-01-01 08:00:00.123][Warning] run two\n\n");
  {
    FileLogHelper third = MakeHelper(dir.path());
    sl::Log::Error("run three");
  }
  EXPECT_EQ(ReadAll(previous), "[2026-01-01 08:00:00.123][Warning] run two\n\n");
  EXPECT_EQ(ReadAll(current), "[2026-01-01 08:00:00.123][Error] run three\n\n");
  // Once the helper is gone its file hears nothing more.
  sl::Log::Info("after");
  EXPECT_EQ(ReadAll(current).find("after"), std::string::npos);
}

TEST(FileLogHelperTest, FileIsPrivateToItsUser) {
  shelltest::LogCapture capture;
  shelltest::TempDir dir;
  // A permissive umask must not widen the file, and neither must an old file.
  mode_t old = ::umask(0);
  {
    // The old file is made readable and writable for everyone; if the new run took over its
    // rights, the check on 0600 would fail.
    std::ofstream(dir.path() / "current.log") << "old run\n";
    ::chmod((dir.path() / "current.log").c_str(), 0666);
    FileLogHelper helper = MakeHelper(dir.path());
    sl::Log::Info("private");
  }
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "current.log").c_str(), &st), 0);
  // The mask removes the file type bits and leaves the rights: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadAll(dir.path() / "previous.log"), "old run\n");
}

TEST(FileLogHelperTest, AnUnwritableLogNeverStopsTheGameAndRecovers) {
  shelltest::LogCapture capture;
  shelltest::GameRuntime game;
  // The directory is not created yet, so the helper cannot open its file and has to go on without
  // one.
  const auto logDir = game.dir().path() / "not-yet";
  FileLogHelper helper = MakeHelper(logDir);
  EXPECT_FALSE(helper.IsOpen());

  auto& tasks = game.rt().Get<sl::ComponentRegistry>().Add<game::TaskComponent>();
  int frames = 0;
  tasks.AddFrameTask(1, [&] {
    ++frames;
    sl::Log::Info("frame " + std::to_string(frames));
  }, 0);
  game.Step(4);
  // The task ran in three of the four steps and logged one line each time, which gives the three
  // lost lines below.
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(helper.LostLines(), 3);
  EXPECT_TRUE(capture.Has("frame 3"));  // the other writers still get every line

  std::filesystem::create_directories(logDir);
  // This step logs frame 4, and that write finds the directory and opens the file.
  game.Step();
  EXPECT_TRUE(helper.IsOpen());
  // The file starts with frame 4: lines lost earlier are counted but not written afterwards.
  EXPECT_EQ(ReadAll(logDir / "current.log"), "[2026-01-01 08:00:00.123][Log] frame 4\n\n");
  EXPECT_EQ(helper.LostLines(), 3);
}

TEST(FileLogHelperTest, BackslashesInTheDataPathBecomeSlashes) {
  FileLogHelper helper("C:\\nowhere\\data", [] { return kMoment; }, [] { return 0; });
  EXPECT_EQ(helper.CurrentLogPath(), "C:/nowhere/data/current.log");
  EXPECT_EQ(helper.PreviousLogPath(), "C:/nowhere/data/previous.log");
}

}  // namespace
