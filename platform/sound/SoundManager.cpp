/*
 * Turns play requests into sounds on agents, in two steps around an asset load. PlaySound checks
 * its arguments, records a pending entry under a new serial id and asks for the asset; when the
 * load succeeds, the entry is taken out, an agent is picked and the sound starts. The serial id is
 * the one handle throughout: it is found first among the loading entries, later on an agent.
 * Removing the pending entry is how a sound is cancelled before it starts. A hook in the sound
 * phase steps the output and then the agents, on unscaled time.
 */
#include "platform/sound/SoundManager.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"

namespace sl {

const char* PlaySoundErrorCodeName(PlaySoundErrorCode code) {
  switch (code) {
    case PlaySoundErrorCode::Unknown: return "Unknown";
    case PlaySoundErrorCode::SoundGroupNotExist: return "SoundGroupNotExist";
    case PlaySoundErrorCode::SoundGroupHasNoAgent: return "SoundGroupHasNoAgent";
    case PlaySoundErrorCode::LoadAssetFailure: return "LoadAssetFailure";
    case PlaySoundErrorCode::IgnoredDueToLowPriority: return "IgnoredDueToLowPriority";
  }
  return "Unknown";
}

namespace {

// Called from the constructor and again for each request, so the decoder also gets registered when
// the resource manager appears after this object. The check keeps it from being registered twice.
void EnsureDecoder(ResourceManager& resources,
                   const std::shared_ptr<std::shared_ptr<const MediaManifest>>& manifest) {
  if (resources.Decoders()->Has(SoundManager::kAudioClipDecoder)) return;
  // The decoder reads the manifest through a shared holder, so one set later is used without
  // registering again. It keeps only a weak reference; once the holder is gone, clips are decoded
  // with a null manifest.
  std::weak_ptr<std::shared_ptr<const MediaManifest>> weak = manifest;
  resources.RegisterDecoder<AudioClipInfo>(
      SoundManager::kAudioClipDecoder,
      [weak](const Asset& asset, std::string&) -> std::shared_ptr<const AudioClipInfo> {
        std::shared_ptr<const MediaManifest> m;
        if (auto holder = weak.lock()) m = *holder;
        return std::make_shared<AudioClipInfo>(AudioClipInfo::FromBytes(asset.Path(), asset.Bytes(), m.get()));
      });
}

}  // namespace

SoundManager::SoundManager(Runtime& runtime) : runtime_(runtime), output_(std::make_unique<NullSoundOutput>()) {
  hookId_ = runtime_.AddHook(Phase::Sound, [this] { Update(); }, "SoundManager.Update");
  if (auto* resources = runtime_.Find<ResourceManager>()) EnsureDecoder(*resources, manifest_);
}

// The hook captures this, so it must be removed before the object goes away.
SoundManager::~SoundManager() { runtime_.RemoveHook(hookId_); }

double SoundManager::Now() const { return runtime_.clock().UnscaledTime(); }

void SoundManager::SetOutput(std::unique_ptr<ISoundOutput> output) {
  if (!output) {
    Log::Warning("A sound output cannot be empty; the current one is kept.");
    return;
  }
  // Sounds are stopped on the old output while it still exists, since agents hold a plain pointer
  // to it. Channel ids belong to one output, so each agent then needs the new pointer and a new
  // channel together. Sounds still loading are untouched and start on the new output.
  for (auto& g : groups_) {
    for (auto& a : g->agents_) a->Stop(0.0, Now());
  }
  output_ = std::move(output);
  for (auto& g : groups_) {
    for (auto& a : g->agents_) {
      a->output_ = output_.get();
      a->channel_ = output_->CreateChannel(g->Name());
    }
  }
}

// Replaces the manifest inside the holder, not the holder itself, which the registered decoder
// refers to.
void SoundManager::SetMediaManifest(std::shared_ptr<const MediaManifest> manifest) { *manifest_ = std::move(manifest); }

AudioClipInfo SoundManager::GetClipInfo(const Asset& asset) const {
  return AudioClipInfo::FromBytes(asset.Path(), asset.Bytes(), manifest_->get());
}

// ------------------------------------------------------------------ groups

bool SoundManager::AddSoundGroup(const std::string& soundGroupName, int agentCount,
                                 bool avoidBeingReplacedBySamePriority, bool mute, float volume) {
  if (soundGroupName.empty() || HasSoundGroup(soundGroupName)) {
    Log::Warning("Sound group '" + soundGroupName + "' cannot be added: the name is empty or taken.");
    return false;
  }
  groups_.push_back(std::unique_ptr<SoundGroup>(
      new SoundGroup(soundGroupName, avoidBeingReplacedBySamePriority, mute, volume)));
  // A count of 0 or less leaves the group without agents; its sounds then fail after loading with
  // SoundGroupHasNoAgent.
  for (int i = 0; i < agentCount; ++i) AddSoundAgent(soundGroupName);
  return true;
}

bool SoundManager::AddSoundAgent(const std::string& soundGroupName) {
  SoundGroup* g = GetSoundGroup(soundGroupName);
  if (!g) {
    Log::Warning("Sound group '" + soundGroupName + "' is not exist; no agent added.");
    return false;
  }
  int channel = output_->CreateChannel(soundGroupName);
  g->agents_.push_back(std::unique_ptr<SoundAgent>(new SoundAgent(*g, output_.get(), channel)));
  return true;
}

SoundGroup* SoundManager::GetSoundGroup(std::string_view soundGroupName) const {
  for (const auto& g : groups_) {
    if (g->Name() == soundGroupName) return g.get();
  }
  return nullptr;
}

std::vector<SoundGroup*> SoundManager::GetAllSoundGroups() const {
  std::vector<SoundGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

// ------------------------------------------------------------------ sounds

std::optional<int> SoundManager::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                                           int priority, PlaySoundParams params, std::any userData) {
  // These two checks fail before a serial id exists, so they return nothing and fire no event.
  // Later failures are reported by event under the returned id.
  if (soundAssetName.empty()) {
    Log::Error("Sound asset name is invalid.");
    return std::nullopt;
  }
  if (!GetSoundGroup(soundGroupName)) {
    Log::Error("Sound group '" + soundGroupName + "' is not exist.");
    return std::nullopt;
  }
  Pending p;
  p.serialId = nextSerialId_++;
  p.assetName = soundAssetName;
  p.groupName = soundGroupName;
  p.params = params;
  p.userData = std::move(userData);
  p.startTime = Now();
  // Copied out because p is moved into the map on the next line.
  int serialId = p.serialId;
  // The entry must exist before the load is requested, because both load callbacks look it up and
  // do nothing without it.
  loading_.emplace(serialId, std::move(p));

  ResourceManager* resources = runtime_.Find<ResourceManager>();
  if (!resources) {
    std::weak_ptr<int> alive = alive_;
    runtime_.RunNext(
        Phase::Loaders,
        [this, alive, serialId] {
          // The runtime may run this after the manager is gone; the weak pointer keeps it from
          // touching a dead this.
          if (!alive.expired()) OnLoadFailure(serialId, "there is no resource manager to load it");
        },
        "SoundManager.NoResources");
    return serialId;
  }
  EnsureDecoder(*resources, manifest_);
  LoadAssetCallbacks cb;
  cb.Success = [this, serialId](const std::string&, std::shared_ptr<const Asset> asset, double, const std::any&) {
    OnLoadSuccess(serialId, asset);
  };
  cb.Failure = [this, serialId](const std::string&, LoadResourceStatus status, const std::string& error,
                                const std::any&) {
    OnLoadFailure(serialId, std::string("status '") + LoadResourceStatusName(status) + "', " + error);
  };
  // The priority argument orders the load only; params.Priority decides which agent the sound may
  // take.
  resources->LoadAsset(soundAssetName, priority, std::move(cb), {}, alive_, kAudioClipDecoder);
  return serialId;
}

void SoundManager::OnLoadSuccess(int serialId, const std::shared_ptr<const Asset>& asset) {
  auto it = loading_.find(serialId);
  if (it == loading_.end()) return;  // stopped while loading
  Pending p = std::move(it->second);
  // Taken out before the checks below, so a sound that fails leaves no loading entry behind.
  loading_.erase(it);
  // The group is looked up again by name because agents may have been added, or taken by other
  // sounds, while the asset loaded.
  SoundGroup* group = GetSoundGroup(p.groupName);
  if (!group) {
    ReportFailure(p, PlaySoundErrorCode::SoundGroupNotExist, "Sound group '" + p.groupName + "' is not exist.");
    return;
  }
  if (group->SoundAgentCount() == 0) {
    ReportFailure(p, PlaySoundErrorCode::SoundGroupHasNoAgent,
                  "Sound group '" + p.groupName + "' has no sound agent.");
    return;
  }
  SoundAgent* agent = group->PickAgent(p.params.Priority);
  if (!agent) {
    ReportFailure(p, PlaySoundErrorCode::IgnoredDueToLowPriority,
                  "every agent of sound group '" + p.groupName + "' plays a sound of higher priority");
    return;
  }
  double now = Now();
  // Cuts the old sound without a fade, even one already fading out. Its serial id then no longer
  // finds an agent, and no event is fired for it here.
  if (agent->IsPlaying()) agent->Stop(0.0, now);  // replaced
  SoundClip clip;
  clip.Name = p.assetName;
  // The clip shares ownership of the asset, so the data stays alive while the agent holds the
  // clip.
  clip.Data = asset;
  if (auto info = asset->Decoded<AudioClipInfo>(kAudioClipDecoder)) {
    clip.Length = info->length;
  } else {
    // Works the length out from the bytes when the asset carries no decoded clip info.
    clip.Length = GetClipInfo(*asset).length;
  }
  agent->Play(p.serialId, clip, p.params, now);

  auto e = std::make_shared<PlaySoundSuccessEventArgs>();
  e->SerialId = p.serialId;
  e->SoundAssetName = p.assetName;
  e->SoundGroupName = p.groupName;
  // Covers the load: a request at 10.0 that starts at 10.5 reports 0.5.
  e->Duration = now - p.startTime;
  e->UserData = p.userData;
  // Fired after Play, so a handler can already find the agent by its serial id.
  FireEvent(std::move(e));
}

void SoundManager::OnLoadFailure(int serialId, const std::string& error) {
  auto it = loading_.find(serialId);
  // A sound stopped while loading reports no failure.
  if (it == loading_.end()) return;
  Pending p = std::move(it->second);
  loading_.erase(it);
  ReportFailure(p, PlaySoundErrorCode::LoadAssetFailure, "Load sound failure: " + error);
}

void SoundManager::ReportFailure(const Pending& p, PlaySoundErrorCode code, const std::string& error) {
  Log::Warning("Can not play sound '" + p.assetName + "' (serial id " + std::to_string(p.serialId) + ", " +
               PlaySoundErrorCodeName(code) + "): " + error);
  auto e = std::make_shared<PlaySoundFailureEventArgs>();
  e->SerialId = p.serialId;
  e->SoundAssetName = p.assetName;
  e->SoundGroupName = p.groupName;
  e->Params = p.params;
  e->ErrorCode = code;
  e->ErrorMessage = error;
  e->UserData = p.userData;
  FireEvent(std::move(e));
}

void SoundManager::FireEvent(std::shared_ptr<GameEventArgs> e) {
  // Without an event pool the event is dropped; for failures the log warning remains.
  if (auto* pool = runtime_.Find<EventPool>()) pool->Fire(std::move(e), this);
}

SoundAgent* SoundManager::FindAgent(int serialId) const {
  for (const auto& g : groups_) {
    if (SoundAgent* a = g->FindAgent(serialId)) return a;
  }
  return nullptr;
}

const SoundAgent* SoundManager::GetSoundAgent(int serialId) const { return FindAgent(serialId); }

bool SoundManager::StopSound(int serialId, double fadeOutSeconds) {
  // Dropping the entry cancels a loading sound, and the fade time has no use. The load itself is
  // not called off; its callback finds no entry and returns.
  if (loading_.erase(serialId) != 0) return true;
  SoundAgent* agent = FindAgent(serialId);
  if (!agent) return false;
  agent->Stop(fadeOutSeconds, Now());
  return true;
}

void SoundManager::StopAllLoadedSounds(double fadeOutSeconds) {
  for (auto& g : groups_) {
    for (auto& a : g->agents_) a->Stop(fadeOutSeconds, Now());
  }
}

void SoundManager::StopAllLoadingSounds() { loading_.clear(); }

bool SoundManager::PauseSound(int serialId, double fadeOutSeconds) {
  SoundAgent* agent = FindAgent(serialId);
  // Repeats the agent's own conditions so the result tells whether anything was paused. A sound
  // still loading has no agent yet, so it gives false.
  if (!agent || agent->IsPaused() || agent->IsStopping()) return false;
  agent->Pause(fadeOutSeconds, Now());
  return true;
}

bool SoundManager::ResumeSound(int serialId, double fadeInSeconds) {
  SoundAgent* agent = FindAgent(serialId);
  if (!agent || !agent->IsPaused()) return false;
  agent->Resume(fadeInSeconds, Now());
  return true;
}

std::vector<int> SoundManager::GetAllLoadingSoundSerialIds() const {
  std::vector<int> out;
  for (const auto& [serial, p] : loading_) out.push_back(serial);
  return out;
}

void SoundManager::Update() {
  // The output goes first so that a clip ending in this step is seen by its agent, and the agent
  // freed, in the same frame.
  output_->Update(runtime_.clock().UnscaledDeltaTime());
  // Read once so that all agents' fades are measured against the same moment.
  double now = Now();
  for (auto& g : groups_) {
    for (auto& a : g->agents_) a->Update(now);
  }
}

}  // namespace sl
