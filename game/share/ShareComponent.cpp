/*
 * Runs a screenshot share across several frames. ShowPlatformList asks the renderer for a picture
 * through CaptureScreen and queues a frame task; the capture callback writes the file and sets
 * shotReady_, and the task later offers the platform list only if that flag is set. Two guards
 * protect the delayed callbacks: a weak pointer to alive_ tells them whether the component still
 * runs, and shotSerial_ tells them whether a newer share has replaced theirs.
 */
#include "game/share/ShareComponent.h"

#include <filesystem>
#include <system_error>

#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/ShareSdk.h"
#include "platform/uimanager/UIManager.h"

namespace game {

ShareComponent::ShareComponent(std::string persistentDataPath) : dataPath_(std::move(persistentDataPath)) {}

// The callbacks test expired(), which turns true when alive_ is destroyed along with the other
// members.
ShareComponent::~ShareComponent() { *alive_ = false; }

void ShareComponent::OnInit() {
  sl::FrameworkComponent::OnInit();
  sl::Runtime* rt = MainGame::Runtime();
  // The check keeps a start without a share service quiet; Init itself would log a warning.
  if (rt && rt->Find<sl::sdk::ShareSdk>()) Init();
}

void ShareComponent::Shutdown() {
  *alive_ = false;
  // Replacing the pointer expires every weak pointer handed out so far, which cuts off pending
  // captures, list tasks and result handlers. The new flag lets a later Init or share work again.
  alive_ = std::make_shared<bool>(true);
  sl::FrameworkComponent::Shutdown();
}

sl::sdk::ShareSdk* ShareComponent::Service() const {
  if (shareSdk_) return shareSdk_;
  // Looked up on each call while nothing is cached, so a service that appears later can still
  // share; its result handlers are registered only by Init.
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->Find<sl::sdk::ShareSdk>() : nullptr;
}

void ShareComponent::Init() {
  sl::Runtime* rt = MainGame::Runtime();
  shareSdk_ = rt ? rt->Find<sl::sdk::ShareSdk>() : nullptr;
  if (!shareSdk_) {
    sl::Log::Warning("ShareComponent: there is no share service; sharing is not offered.");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  shareSdk_->SetShareResultHandler([this, alive](int, sl::sdk::ShareState state, sl::sdk::SharePlatform,
                                                 const sl::json::Json& result) {
    if (!alive.expired()) OnResult("share result :", state, result);
  });
  shareSdk_->SetUserInfoResultHandler([this, alive](int, sl::sdk::ShareState state, sl::sdk::SharePlatform,
                                                    const sl::json::Json& result) {
    if (!alive.expired()) OnResult("get user info result :", state, result);
  });
  shareSdk_->SetRestoreSceneHandler([alive](const sl::sdk::RestoredScene& scene) {
    if (alive.expired()) return;
    if (scene.customParams) {
      sl::Log::Info("OnRestoreScene path: " + scene.path + " params: " + scene.customParams->dump());
    } else {
      sl::Log::Info("OnRestoreScene path: " + scene.path + " params: none");
    }
  });
}

void ShareComponent::OnResult(const char* what, sl::sdk::ShareState state, const sl::json::Json& result) {
  auto field = [&](const char* key) -> std::string {
    auto it = result.find(key);
    if (it == result.end()) return {};
    // Text is logged without JSON quotes and any other value as JSON; a missing key has already
    // given an empty string.
    return it->is_string() ? it->get<std::string>() : it->dump();
  };
  switch (state) {
    case sl::sdk::ShareState::Success:
      sl::Log::Info(std::string(what) + "\n" + result.dump());
      break;
    case sl::sdk::ShareState::Fail:
      sl::Log::Info("fail! throwable stack = " + field("stack") + "; error msg = " + field("msg"));
      break;
    case sl::sdk::ShareState::Cancel:
      sl::Log::Info("cancel !");
      break;
    default:
      break;
  }
}

sl::sdk::ShareContent ShareComponent::BuildContent() const {
  sl::sdk::ShareContent content;
  content.text = "this is a test string.";
  content.title = "test title";
  content.imagePath = sharepath;
  content.type = sl::sdk::ShareContentType::Image;
  content.clientShare = true;
  return content;
}

bool ShareComponent::CaptureScreen() {
  sl::Runtime* rt = MainGame::Runtime();
  sharepath = (dataPath_.empty() ? std::string(".") : dataPath_) + "/" + kFileName;
  std::error_code ec;
  // The old picture goes first, so a failed capture cannot leave an earlier screen under the same
  // name. The error_code overloads report a file system error without throwing.
  if (std::filesystem::exists(sharepath, ec)) {
    std::filesystem::remove(sharepath, ec);
    sl::Log::Info(std::string(kFileName) + " deleted first!");
  }
  shotReady_ = false;
  auto* renderer = rt ? rt->Find<sl::render::Renderer>() : nullptr;
  if (!renderer) {
    sl::Log::Warning("ShareComponent: there is no renderer to take the screenshot with; nothing is shared.");
    return false;
  }
  // Numbers this capture. If a second share starts while capture 1 is pending, shotSerial_ becomes
  // 2, and the first callback sees 1 and returns without writing the file or setting shotReady_.
  int serial = ++shotSerial_;
  std::weak_ptr<bool> alive = alive_;
  std::string path = sharepath;
  renderer->RequestCapture([this, alive, serial, path](const sl::render::PixelBuffer& picture) {
    if (alive.expired() || serial != shotSerial_) return;
    if (sl::render::SavePng(picture, path)) {
      shotReady_ = true;
      sl::Log::Info("Screenshot saved: " + path);
    }
  });
  return true;
}

void ShareComponent::ShowPlatformList() {
  sl::UIManager* ui = MainGame::UI();
  auto closeForm = [] {
    if (sl::UIManager* u = MainGame::UI()) UIExtension::CloseUIForm(*u, UIType::ShareUI);
  };
  if (!CaptureScreen()) {
    if (ui) closeForm();
    return;
  }
  TaskComponent* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Error("ShareComponent: there is no task scheduler; the share list cannot be shown.");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // Read after CaptureScreen, which has just raised it, so the task holds the number of its own
  // picture.
  int serial = shotSerial_;
  tasks->AddFrameTask(
      kListDelayFrames,
      [this, alive, serial, closeForm] {
        if (alive.expired()) return;
        // A task overtaken by a newer share skips the list and leaves it to the newer task, but
        // still closes the form below.
        if (serial == shotSerial_) {
          sl::sdk::ShareSdk* service = Service();
          if (!shotReady_) {
            sl::Log::Warning("ShareComponent: the screenshot was not written; nothing is shared.");
          } else if (!service) {
            sl::Log::Warning("ShareComponent: there is no share service; nothing is shared.");
          } else {
            service->ShowPlatformList({}, BuildContent(), kListX, kListY);
          }
        }
        closeForm();
      },
      1);
}

void ShareComponent::ShareContent() {
  // Takes no new screenshot: the content points to the path set by the last CaptureScreen, which
  // is empty before the first.
  if (sl::sdk::ShareSdk* service = Service()) {
    service->Share(sl::sdk::SharePlatform::QQ, BuildContent());
  } else {
    sl::Log::Warning("ShareComponent: there is no share service.");
  }
}

void ShareComponent::ShowShareContentEditor() {
  if (sl::sdk::ShareSdk* service = Service()) {
    service->ShowShareContentEditor(sl::sdk::SharePlatform::QQ, BuildContent());
  } else {
    sl::Log::Warning("ShareComponent: there is no share service.");
  }
}

}  // namespace game
