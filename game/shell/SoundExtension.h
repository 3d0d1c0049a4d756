#pragma once
// Music and sounds by the id of a Music or Sound table row: the row gives the
// asset name (turned into a path by AssetUtility), and the operation picks the
// sound group and the play parameters. Only one music plays at a time; a new
// one fades in while the one before fades out, which is why the "Music" group
// has two agents (GameSoundGroups).
//
// The same class keeps each group's mute flag and volume in the settings
// store ("Setting.{0}Muted", "Setting.{0}Volume"), so the next start finds
// them again (GameSoundGroups::Install applies them).
//
//   SoundExtension::PlayMusic(MainGame::Sound(), 1);
//   SoundExtension::PlayUISound(MainGame::Sound(), 1);
//   SoundExtension::SetVolume(MainGame::Sound(), "Sound", 0.5f);
//
// Every operation takes the sound layer first; a null one is logged and
// nothing happens. Main thread only.
#include <any>
#include <optional>
#include <string>

// Complete here so that the usual call, with MainGame::Sound() as the first
// argument, compiles wherever this header is included.
#include "platform/sound/SoundManager.h"

namespace game {

class SoundExtension {
 public:
  // Seconds: the fade-in of every music and the fade-out of a stopped one.
  static constexpr double FadeVolumeDuration = 1.0;
  // The music playing now (or still loading); empty when none.
  static inline std::optional<int> s_MusicSerialId;

  static constexpr const char* MusicGroup = "Music";
  static constexpr const char* SoundGroup = "Sound";
  static constexpr const char* UISoundGroup = "UISound";

  // Stops the current music first, so a missing row leaves silence.
  static std::optional<int> PlayMusic(sl::SoundManager* soundComponent, int musicId, std::any userData = {});
  static void StopMusic(sl::SoundManager* soundComponent);
  static std::optional<int> PlaySound(sl::SoundManager* soundComponent, int soundId, std::any userData = {});
  static std::optional<int> PlayUISound(sl::SoundManager* soundComponent, int uiSoundId, std::any userData = {});

  // An empty or unknown group is logged; it counts as muted, at volume 0.
  static bool IsMuted(sl::SoundManager* soundComponent, const std::string& soundGroupName);
  static float GetVolume(sl::SoundManager* soundComponent, const std::string& soundGroupName);
  // Change the group and store the new value in the settings; an empty or
  // unknown group changes and stores nothing.
  static void Mute(sl::SoundManager* soundComponent, const std::string& soundGroupName, bool mute);
  static void SetVolume(sl::SoundManager* soundComponent, const std::string& soundGroupName, float volume);

  // The settings keys of a group.
  static std::string MutedKey(const std::string& soundGroupName);
  static std::string VolumeKey(const std::string& soundGroupName);
};

}  // namespace game
