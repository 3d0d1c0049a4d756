// stagelight: the game.
//
//   stagelight [--headless] [--frames N] [--screenshot FILE] [--login form|silent] [--fast]
//              [--data-dir DIR] [--server URL] [--content DIR]
//
// Creates the runtime with the framework and the game, starts the start-up
// chain at ProcedureStart and steps it at 60 frames a second in real time
// (the game server answers in real time) until N frames have run, the game
// asks to quit, or SIGINT/SIGTERM arrives; then prints where the start-up got to.
//
// --login     form: log in through the login form (the test form, where any
//             name may be typed, when the game talks to a test server such as
//             the local one; the one-button device login otherwise);
//             silent: log in with this install's device id at once.
//             Default: form in a window, silent without one.
// --fast      without a window: step frames as fast as they go, not in real time
// --data-dir  the persistent data directory (log files, settings, player data);
//             default $XDG_DATA_HOME/stagelight or ~/.local/share/stagelight
// --server    the game server's login base URL ("http://host:port/login/");
//             default: a local game server started in-process on loopback,
//             with its database in the data directory
// --content   the content folder; default the content/ of the source tree,
//             else ./content
// --screenshot  with --headless: render the frame after N frames off-screen
//             and write it as a PNG
//
// Without --headless the game opens a window when a display is available.
// One game runs per data directory: a second one says so and exits with 3.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "game/boot/BootServices.h"
#include "InstanceLock.h"
#include "game/boot/GameSetup.h"
#include "game/boot/LocalStoreOpener.h"
#include "game/ui/LoadingEvents.h"
#include "game/boot/ProcedureBase.h"
#include "game/shell/FileLogHelper.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "gameserver/GameServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "game/boot/DeviceComponent.h"
#include "platform/render/FrameLoop.h"
#include "platform/sdk/LocalPublisherSdk.h"
#include "platform/sdk/LocalShareSdk.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlSoundOutput.h"
#include "platform/render/UIInputSink.h"
#include "platform/scene/Screen.h"
#include "platform/ui/UIInput.h"
#include "platform/scene/Scene.h"
#include "platform/sound/SoundManager.h"
#include "platform/store/KeyValueStore.h"

#ifndef STAGELIGHT_SOURCE_DIR
#define STAGELIGHT_SOURCE_DIR "."
#endif

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

struct Args {
  bool headless = false;
  std::optional<long long> frames;
  std::string dataDir;
  std::string server;
  std::string content;
  std::string screenshot;
  std::string login;
  bool fast = false;
};

void Usage() {
  std::fprintf(stderr,
               "usage: stagelight [--headless] [--frames N] [--screenshot FILE] [--login form|silent] [--fast]\n"
               "                  [--data-dir DIR] [--server URL] [--content DIR]\n");
}

bool ParseArgs(int argc, char** argv, Args& args, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "stagelight: %s needs a value\n", argv[i]);
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      args.headless = true;
    } else if (arg == "--frames") {
      if (!value(text)) return exitCode = 2, false;
      long long n = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec != std::errc() || ptr != text.data() + text.size() || n < 0) {
        std::fprintf(stderr, "stagelight: --frames takes a whole number of 0 or more\n");
        return exitCode = 2, false;
      }
      args.frames = n;
    } else if (arg == "--data-dir") {
      if (!value(args.dataDir)) return exitCode = 2, false;
    } else if (arg == "--server") {
      if (!value(args.server)) return exitCode = 2, false;
    } else if (arg == "--screenshot") {
      if (!value(args.screenshot)) return exitCode = 2, false;
    } else if (arg == "--login") {
      if (!value(args.login)) return exitCode = 2, false;
      if (args.login != "form" && args.login != "silent") {
        std::fprintf(stderr, "stagelight: --login takes form or silent\n");
        return exitCode = 2, false;
      }
    } else if (arg == "--fast") {
      args.fast = true;
    } else if (arg == "--content") {
      if (!value(args.content)) return exitCode = 2, false;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return exitCode = 0, false;
    } else {
      std::fprintf(stderr, "stagelight: unknown argument %s\n", argv[i]);
      Usage();
      return exitCode = 2, false;
    }
  }
  return true;
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (std::filesystem::path(xdg) / "stagelight").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / "stagelight").string();
  return "stagelight-data";
}

