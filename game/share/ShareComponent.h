#pragma once
// Screenshot sharing (MainGame::Share): writes what is on screen to
// "lastss.png" in the persistent data directory and, ten frames later, shows
// the share service's list of platforms with that picture.
//
// The picture comes from the renderer (the runtime service
// sl::render::Renderer): the frame drawn right after the share starts, so it
// holds every form open at that moment. Without a renderer, or when the
// picture could not be written by the time the list is due, nothing is
// offered: a share of a missing or stale picture would be worse than none.
// Share results are only logged; the player gets no message from the game.
#include <memory>
#include <string>

#include "platform/framework/FrameworkComponent.h"
#include "platform/json/Json.h"

namespace sl::sdk {
class ShareSdk;
struct ShareContent;
struct RestoredScene;
enum class ShareState;
enum class SharePlatform;
}  // namespace sl::sdk

namespace game {

class ShareComponent : public sl::FrameworkComponent {
 public:
  static constexpr const char* kFileName = "lastss.png";
  static constexpr int kListDelayFrames = 10;
  static constexpr int kListX = 100;
  static constexpr int kListY = 100;

  // `persistentDataPath`: where the screenshot is written.
  explicit ShareComponent(std::string persistentDataPath = {});
  ~ShareComponent() override;

  // Registers the result handlers with the share service there is at start.
  void OnInit() override;
  void Shutdown() override;

  // Takes the share service of the runtime and registers the result handlers.
  void Init();
  // Screenshot, then the platform list (and the share form closes).
  void ShowPlatformList();
  // Shares the content straight to QQ / opens QQ's share editor.
  void ShareContent();
  void ShowShareContentEditor();

  const std::string& SharePath() const { return sharepath; }
  // Whether the last screenshot asked for has been written.
  bool ScreenshotReady() const { return shotReady_; }

 private:
  // False (logged) when there is no renderer to capture with.
  bool CaptureScreen();
  sl::sdk::ShareContent BuildContent() const;
  sl::sdk::ShareSdk* Service() const;
  void OnResult(const char* what, sl::sdk::ShareState state, const sl::json::Json& result);

  std::string dataPath_;
  std::string sharepath;
  sl::sdk::ShareSdk* shareSdk_ = nullptr;
  bool shotReady_ = false;
  int shotSerial_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
