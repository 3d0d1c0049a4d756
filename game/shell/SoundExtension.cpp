/*
 * Turns a table row id into a call on the sound manager and keeps the mute flag and volume of
 * sound groups in step with the settings store. The play methods share one path: check the sound
 * layer, look up the row, fill the play parameters, then pass on asset path, group and load
 * priority and return the serial id. Only the music's id is remembered, in s_MusicSerialId,
 * because starting a music has to stop the one before. Mute and SetVolume change the live group
 * first and store the value afterwards.
 */
#include "game/shell/SoundExtension.h"

#include <cmath>
#include <utility>

#include "game/data/SharedRows.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/Constant.h"
#include "game/shell/MainGame.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/Settings.h"
#include "platform/sound/SoundManager.h"

namespace game {
namespace {

// Null when there is no table manager, no table for TRow or no row with this id. The callers treat
// the three cases alike, as a missing row.
template <class TRow>
const TRow* FindRow(int id) {
  const auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<TRow>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

bool HasSoundLayer(const sl::SoundManager* soundComponent) {
  if (soundComponent) return true;
  sl::Log::Error("Sound component is invalid.");
  return false;
}

// The group, or null with the warning for an empty or unknown name.
sl::SoundGroup* FindGroup(sl::SoundManager* soundComponent, const std::string& soundGroupName) {
  if (soundGroupName.empty()) {
    sl::Log::Warning("Sound group is invalid.");
    return nullptr;
  }
  // A null sound layer gets the same warning as an unknown name, so callers need only test the
  // returned group.
  sl::SoundGroup* group = soundComponent ? soundComponent->GetSoundGroup(soundGroupName) : nullptr;
  if (!group) sl::Log::Warning(sl::Format("Sound group '{0}' is invalid.", {soundGroupName}));
  return group;
}

// Writes and saves at once: a volume set just before the game is killed is
// still there at the next start.
template <class Write>
void Store(Write write) {
  // Without a store the group still has its new value for this run; only the next start loses it.
  // Each call saves, so a slider that reports every movement saves every time.
  sl::Settings* settings = MainGame::Setting();
  if (!settings) {
    sl::Log::Warning("There is no settings store; the sound setting is not kept.");
    return;
  }
  write(*settings);
  settings->Save();
}

}  // namespace

// The group name fills the placeholder: "Music" gives "Setting.MusicMuted". Whoever reads the
// setting back must build the same key, so a renamed group loses its stored values.
std::string SoundExtension::MutedKey(const std::string& soundGroupName) {
  return sl::Format(Constant::Setting::SoundGroupMuted, {soundGroupName});
}

std::string SoundExtension::VolumeKey(const std::string& soundGroupName) {
  return sl::Format(Constant::Setting::SoundGroupVolume, {soundGroupName});
}

std::optional<int> SoundExtension::PlayMusic(sl::SoundManager* soundComponent, int musicId, std::any userData) {
  if (!HasSoundLayer(soundComponent)) return std::nullopt;
  // Has to come before s_MusicSerialId is overwritten below: the old music loops, and once its id
  // is lost nothing here could stop it. Asking for the music that is already playing starts it
  // afresh.
  StopMusic(soundComponent);
  const MusicPrototype* row = FindRow<MusicPrototype>(musicId);
  if (!row) {
    sl::Log::Warning(sl::Format("Can not load music '{0}' from data table.", {musicId}));
    return std::nullopt;
  }
  sl::PlaySoundParams params;
  // The row supplies only the asset name and the pitch. With the volume fixed at 1, loudness is
  // left to the group.
  params.Priority = 64;
  params.Loop = true;
  params.VolumeInSoundGroup = 1.0f;
  params.FadeInSeconds = FadeVolumeDuration;
  params.Pitch = row->Pitch;
  params.SpatialBlend = 0.0f;
  s_MusicSerialId = soundComponent->PlaySound(AssetUtility::GetMusicAsset(row->AssetName), MusicGroup,
                                              Constant::AssetPriority::MusicAsset, params, std::move(userData));
  return s_MusicSerialId;
}

void SoundExtension::StopMusic(sl::SoundManager* soundComponent) {
  if (!s_MusicSerialId) return;
  // The id is forgotten below even when the layer is null, so a later PlayMusic does not try to
  // stop a sound from an earlier layer.
  if (soundComponent) soundComponent->StopSound(*s_MusicSerialId, FadeVolumeDuration);
  s_MusicSerialId.reset();
}

std::optional<int> SoundExtension::PlaySound(sl::SoundManager* soundComponent, int soundId, std::any userData) {
  if (!HasSoundLayer(soundComponent)) return std::nullopt;
  const SoundPrototype* row = FindRow<SoundPrototype>(soundId);
  if (!row) {
    sl::Log::Warning(sl::Format("Can not load sound '{0}' from data table.", {soundId}));
    return std::nullopt;
  }
  sl::PlaySoundParams params;
  params.Priority = row->Priority;
  // A row may ask for a loop. The id is not kept here, so the caller must hold on to the returned
  // one to stop such a sound.
  params.Loop = row->Loop;
  params.VolumeInSoundGroup = row->Volume;
  params.Pitch = row->Pitch;
  params.SpatialBlend = row->SpatialBlend;
  return soundComponent->PlaySound(AssetUtility::GetSoundAsset(row->AssetName), SoundGroup,
                                   Constant::AssetPriority::SoundAsset, params, std::move(userData));
}

std::optional<int> SoundExtension::PlayUISound(sl::SoundManager* soundComponent, int uiSoundId, std::any userData) {
  if (!HasSoundLayer(soundComponent)) return std::nullopt;
  const SoundPrototype* row = FindRow<SoundPrototype>(uiSoundId);
  if (!row) {
    sl::Log::Warning(sl::Format("Can not load UI sound '{0}' from data table.", {uiSoundId}));
    return std::nullopt;
  }
  sl::PlaySoundParams params;
  params.Priority = row->Priority;
  // UI sounds come from the same table as the other sounds, but play once and without spatial
  // blend whatever their row says.
  params.Loop = false;
  params.VolumeInSoundGroup = row->Volume;
  params.SpatialBlend = 0.0f;
  return soundComponent->PlaySound(AssetUtility::GetUISoundAsset(row->AssetName), UISoundGroup,
                                   Constant::AssetPriority::UISoundAsset, params, std::move(userData));
}

// Reads the live group, not the settings store, and so does GetVolume. Both log a warning on every
// call for an unknown group.
bool SoundExtension::IsMuted(sl::SoundManager* soundComponent, const std::string& soundGroupName) {
  const sl::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  return group ? group->Mute() : true;
}

float SoundExtension::GetVolume(sl::SoundManager* soundComponent, const std::string& soundGroupName) {
  const sl::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  return group ? group->Volume() : 0.0f;
}

void SoundExtension::Mute(sl::SoundManager* soundComponent, const std::string& soundGroupName, bool mute) {
  sl::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  if (!group) return;
  group->SetMute(mute);
  Store([&](sl::Settings& settings) { settings.SetBool(MutedKey(soundGroupName), mute); });
}

void SoundExtension::SetVolume(sl::SoundManager* soundComponent, const std::string& soundGroupName, float volume) {
  sl::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  if (!group) return;
  // Turns away NaN and both infinities before the group sees them, so neither the live nor the
  // stored volume changes. A finite value out of range goes through: 1.4 becomes 1 in the group,
  // and 1 is stored.
  if (!std::isfinite(volume)) {
    sl::Log::Warning(sl::Format("Sound group '{0}' keeps its volume: the new one is not a number.", {soundGroupName}));
    return;
  }
  group->SetVolume(volume);
  // The group clamps to 0..1; the store keeps what the group really has.
  const float kept = group->Volume();
  Store([&](sl::Settings& settings) { settings.SetFloat(VolumeKey(soundGroupName), kept); });
}

}  // namespace game
