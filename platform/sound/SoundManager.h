#pragma once
// Sound groups and the sounds playing in them.
//
//   auto& sound = runtime.Emplace<sl::SoundManager>(runtime);
//   sound.AddSoundGroup("Music", 2);          // two agents: music cross-fades
//   sl::PlaySoundParams p; p.Loop = true; p.Priority = 64; p.FadeInSeconds = 1;
//   auto id = sound.PlaySound("Assets/GameResources/Music/bgm.mp3", "Music", 20, p);
//   sound.StopSound(*id, 1.0);                // fades out over 1 s, then stops
//
// PlaySound gives the sound's serial id at once (from 1) and loads the clip
// through the ResourceManager; the sound starts when the load is answered (a
// later step, Phase::Loaders) on the agent its group gives it (SoundGroup),
// and PlaySoundSuccessEventArgs is fired. A clip that does not load, or a
// sound no agent will take, is a logged warning and PlaySoundFailureEventArgs.
// An unknown group is a logged error and gives no id. A sound stopped while
// loading never plays.
//
// Fades (fade-in, stop and pause with fade-out, resume with fade-in) run on
// real time, whatever the game's time scale, in Phase::Sound: a fade asked
// for in one frame starts to move in the next, by the real time between the
// two frames. The output (NullSoundOutput unless another is set) is updated
// in the same phase; a sound that has ended frees its agent there.
//
// Clip lengths come from AudioClipInfo; the manager registers it as the asset
// decoder "AudioClip", so any loader can ask a loaded clip for its length.
// Main thread only.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/Asset.h"
#include "platform/media/AudioClipInfo.h"
#include "platform/media/MediaManifest.h"
#include "platform/sound/ISoundOutput.h"
#include "platform/sound/NullSoundOutput.h"
#include "platform/sound/PlaySoundParams.h"
#include "platform/sound/SoundAgent.h"
#include "platform/sound/SoundEvents.h"
#include "platform/sound/SoundGroup.h"

namespace sl {

class Runtime;

class SoundManager {
 public:
  static constexpr const char* kAudioClipDecoder = "AudioClip";

  explicit SoundManager(Runtime& runtime);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  ISoundOutput& Output() const { return *output_; }
  // The null mixer when it is the output; null otherwise.
  NullSoundOutput* GetNullOutput() const { return dynamic_cast<NullSoundOutput*>(output_.get()); }
  // Stops every sound and moves every agent to a channel of the new output.
  void SetOutput(std::unique_ptr<ISoundOutput> output);
  // Lengths of clips that cannot be measured (compressed ones).
  void SetMediaManifest(std::shared_ptr<const MediaManifest> manifest);
  // The length of a loaded clip, in seconds (0 when unknown, logged).
  AudioClipInfo GetClipInfo(const Asset& asset) const;

  // ---- groups ----
  // False (with a warning) for an empty or taken name.
  bool AddSoundGroup(const std::string& soundGroupName, int agentCount = 1, bool avoidBeingReplacedBySamePriority = false,
                     bool mute = false, float volume = 1.0f);
  bool AddSoundAgent(const std::string& soundGroupName);
  bool HasSoundGroup(std::string_view soundGroupName) const { return GetSoundGroup(soundGroupName) != nullptr; }
  SoundGroup* GetSoundGroup(std::string_view soundGroupName) const;
  std::vector<SoundGroup*> GetAllSoundGroups() const;
  int SoundGroupCount() const { return static_cast<int>(groups_.size()); }

  // ---- sounds ----
  // `priority` is the asset load's; the sound's own is params.Priority.
  std::optional<int> PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority = 0,
                               PlaySoundParams params = {}, std::any userData = {});
  // A loading sound is cancelled; a playing one stops, at once or after a
  // fade-out. False when no such sound is loading or playing.
  bool StopSound(int serialId, double fadeOutSeconds = 0.0);
  void StopAllLoadedSounds(double fadeOutSeconds = 0.0);
  void StopAllLoadingSounds();
  bool PauseSound(int serialId, double fadeOutSeconds = 0.0);
  bool ResumeSound(int serialId, double fadeInSeconds = 0.0);

  bool IsLoadingSound(int serialId) const { return loading_.count(serialId) != 0; }
  std::vector<int> GetAllLoadingSoundSerialIds() const;
  // Holding an agent (paused sounds included, stopping ones too until silent).
  bool IsPlayingSound(int serialId) const { return GetSoundAgent(serialId) != nullptr; }
  const SoundAgent* GetSoundAgent(int serialId) const;

  // The frame work, run by the manager's hook.
  void Update();

 private:
  struct Pending {
    int serialId = 0;
    std::string assetName;
    std::string groupName;
    PlaySoundParams params;
    std::any userData;
    double startTime = 0.0;
  };

  SoundAgent* FindAgent(int serialId) const;
  void OnLoadSuccess(int serialId, const std::shared_ptr<const Asset>& asset);
  void OnLoadFailure(int serialId, const std::string& error);
  void ReportFailure(const Pending& p, PlaySoundErrorCode code, const std::string& error);
  void FireEvent(std::shared_ptr<GameEventArgs> e);
  double Now() const;

  Runtime& runtime_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int hookId_ = 0;
  std::unique_ptr<ISoundOutput> output_;
  // Shared with the decoder, which may outlive the manager.
  std::shared_ptr<std::shared_ptr<const MediaManifest>> manifest_ =
      std::make_shared<std::shared_ptr<const MediaManifest>>();
  std::vector<std::unique_ptr<SoundGroup>> groups_;
  std::map<int, Pending> loading_;
  int nextSerialId_ = 1;
};

}  // namespace sl
