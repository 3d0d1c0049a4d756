#pragma once
// The quotation rating: the player listens to 穆青禾's clip, then holds the
// record button for as long as the clip lasts (nothing is recorded: only the
// hold counts). After a staged wait of four seconds the result shows her
// comment, the score and the favour on offer; the player takes it, takes
// twice as much after a rewarded video, or watches a video to try again. A
// video can also skip the recording for a good score.
//
// Each opening starts clean: the panels are hidden, the waits of an earlier
// opening are cancelled and its result can no longer be taken, so a result
// is only ever taken for the quotation it was rated for, and only once. The
// hold is timed on the monotonic clock, which a server time sync does not
// move.
//
// Layout: "SafePanel" holding "MessageBody", "PlayBtn", "StartBtn", "AdBtn",
// "CloseBtn"; the recording panel "VoiceStartBg" with the hold button
// "VoiceStartBtn" and the hint "VoiceStartMessage"; the waiting panel
// "VoiceEndBg" with "VoiceEndMessage"; the result panel "VoiceClearBg" with
// "VoiceClearMessage", "VoiceClearGrade", "VoiceClearRetryBtn",
// "VoiceClearEndBtn" (its text "VoiceClearEndMessage") and
// "VoiceClearDoubleBtn". The result panel covers the close button.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Random;
class Text;
}  // namespace sl

namespace game {

class MQHAnaCellData;
class MuQingHeYuLuPrototype;

class MQHVoiceUI : public sl::Cloneable<MQHVoiceUI, UGUIForm> {
 public:
  static constexpr const char* kClipFormat = "Assets/GameResources/Sounds/{0}.ogg";
  static constexpr const char* kSoundGroup = "MQHAudio";
  static constexpr const char* kListening = "穆老师正在听录音...";
  static constexpr const char* kScoring = "穆老师正在打分...";
  static constexpr const char* kTakeFormat = "领取好感度+";
  static constexpr const char* kAdFailed = "请检查网络环境或重启游戏";
  static constexpr float kWaitSeconds = 2.0f;

  // One rating: what it was for and what it offers; taken at most once.
  struct Rating {
    MQHAnaCellData* data = nullptr;
    std::string grade;
    int love = 0;
    int tier = 0;
    bool taken = false;
  };

  MQHVoiceUI() = default;
  MQHVoiceUI(const MQHVoiceUI& other) : Cloneable(other) {}
  ~MQHVoiceUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void PlayToggle();
  void StartRecording();
  void VoiceStartBtnDown();
  void VoiceStartBtnUp();
  void AdBtn_OnClick();
  void VoiceClearRetryBtn_OnClick();
  void VoiceClearEndBtn_OnClick();
  void VoiceClearDoubleBtn_OnClick();

  // The tier (1..3) of a timing difference of `d` seconds.
  static int TierOf(const MuQingHeYuLuPrototype& row, float d);
  // The tier of a score given by a skip video.
  static int TierOfScore(const MuQingHeYuLuPrototype& row, int score);

  void SetRandom(sl::Random* random) { random_ = random; }
  float soundLength() const { return soundLength_; }
  const MQHAnaCellData* data() const { return data_; }
  const Rating* CurrentRating() const { return rating_.get(); }
  int playingSoundId() const { return playingSoundId_; }

 private:
  void ResetPanels();
  void CancelWaits();
  void Rate(int tier, int score);
  void ShowRating();
  static void Take(Rating& rating, int times);
  void CloseAfterTake();
  void StopClip();
  void LoadClipLength();
  double NowSeconds() const;
  sl::Random& Rng() const;

  sl::Text* MessageBody = nullptr;
  sl::GameObject* VoiceStartBg = nullptr;
  sl::GameObject* VoiceStartMessage = nullptr;
  sl::GameObject* VoiceEndBg = nullptr;
  sl::Text* VoiceEndMessage = nullptr;
  sl::GameObject* VoiceClearBg = nullptr;
  sl::Text* VoiceClearMessage = nullptr;
  sl::Text* VoiceClearGrade = nullptr;
  sl::Text* VoiceClearEndMessage = nullptr;

  std::string path;
  MQHAnaCellData* data_ = nullptr;
  int playingSoundId_ = -1;
  float soundLength_ = 0.f;
  bool state = false;
  double startTime = -1.0;
  double endTime = -1.0;
  int openToken_ = 0;
  std::string waitTask1_, waitTask2_;
  std::shared_ptr<Rating> rating_;
  sl::Random* random_ = nullptr;
};

}  // namespace game
