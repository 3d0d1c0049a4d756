#include "platform/render/SdlSoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/framework/Asset.h"
#include "platform/render/SdlLibrary.h"

namespace sl::render {
namespace {

std::atomic<bool> g_open{false};

int BytesPerSample(Uint16 format) { return SDL_AUDIO_BITSIZE(format) / 8; }

bool OpenDevice(const SoundOutputOptions& o, std::unique_ptr<SdlLibraryLease>& lease, std::string& why) {
  lease = std::make_unique<SdlLibraryLease>(SdlLibrary::Audio, &why);
  if (!lease->Held()) return false;
  if (Mix_OpenAudioDevice(o.frequency, AUDIO_S16SYS, o.channels, o.chunkSize, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    why = Mix_GetError();
    lease.reset();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlSoundOutput> SdlSoundOutput::Open(const SoundOutputOptions& options) {
  if (g_open.exchange(true)) {
    Log::Error("sound output: one is open already");
    return nullptr;
  }
  std::unique_ptr<SdlSoundOutput> out(new SdlSoundOutput());
  std::string why;
  bool opened = OpenDevice(options, out->lease_, why);
  if (!opened && options.fallBackToDummy) {
    Log::Info("sound output: no audio device (" + why + "), playing silently");
    // Overrides an SDL_AUDIODRIVER naming a driver that did not work too.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    opened = OpenDevice(options, out->lease_, why);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (!opened) {
    Log::Error("sound output: " + why);
    g_open = false;
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs nothing; the others are a bonus
  const char* driver = SDL_GetCurrentAudioDriver();
  out->driver_ = driver ? driver : "unknown";
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  Mix_QuerySpec(&out->frequency_, &format, &channels);
  out->bytesPerFrame_ = std::max(1, BytesPerSample(format) * channels);
  Mix_AllocateChannels(0);
  Log::Info("sound output: " + out->driver_ + ", " + std::to_string(out->frequency_) + " Hz");
  return out;
}

SdlSoundOutput::~SdlSoundOutput() {
  Mix_HaltChannel(-1);
  for (auto& [id, c] : channels_) {
    if (c.tail) Mix_FreeChunk(c.tail);
  }
  for (auto& [name, clip] : clips_) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  }
  Mix_AllocateChannels(0);
  Mix_CloseAudio();
  Mix_Quit();
  lease_.reset();
  g_open = false;
}

SdlSoundOutput::Channel* SdlSoundOutput::Find(int channel) {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

const SdlSoundOutput::Channel* SdlSoundOutput::Find(int channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

int SdlSoundOutput::CreateChannel(const std::string& groupName) {
  int id = nextId_++;
  Channel& c = channels_[id];
  c.group = groupName;
  c.mix = static_cast<int>(channels_.size()) - 1;
  Mix_AllocateChannels(static_cast<int>(channels_.size()));
  return id;
}

double SdlSoundOutput::ChunkSeconds(const Mix_Chunk* chunk) const {
  if (!chunk || frequency_ <= 0) return 0.0;
  return static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_;
}

Mix_Chunk* SdlSoundOutput::ChunkFor(const SoundClip& clip) {
  const void* data = clip.Data.get();
  auto it = clips_.find(clip.Name);
  if (it != clips_.end() && it->second.data == data) return it->second.chunk;
  if (it != clips_.end() && it->second.chunk) {
    // The asset was loaded again: nothing may still play the old chunk.
    for (auto& [id, c] : channels_) {
      if (c.chunk == it->second.chunk) Halt(c);
    }
    Mix_FreeChunk(it->second.chunk);
  }
  CachedClip cached;
  cached.data = data;
  if (!clip.Data || clip.Data->Bytes().empty()) {
    Log::Warning("sound clip has no data: " + clip.Name);
  } else {
    const std::string& bytes = clip.Data->Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    cached.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!cached.chunk) Log::Warning("sound clip does not decode: " + clip.Name + ": " + Mix_GetError());
  }
  clips_[clip.Name] = cached;
  return cached.chunk;
}

void SdlSoundOutput::Halt(Channel& c) {
  if (c.mix >= 0) Mix_HaltChannel(c.mix);
  if (c.tail) {
    Mix_FreeChunk(c.tail);
    c.tail = nullptr;
  }
  c.playing = false;
  c.paused = false;
}

void SdlSoundOutput::Play(int channel, const SoundClip& clip, const SoundChannelSettings& s) {
  Channel* c = Find(channel);
  if (!c) return;
  Halt(*c);
  c->clip = clip.Name;
  c->loop = s.Loop;
  c->chunk = ChunkFor(clip);
  c->time = 0.0;
  if (!c->chunk) return;
  double own = ChunkSeconds(c->chunk);
  c->length = own;
  double start = std::isfinite(s.Time) && s.Time > 0 ? s.Time : 0.0;
  if (start > 0 && own > 0) {
    if (start >= own) {
      if (!s.Loop) {
        c->time = own;  // started past its end: over at once
        return;
      }
      start = std::fmod(start, own);
    }
    // The mixer cannot seek: the rest of the clip is played from a view into
    // the decoded samples, then (when looping) the whole clip again.
    Uint32 offset = static_cast<Uint32>(std::floor(start * frequency_)) * static_cast<Uint32>(bytesPerFrame_);
    if (offset < c->chunk->alen) c->tail = Mix_QuickLoad_RAW(c->chunk->abuf + offset, c->chunk->alen - offset);
  }
  Mix_Volume(c->mix, static_cast<int>(std::lround(std::clamp(s.Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  float pan = std::isfinite(s.PanStereo) ? std::clamp(s.PanStereo, -1.0f, 1.0f) : 0.0f;
  Uint8 left = static_cast<Uint8>(std::lround(255.0f * (pan > 0 ? 1.0f - pan : 1.0f)));
  Uint8 right = static_cast<Uint8>(std::lround(255.0f * (pan < 0 ? 1.0f + pan : 1.0f)));
  Mix_SetPanning(c->mix, left, right);
  Mix_Chunk* first = c->tail ? c->tail : c->chunk;
  int loops = (s.Loop && !c->tail) ? -1 : 0;
  if (Mix_PlayChannel(c->mix, first, loops) < 0) {
    Log::Warning("sound clip does not play: " + clip.Name + ": " + Mix_GetError());
    Halt(*c);
    return;
  }
  c->time = start;
  c->playing = true;
  c->fresh = true;
}

void SdlSoundOutput::Stop(int channel) {
  if (Channel* c = Find(channel)) Halt(*c);
}

void SdlSoundOutput::Pause(int channel) {
  Channel* c = Find(channel);
  if (!c || !c->playing) return;
  Mix_Pause(c->mix);
  c->paused = true;
}

void SdlSoundOutput::Resume(int channel) {
  Channel* c = Find(channel);
  if (!c || !c->paused) return;
  Mix_Resume(c->mix);
  c->paused = false;
}

void SdlSoundOutput::SetVolume(int channel, float volume) {
  Channel* c = Find(channel);
  if (!c) return;
  if (!std::isfinite(volume)) volume = 0.0f;
  Mix_Volume(c->mix, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlSoundOutput::IsPlaying(int channel) const {
  const Channel* c = Find(channel);
  if (!c || !c->playing) return false;
  // A looping clip between its tail and its next round is still playing.
  return c->paused || c->loop || Mix_Playing(c->mix) != 0;
}

double SdlSoundOutput::PlaybackTime(int channel) const {
  const Channel* c = Find(channel);
  return c ? c->time : 0.0;
}

void SdlSoundOutput::Update(double dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  for (auto& [id, c] : channels_) {
    if (!c.playing || c.paused) continue;
    if (Mix_Playing(c.mix) == 0) {
      if (c.loop && c.chunk) {
        if (c.tail) {
          Mix_FreeChunk(c.tail);
          c.tail = nullptr;
        }
        Mix_PlayChannel(c.mix, c.chunk, -1);
      } else {
        Halt(c);
        c.time = c.length;
        continue;
      }
    }
    if (c.fresh) {
      c.fresh = false;
      continue;
    }
    c.time += dt;
    if (c.length > 0 && c.time >= c.length) c.time = c.loop ? std::fmod(c.time, c.length) : c.length;
  }
}

float SdlSoundOutput::MixerVolume(int channel) const {
  const Channel* c = Find(channel);
  return c ? static_cast<float>(Mix_Volume(c->mix, -1)) / MIX_MAX_VOLUME : -1.0f;
}

bool SdlSoundOutput::MixerPlaying(int channel) const {
  const Channel* c = Find(channel);
  return c && Mix_Playing(c->mix) != 0;
}

bool SdlSoundOutput::MixerPaused(int channel) const {
  const Channel* c = Find(channel);
  return c && Mix_Paused(c->mix) != 0;
}

}  // namespace sl::render
