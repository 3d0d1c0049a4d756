#pragma once
// The game's sound groups on the runtime's SoundManager, with the mute flag
// and volume the player left them at (kept by SoundExtension in the settings
// store).
//
//   "Music"     2 agents: a new music fades in while the old one fades out
//   "MQHAudio"  1 agent: the celebrity's voice lines, one at a time
//   "Sound"     4 agents: effects of the game's scenes
//   "UISound"   2 agents: clicks and other feedback of the forms
//
// Install is run once at start-up (GameSetup::Install); it makes the
// SoundManager when the runtime has none, adds the groups that are missing
// and forgets any music remembered from an earlier run.
#include <array>

namespace sl {
class Runtime;
class Settings;
class SoundManager;
}  // namespace sl

namespace game {

struct GameSoundGroup {
  const char* Name;
  int AgentCount;
};

class GameSoundGroups {
 public:
  static constexpr std::array<GameSoundGroup, 4> kGroups{{
      {"Music", 2},
      {"MQHAudio", 1},
      {"Sound", 4},
      {"UISound", 2},
  }};

  static sl::SoundManager& Install(sl::Runtime& runtime);
  // Sets each group's mute flag and volume from the settings store; a group
  // without a stored value is left unmuted at full volume.
  static void ApplySettings(sl::SoundManager& sound, const sl::Settings& settings);
};

}  // namespace game
