#pragma once
// Plays a highlight video into the image widget "VideoImage": on opening
// the built-in clip "MYZVideo", and the list row's own address on
// "PlayerBtn". Pictures come from the video decoder (FFmpeg when built
// with it); the VideoPlayer keeps the time. Closing the form, by
// "CloseBtn" or otherwise, stops the video.
//
// Only two kinds of source are played: an https address, and a file inside
// the content root named by its asset path. Anything else (another scheme,
// a path that would leave the root, a missing file) is refused with a
// logged error and nothing plays.
#include <any>
#include <memory>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class VideoDecoder;
class VideoImage;
class VideoPlayer;
struct VideoFrame;
}  // namespace sl

namespace game {

class VideoCellData;

class VideoUI : public sl::Cloneable<VideoUI, UGUIForm> {
 public:
  static constexpr const char* kBuiltInClip = "Assets/GameResources/Videos/MYZVideo.mp4";
  static constexpr int kMaxWidth = 480;

  VideoUI();
  VideoUI(const VideoUI& other);
  ~VideoUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  // Plays a source (see above); false when it was refused.
  bool Play(const std::string& source);
  void PlayerBtn_OnClick();
  void Stop();

  sl::VideoPlayer* Player() const { return player_.get(); }
  sl::VideoImage* Image() const { return image_; }
  const VideoCellData* data() const { return data_; }

 private:
  std::unique_ptr<sl::VideoPlayer> player_;
  std::unique_ptr<sl::VideoDecoder> decoder_;
  std::unique_ptr<sl::VideoFrame> frame_;
  sl::VideoImage* image_ = nullptr;
  const VideoCellData* data_ = nullptr;
};

}  // namespace game
