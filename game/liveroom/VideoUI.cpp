/*
 * Ties a player, which keeps the time, to a decoder, which turns a time into a picture, and to an
 * image widget that shows it. OnInit makes these objects, so it has to run before Play and
 * OnUpdate can use them. Play checks the source, hands it to the player and then to the decoder,
 * and starts the clock. From then on OnUpdate asks for the picture at the player's position, and
 * Stop ends both sides together.
 */
#include "game/liveroom/VideoUI.h"

#include <filesystem>

#include "game/liveroom/LiveRoomAccess.h"
#include "platform/framework/ResourceManager.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoImage.h"
#include "platform/media/VideoPlayer.h"

namespace game {

using namespace liveroom;

VideoUI::VideoUI() = default;
// Only the base part is copied. The members start out null, and the copy gets its own player,
// decoder and frame from its own OnInit.
VideoUI::VideoUI(const VideoUI& other) : Cloneable(other) {}
VideoUI::~VideoUI() = default;

void VideoUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (sl::GameObject* go = ChildAt(root, "VideoImage", "VideoUI")) image_ = go->GetComponent<sl::VideoImage>();
  if (sl::Runtime* rt = MainGame::Runtime()) player_ = std::make_unique<sl::VideoPlayer>(*rt);
  decoder_ = sl::VideoDecoder::Make(kMaxWidth);
  frame_ = std::make_unique<sl::VideoFrame>();
  if (sl::GameObject* go = ChildAt(root, "CloseBtn", "VideoUI")) {
    UIExtension::AddClick(*go, [this] {
      Stop();
      if (Available()) Close(false);
    });
  }
  if (sl::GameObject* go = ChildAt(root, "PlayerBtn", "VideoUI")) UIExtension::AddClick(*go, [this] { PlayerBtn_OnClick(); });
}

void VideoUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (sl::GameObject* safe = Owner().Find("SafePanel")) MakePanelSafe(safe->Transform());
  data_ = nullptr;
  // The pointer form of any_cast gives null for another type instead of throwing. A form opened
  // without a row therefore keeps data_ null, and PlayerBtn_OnClick does nothing.
  if (auto* const* d = std::any_cast<const VideoCellData*>(&userData)) data_ = *d;
  Play(kBuiltInClip);
}

void VideoUI::PlayerBtn_OnClick() {
  if (!data_) return;
  Play(data_->url);
}

bool VideoUI::Play(const std::string& source) {
  Stop();
  if (!player_) return false;
  std::string target;
  bool url = false;
  if (source.rfind("https://", 0) == 0) {
    if (!sl::VideoPlayer::IsAcceptedUrl(source)) {
      sl::Log::Error("VideoUI: the video address is refused.");
      return false;
    }
    target = source;
    url = true;
  } else if (source.find("://") != std::string::npos) {
    sl::Log::Error("VideoUI: only https addresses and the game's own videos are played.");
    return false;
  } else {
    auto* resources = MainGame::Resource();
    auto path = resources ? resources->ResolvePath(source) : std::nullopt;
    // With an error code the file check returns false on a file system error instead of throwing.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
      sl::Log::Error("VideoUI: the video '" + source + "' is not among the game's files.");
      return false;
    }
    target = *path;
  }
  if (!(url ? player_->SetUrl(target) : player_->SetFile(target))) return false;
  std::string error;
  // A decoder that cannot open the source does not stop playback: the clock still runs and
  // OnUpdate shows no pictures. The error is logged only when this decoder is able to decode at
  // all.
  if (decoder_->Open(target, &error)) {
    if (decoder_->Duration() > 0) player_->SetDuration(decoder_->Duration());
  } else if (decoder_->Decodes()) {
    sl::Log::Error("VideoUI: " + error);
  }
  *frame_ = sl::VideoFrame{};
  player_->Play();
  return true;
}

void VideoUI::Stop() {
  if (player_) player_->Stop();
  if (decoder_) decoder_->Close();
}

void VideoUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!player_ || !player_->IsPlaying() || !decoder_->IsOpen() || !image_) return;
  if (decoder_->FrameAt(player_->Position(), *frame_)) {
    // The widget gets a copy, because frame_ stays the buffer that the next FrameAt call writes
    // into.
    sl::VideoFrame shown = *frame_;
    image_->ShowFrame(std::move(shown));
  }
}

void VideoUI::OnClose(bool isShutdown, const std::any& userData) {
  Stop();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