std::string DefaultContentDir() {
  std::error_code ec;
  auto source = std::filesystem::path(STAGELIGHT_SOURCE_DIR) / "content";
  if (std::filesystem::is_directory(source, ec)) return source.string();
  return "content";
}

// The gift codes the local game server serves, as stagelight-server is
// given them: the table shipped in the source tree, else one beside the
// content folder; empty when neither is there.
std::string DefaultGiftCodes(const std::string& content) {
  std::error_code ec;
  for (auto path : {std::filesystem::path(STAGELIGHT_SOURCE_DIR) / "gameserver" / "codes.tsv",
                    std::filesystem::path(content) / ".." / "gameserver" / "codes.tsv"}) {
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

// The player's data is private: the folder is made for its user only.
bool MakeDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "stagelight: cannot create the data directory %s\n", dir.c_str());
    return false;
  }
  ::chmod(dir.c_str(), 0700);
  return true;
}

// True once the local server answers an HTTP request on 127.0.0.1:port,
// within `timeoutMs`. Until its accept loop runs, the server can neither
// serve the game nor be stopped cleanly, so the game waits for this first.
bool AnswersOnLoopback(int port, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string request = "GET /login/serverTime/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      pollfd p{fd, POLLIN, 0};
      char byte = 0;
      answered = ::poll(&p, 1, 500) == 1 && ::recv(fd, &byte, 1, 0) == 1;
    }
    ::close(fd);
    if (answered) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The game's own connections close first: the server then has no idle
// client of ours to end, and its stop is immediate.
void StopLocalServer(sl::Runtime& runtime, gameserver::GameServer* server) {
  if (auto* web = runtime.Find<sl::WebRequestManager>()) web->CloseConnections();
  if (server) server->Stop();
}

// The latest loading progress of the run, for the closing line.
struct ProgressWatch {
  std::optional<float> last;
};

}  // namespace

