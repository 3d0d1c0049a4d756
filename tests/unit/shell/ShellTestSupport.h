#pragma once
// Shared pieces of the shell and boot tests: a runtime on a manual clock with
// the framework and MainGame bound to it, a temporary folder, and a log
// capture that is switched off again afterwards.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Framework.h"
#include "tests/support/LogCapture.h"

namespace shelltest {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_shell_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

using LogCapture = sltest::LogCapture;

// A runtime on a manual clock; each Step moves the clock by the frame delta.
// With `framework` the framework core is installed (settings and content in
// a temporary folder) and MainGame is bound to the runtime.
class GameRuntime {
 public:
  explicit GameRuntime(bool framework = true, double delta = 1.0 / 60.0)
      : src_(std::make_shared<sl::ManualTimeSource>()), rt_(Options(src_, delta)), delta_(delta) {
    if (framework) {
      sl::FrameworkOptions fo;
      fo.settingsPath = (dir_.path() / "settings.json").string();
      std::filesystem::create_directories(dir_.path() / "content");
      fo.resources.contentRoot = (dir_.path() / "content").string();
      sl::InstallFramework(rt_, fo);
    }
    game::MainGame::Bind(rt_);
  }
  ~GameRuntime() { game::MainGame::Bind(nullptr); }

  sl::Runtime& rt() { return rt_; }
  sl::ManualTimeSource& time() { return *src_; }
  const TempDir& dir() const { return dir_; }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      src_->Advance(delta_);
      rt_.Step();
    }
  }

 private:
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& src, double delta) {
    sl::RuntimeOptions o;
    o.monotonic = src;
    o.wall = src;
    o.fixedDelta = delta;
    return o;
  }

  TempDir dir_;
  std::shared_ptr<sl::ManualTimeSource> src_;
  sl::Runtime rt_;
  double delta_;
};

}  // namespace shelltest
