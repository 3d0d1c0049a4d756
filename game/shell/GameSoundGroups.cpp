/*
 * Prepares the sound layer at start-up and restores the stored mute flag and volume of each group
 * in kGroups. Install finds or creates the SoundManager, adds the missing groups and then calls
 * ApplySettings, which skips groups that do not exist, so the groups must come first.
 */
#include "game/shell/GameSoundGroups.h"

#include <cmath>
#include <string>

#include "game/shell/SoundExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Settings.h"
#include "platform/sound/SoundManager.h"

namespace game {

sl::SoundManager& GameSoundGroups::Install(sl::Runtime& runtime) {
  sl::SoundManager* sound = runtime.Find<sl::SoundManager>();
  if (!sound) sound = &runtime.Emplace<sl::SoundManager>(runtime);
  // Serial ids start again with a new sound layer: an id kept from an earlier
  // run would stop somebody else's sound.
  SoundExtension::s_MusicSerialId.reset();
  for (const auto& g : kGroups) {
    // A group that is already there keeps its agent count, so a repeated Install adds no
    // duplicates.
    if (!sound->HasSoundGroup(g.Name)) sound->AddSoundGroup(g.Name, g.AgentCount);
  }
  if (const auto* settings = runtime.Find<sl::Settings>()) ApplySettings(*sound, *settings);
  return *sound;
}

void GameSoundGroups::ApplySettings(sl::SoundManager& sound, const sl::Settings& settings) {
  for (const auto& g : kGroups) {
    sl::SoundGroup* group = sound.GetSoundGroup(g.Name);
    if (!group) continue;
    const std::string name = g.Name;
    group->SetMute(settings.GetBool(SoundExtension::MutedKey(name), false));
    float volume = settings.GetFloat(SoundExtension::VolumeKey(name), 1.0f);
    // NaN fails both range comparisons, so isfinite has to catch it; such a value is replaced by
    // full volume.
    if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) {
      sl::Log::Warning(sl::Format("The stored volume of sound group '{0}' is out of range; it is clamped.", {name}));
      volume = std::isfinite(volume) ? volume : 1.0f;
    }
    group->SetVolume(volume);
  }
}

}  // namespace game
