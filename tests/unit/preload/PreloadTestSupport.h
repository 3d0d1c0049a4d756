#pragma once
// A runtime on a manual clock over the shipped content, with the framework,
// a scene and the module registry, MainGame bound to it, and the log captured.
#include <memory>
#include <string>

#include "game/boot/BootServices.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "game/boot/FormTypes.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace preloadtest {

class ContentRuntime {
 public:
  ContentRuntime() : src_(std::make_shared<sl::ManualTimeSource>()), rt_(Options(src_)) {
    sl::FrameworkOptions fo;
    fo.settingsPath = (dir_.path() / "settings.json").string();
    fo.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    fo.resources.mode = sl::ResourceMode::Editor;
    fo.loadSettings = false;
    sl::InstallFramework(rt_, fo);
    // The game names its own component types in cell layouts; start-up
    // registers them with the form layer, before anything is preloaded.
    game::RegisterFormTypes();
    rt_.Emplace<sl::Scene>(rt_);
    rt_.Emplace<game::BootServices>();
    game::MainGame::Bind(rt_);
    auto* registry = rt_.Find<sl::ComponentRegistry>();
    if (!registry->Has<game::ModuleComponent>()) registry->Add<game::ModuleComponent>();
  }
  ~ContentRuntime() { game::MainGame::Bind(nullptr); }
  sl::Runtime& rt() { return rt_; }
  sl::ResourceManager& resources() { return *rt_.Find<sl::ResourceManager>(); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      src_->Advance(1.0 / 60.0);
      rt_.Step();
    }
  }

 private:
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& src) {
    sl::RuntimeOptions o;
    o.monotonic = src;
    o.wall = src;
    o.fixedDelta = 1.0 / 60.0;
    return o;
  }
  shelltest::LogCapture log_;
  shelltest::TempDir dir_;
  std::shared_ptr<sl::ManualTimeSource> src_;
  sl::Runtime rt_;
};

}  // namespace preloadtest