int main(int argc, char** argv) {
  Args args;
  int exitCode = 0;
  if (!ParseArgs(argc, argv, args, exitCode)) return exitCode;
  if (args.dataDir.empty()) args.dataDir = DefaultDataDir();
  if (args.content.empty()) args.content = DefaultContentDir();
  if (!MakeDataDir(args.dataDir)) return 1;
  const std::filesystem::path data(args.dataDir);
  InstanceLock instance(args.dataDir);
  if (!instance.Held()) {
    if (instance.HeldElsewhere()) {
      std::fprintf(stderr, "stagelight: 另一个游戏已在使用数据目录 %s 运行，本次启动已停止。\n", args.dataDir.c_str());
    } else {
      std::fprintf(stderr, "stagelight: the data directory cannot be locked: %s\n", instance.Error().c_str());
    }
    return 3;
  }

  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);

  if (!args.screenshot.empty() && !args.headless) {
    std::fprintf(stderr, "stagelight: --screenshot goes with --headless\n");
    return 2;
  }
  // The renderer outlives the runtime: services may still draw while the
  // runtime tears down.
  std::unique_ptr<sl::render::Renderer> renderer;
  {
    sl::render::RendererOptions renderOptions;
    renderOptions.contentRoot = args.content;
    renderOptions.title = "星光之路";
    if (!args.headless) {
      renderer = sl::render::Renderer::CreateWindowedOrOffscreen(renderOptions);
    } else if (!args.screenshot.empty()) {
      renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
      if (!renderer) {
        std::fprintf(stderr, "stagelight: the off-screen renderer could not start\n");
        return 1;
      }
    }
  }

  sl::RuntimeOptions runtimeOptions;
  runtimeOptions.fixedDelta = 1.0 / 60.0;
  sl::Runtime runtime(runtimeOptions);
  game::FileLogHelper fileLog(args.dataDir, [&] { return runtime.clock().UtcNowMs(); },
                              [&] { return runtime.clock().TimeZoneOffsetMinutes(); });
  if (args.headless) sl::Log::SetConsoleEnabled(false);

  sl::FrameworkOptions framework;
  framework.settingsPath = (data / "settings.json").string();
  framework.resources.contentRoot = args.content;
  framework.resources.mode = sl::ResourceMode::Package;
  sl::InstallFramework(runtime, framework);
  // A phone-shaped logical screen; the renderer scales it to the window.
  auto& screen = runtime.Emplace<sl::Screen>(720, 1280);
  if (renderer) {
    renderer->ApplyToScreen(screen);
    runtime.Provide<sl::render::Renderer>(renderer.get());
  }
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  auto& input = runtime.Emplace<sl::UIInput>(runtime, scene);
  // A store that cannot be opened is moved aside, not deleted, and the game
  // goes on with the server's copy of the same account.
  if (!game::LocalStoreOpener::Open(runtime, (data / "playerdata.db").string())) {
    sl::Log::Fatal("Start-up error: the local player data cannot be opened, nor a new store made.");
    std::fprintf(stderr, "stagelight: the local player data cannot be opened; see %s\n",
                 fileLog.CurrentLogPath().c_str());
    return 1;
  }
  runtime.Emplace<sl::WebRequestManager>(runtime);

  // The game server: the one named, or a local one on loopback.
  std::unique_ptr<gameserver::GameServer> localServer;
  std::string serverUrl = args.server;
  if (serverUrl.empty()) {
    gameserver::GameServerOptions serverOptions;
    serverOptions.databasePath = (data / "gameserver.db").string();
    serverOptions.giftCodesPath = DefaultGiftCodes(args.content);
    if (serverOptions.giftCodesPath.empty()) sl::Log::Warning("No gift-code table found; the local game server knows no gift codes.");
    localServer = std::make_unique<gameserver::GameServer>(serverOptions);
    int port = localServer->Start("127.0.0.1", 0);
    if (port > 0 && !AnswersOnLoopback(port, 5000)) {
      sl::Log::Error("The local game server does not answer on port " + std::to_string(port) + ".");
    }
    if (port > 0) {
      serverUrl = localServer->BaseUrl();
      sl::Log::Info("Local game server at " + serverUrl);
    } else {
      sl::Log::Error("The local game server could not start; the game waits at the login.");
      localServer.reset();
    }
  }

  game::GameSetupOptions setup;
  setup.dataDirectory = args.dataDir;
  game::GameSetup::Install(runtime, setup);
  // The publisher and share services of this machine: ads play a short
  // stand-in video, analytics go to a file in the data directory, shares
  // stay on the machine. They live until the game has shut down.
  std::unique_ptr<sl::sdk::LocalPublisherSdk> publisherSdk;
  std::unique_ptr<sl::sdk::LocalShareSdk> shareSdk;
  if (auto* device = game::MainGame::Device()) {
    sl::sdk::LocalPublisherSdkOptions sdkOptions;
    sdkOptions.deviceId = device->DeviceUniqueIdentifier();
    sdkOptions.analyticsPath = (data / "analytics.jsonl").string();
    publisherSdk = std::make_unique<sl::sdk::LocalPublisherSdk>(runtime, std::move(sdkOptions));
    runtime.Provide<sl::sdk::PublisherSdk>(publisherSdk.get());
  }
  shareSdk = std::make_unique<sl::sdk::LocalShareSdk>(runtime);
  runtime.Provide<sl::sdk::ShareSdk>(shareSdk.get());
  // Where SDL is in use (a window or the off-screen renderer) the sound groups
  // play through its mixer, silently on the dummy driver when there is no
  // audio device; otherwise they keep the null mixer.
  if (renderer) {
    // Without a window nobody listens: take the silent driver at once
    // rather than probing audio devices that are not there.
    if (!renderer->Windowed()) ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (auto* sound = game::MainGame::Sound()) {
      if (auto mixer = sl::render::SdlSoundOutput::Open()) sound->SetOutput(std::move(mixer));
    }
  }
  const bool windowed = renderer && renderer->Windowed();
  const bool loginForm = args.login.empty() ? windowed : args.login == "form";
  if (auto* platform = game::MainGame::Resolve<game::MainGamePlatform>()) platform->IsShowLoginUI = loginForm;
  if (auto* platform = game::MainGame::Resolve<game::MainGamePlatform>(); platform && !serverUrl.empty()) {
    if (!platform->SetServerUrl(platform->Platform, serverUrl)) {
      sl::Log::Error("The game server address is not usable: " + serverUrl);
    }
  }
  ProgressWatch progress;
  if (!game::GameSetup::Start(runtime, setup)) {
    std::fprintf(stderr, "stagelight: the game could not start; see %s\n", fileLog.CurrentLogPath().c_str());
    game::GameSetup::Shutdown(runtime);
    runtime.Provide<sl::sdk::PublisherSdk>(nullptr);
    runtime.Provide<sl::sdk::ShareSdk>(nullptr);
    return 1;
  }
  if (auto* pool = game::MainGame::Event()) {
    pool->Subscribe(game::LoadingUIChangeProgressEventArgs::EventId(), &progress, [&](const sl::GameEventArgs& e) {
      progress.last = static_cast<const game::LoadingUIChangeProgressEventArgs&>(e).Progress;
    });
  }
  long long stepped = 0;
  if (!args.headless && !windowed) {
    sl::Log::Info("No display: the game runs without a window, in real time.");
  }
  if (windowed) {
    sl::render::UIInputSink sink(input, &runtime);
    sl::render::WindowLoopOptions loop;
    loop.maxFrames = args.frames ? *args.frames : 0;
    loop.stopRequested = [] { return g_stop != 0; };
    stepped = sl::render::FrameLoop::RunWindowed(runtime, scene, *renderer, sink, loop);
  }

  // A screenshot without a frame count is taken after one second.
  std::optional<long long> frames = args.frames;
  if (!frames && !args.screenshot.empty()) frames = 60;
  using Clock = std::chrono::steady_clock;
  const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  auto next = Clock::now();
  while (!windowed && !g_stop && !runtime.QuitRequested() && (!frames || stepped < *frames)) {
    runtime.Step();
    ++stepped;
    if (!args.fast) {
      next += frameLength;
      auto now = Clock::now();
      if (next > now) {
        std::this_thread::sleep_until(next);
      } else {
        next = now;  // a slow frame: do not rush to catch up
      }
    }
  }
  if (!windowed && renderer && !args.screenshot.empty()) {
    renderer->RenderFrame(scene);
    if (!renderer->SaveScreenshot(args.screenshot)) {
      std::fprintf(stderr, "stagelight: the screenshot could not be written to %s\n", args.screenshot.c_str());
      exitCode = 1;
    } else {
      sl::Log::Info("Screenshot written to " + args.screenshot);
    }
  }

  std::string where = "none";
  if (auto* procedures = game::MainGame::Procedure()) {
    if (auto* current = dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure())) where = current->ShortName();
  }
  char progressText[32] = "none";
  if (progress.last) std::snprintf(progressText, sizeof progressText, "%.2f", *progress.last);
  if (auto* pool = game::MainGame::Event()) pool->UnsubscribeOwner(&progress);
  game::GameSetup::Shutdown(runtime);
  runtime.Provide<sl::sdk::PublisherSdk>(nullptr);
  runtime.Provide<sl::sdk::ShareSdk>(nullptr);
  publisherSdk.reset();
  shareSdk.reset();
  StopLocalServer(runtime, localServer.get());
  std::printf("stagelight: stopped after %lld frames; start-up is at %s, last loading progress %s; log: %s\n",
              stepped, where.c_str(), progressText, fileLog.CurrentLogPath().c_str());
  return exitCode;
}
