/*
 * Plays sound clips on SDL_mixer channels and keeps a playback clock for each. Open claims the
 * single output slot, takes the audio lease, opens the device and reads back the format that later
 * sizes and times are worked out from. Play gets a decoded or resampled chunk from the clip cache,
 * sets volume and pan and starts the mixer. Update must then be called regularly, as it moves the
 * clocks, notices finished clips and restarts a loop that began part way in. Channels only borrow
 * cached chunks, so FreeClip halts those using one before it goes.
 */
#include "platform/render/SdlSoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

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
    // Letting the lease go shuts the audio subsystem down when this was its last holder, so that
    // Open's second try starts it afresh with the dummy driver.
    lease.reset();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlSoundOutput> SdlSoundOutput::Open(const SoundOutputOptions& options) {
  // The exchange tests and sets in one step, so of two callers at once only one goes on. It
  // returns before an object exists, since the destructor would clear the flag that belongs to the
  // open output.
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
    // The override is lifted once the device is open, so it does not steer audio started later.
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
  // OpenDevice lets SDL change the rate and channel count, so the real values are read back. The
  // mixer converts loaded clips to this format: 16-bit stereo takes 2 * 2 = 4 bytes a frame.
  Mix_QuerySpec(&out->frequency_, &format, &channels);
  out->bytesPerFrame_ = std::max(1, BytesPerSample(format) * channels);
  out->sampleChannels_ = std::max(1, channels);
  out->canResample_ = format == AUDIO_S16SYS;
  // SDL_mixer starts with 8 channels of its own; dropping them lets CreateChannel keep the mixer's
  // count equal to channels_.size().
  Mix_AllocateChannels(0);
  Log::Info("sound output: " + out->driver_ + ", " + std::to_string(out->frequency_) + " Hz");
  return out;
}

SdlSoundOutput::~SdlSoundOutput() {
  Mix_HaltChannel(-1);
  for (auto& [id, c] : channels_) {
    if (c.tail) Mix_FreeChunk(c.tail);
  }
  for (auto& [name, clip] : clips_) FreeClip(clip);
  Mix_AllocateChannels(0);
  Mix_CloseAudio();
  Mix_Quit();
  // The audio subsystem has to outlast the mixer's device, and the flag is cleared last so that a
  // new Open cannot meet an output half torn down.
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

// Ids count from 1 and mixer indexes from 0, so the first channel is id 1 on mixer channel 0.
// Channels are not erased while the output lives, which keeps each index valid.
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
  // Bytes to frames to seconds: 176400 bytes at 4 bytes a frame and 44100 Hz are 1.0 second.
  return static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_;
}

void SdlSoundOutput::FreeClip(CachedClip& cached) {
  // Nothing may still play a chunk that goes.
  for (auto& [id, c] : channels_) {
    // A channel's tail need not be compared: it is cut from c.chunk, so a match on the chunk
    // covers it, and Halt frees the tail before the samples under it go.
    bool uses = c.chunk && c.chunk == cached.chunk;
    for (const auto& [key, p] : cached.pitched) uses = uses || (c.chunk && c.chunk == p->chunk);
    if (uses) {
      Halt(c);
      c.chunk = nullptr;
    }
  }
  for (auto& [key, p] : cached.pitched) {
    if (p->chunk) Mix_FreeChunk(p->chunk);  // a view: the samples go with p
  }
  cached.pitched.clear();
  if (cached.chunk) Mix_FreeChunk(cached.chunk);
  cached.chunk = nullptr;
}

// A hit needs the same living asset, not just the same name. A clip that did not decode is kept as
// a null chunk, so it is neither decoded nor warned about again while that asset lives.
Mix_Chunk* SdlSoundOutput::ChunkFor(const SoundClip& clip) {
  auto it = clips_.find(clip.Name);
  if (it != clips_.end()) {
    auto kept = it->second.asset.lock();
    if (kept && kept == clip.Data) return it->second.chunk;
  }
  if (it != clips_.end()) FreeClip(it->second);  // the asset was loaded again
  CachedClip cached;
  cached.asset = clip.Data;
  if (!clip.Data || clip.Data->Bytes().empty()) {
    Log::Warning("sound clip has no data: " + clip.Name);
  } else {
    const std::string& bytes = clip.Data->Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    cached.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!cached.chunk) Log::Warning("sound clip does not decode: " + clip.Name + ": " + Mix_GetError());
  }
  Mix_Chunk* chunk = cached.chunk;
  clips_[clip.Name] = std::move(cached);
  return chunk;
}

Mix_Chunk* SdlSoundOutput::PitchedChunkFor(const SoundClip& clip, float pitch) {
  Mix_Chunk* base = ChunkFor(clip);
  if (!base || pitch == 1.0f || !canResample_) return base;
  CachedClip& cached = clips_[clip.Name];
  // Pitches that round to the same thousandth share one copy: 1.2501 and 1.2504 both give key
  // 1250. The step below comes from the key, so a copy does not depend on which of them asked
  // first.
  const int key = static_cast<int>(std::lround(pitch * 1000.0f));
  auto found = cached.pitched.find(key);
  if (found != cached.pitched.end()) return found->second->chunk;

  // Linear interpolation between neighbouring frames of the decoded clip:
  // output frame i reads the clip at i * pitch.
  const int ch = sampleChannels_;
  const size_t inFrames = base->alen / static_cast<Uint32>(bytesPerFrame_);
  const double step = key / 1000.0;
  auto p = std::make_unique<PitchedChunk>();
  if (inFrames > 0) {
    // At pitch 1.5 a clip of 44100 frames gives 29400. Output frame 1 reads position 1.5, halfway
    // between input frames 1 and 2. The lower bound of 1 keeps a very short clip from vanishing.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::floor(inFrames / step)));
    std::vector<Sint16> in(inFrames * ch);
    std::memcpy(in.data(), base->abuf, in.size() * sizeof(Sint16));
    std::vector<Sint16> out(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
      double at = i * step;
      size_t i0 = std::min(static_cast<size_t>(at), inFrames - 1);
      // The last input frame has no neighbour and is blended with itself, so nothing past the end
      // is read.
      size_t i1 = std::min(i0 + 1, inFrames - 1);
      double frac = at - static_cast<double>(i0);
      if (frac > 1.0) frac = 1.0;
      for (int k = 0; k < ch; ++k) {
        double v = in[i0 * ch + k] + (in[i1 * ch + k] - in[i0 * ch + k]) * frac;
        out[i * ch + k] = static_cast<Sint16>(std::lround(std::clamp(v, -32768.0, 32767.0)));
      }
    }
    p->samples.resize(out.size() * sizeof(Sint16));
    std::memcpy(p->samples.data(), out.data(), p->samples.size());
    p->chunk = Mix_QuickLoad_RAW(p->samples.data(), static_cast<Uint32>(p->samples.size()));
  }
  if (!p->chunk) {
    Log::Warning("sound clip cannot be resampled, it plays at its own pitch: " + clip.Name);
    // The failed copy is not stored. Play recognises the returned base chunk and sets the
    // channel's pitch back to 1.
    return base;
  }
  Mix_Chunk* chunk = p->chunk;
  cached.pitched.emplace(key, std::move(p));
  return chunk;
}

// The mixer must let go of the channel before the tail is freed. The chunk, time and pitch stay,
// so PlaybackTime still answers after a Stop.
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
  float pitch = s.Pitch;
  if (!std::isfinite(pitch) || pitch <= 0.0f) {
    Log::Warning("sound clip pitch " + std::to_string(pitch) + " is not usable, it plays at its own pitch: " + clip.Name);
    pitch = 1.0f;
  }
  pitch = std::clamp(pitch, 1.0f / 16.0f, 16.0f);
  if (std::fabs(pitch - 1.0f) < 0.0005f) pitch = 1.0f;
  c->chunk = PitchedChunkFor(clip, pitch);
  c->time = 0.0;
  if (!c->chunk) return;
  Mix_Chunk* base = ChunkFor(clip);
  // The clock runs at c->pitch, so it has to match what is heard, not what was asked for.
  if (c->chunk == base) pitch = 1.0f;  // it could not be resampled
  c->pitch = pitch;
  // Times are in seconds of the clip; the chunk plays them in 1/pitch.
  double own = ChunkSeconds(base);
  c->length = own;
  double start = std::isfinite(s.Time) && s.Time > 0 ? s.Time : 0.0;
  if (start > 0 && own > 0) {
    // With a clip of 2 seconds and a start of 5, a loop begins at 1 second, while a single play
    // ends here with its time at 2.
    if (start >= own) {
      if (!s.Loop) {
        c->time = own;  // started past its end: over at once
        return;
      }
      start = std::fmod(start, own);
    }
    // The mixer cannot seek: the rest of the clip is played from a view into
    // the decoded samples, then (when looping) the whole clip again.
    Uint32 offset = static_cast<Uint32>(std::floor(start / c->pitch * frequency_)) * static_cast<Uint32>(bytesPerFrame_);
    // The offset counts whole frames, so the channels do not swap. Starting at 1 second with pitch
    // 2, 44100 Hz and 4 bytes a frame skips 22050 frames, or 88200 bytes.
    if (offset < c->chunk->alen) c->tail = Mix_QuickLoad_RAW(c->chunk->abuf + offset, c->chunk->alen - offset);
  }
  Mix_Volume(c->mix, static_cast<int>(std::lround(std::clamp(s.Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  float pan = std::isfinite(s.PanStereo) ? std::clamp(s.PanStereo, -1.0f, 1.0f) : 0.0f;
  // Pan only lowers the far side: 0.5 gives left 128 and right 255, and the centre leaves both at
  // 255.
  Uint8 left = static_cast<Uint8>(std::lround(255.0f * (pan > 0 ? 1.0f - pan : 1.0f)));
  Uint8 right = static_cast<Uint8>(std::lround(255.0f * (pan < 0 ? 1.0f + pan : 1.0f)));
  Mix_SetPanning(c->mix, left, right);
  Mix_Chunk* first = c->tail ? c->tail : c->chunk;
  // A tail plays once even for a loop; Update then starts the whole chunk with endless repeats.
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
  // A volume that is not finite, infinity included, means silence rather than full volume.
  if (!std::isfinite(volume)) volume = 0.0f;
  Mix_Volume(c->mix, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// Asks the mixer as well, so a single play that has just ended reads as over before the next
// Update clears its flag.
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
        // The mixer decides when a single play is over; the clock is then set to the full length,
        // whatever the deltas had added up to.
        Halt(c);
        c.time = c.length;
        continue;
      }
    }
    // The first Update after Play adds nothing, so the clock still stands at the start position
    // after it.
    if (c.fresh) {
      c.fresh = false;
      continue;
    }
    c.time += dt * c.pitch;
    // A loop of 1 second at 0.95 with dt 0.1 and pitch 2 reaches 1.15 and wraps to 0.15. A single
    // play waits at its length until the mixer finishes.
    if (c.length > 0 && c.time >= c.length) c.time = c.loop ? std::fmod(c.time, c.length) : c.length;
  }
}

size_t SdlSoundOutput::CachedPitchedCount() const {
  size_t n = 0;
  for (const auto& [name, clip] : clips_) n += clip.pitched.size();
  return n;
}

float SdlSoundOutput::ChannelPitch(int channel) const {
  const Channel* c = Find(channel);
  return c ? c->pitch : 1.0f;
}

// Measures the whole chunk, not the tail, so a start offset does not shorten the result.
double SdlSoundOutput::MixerChunkSeconds(int channel) const {
  const Channel* c = Find(channel);
  return c ? ChunkSeconds(c->chunk) : 0.0;
}

float SdlSoundOutput::MixerVolume(int channel) const {
  const Channel* c = Find(channel);
  // Passing -1 reads the volume without changing it; 64 of the mixer's 128 steps gives 0.5.
  return c ? static_cast<float>(Mix_Volume(c->mix, -1)) / MIX_MAX_VOLUME : -1.0f;
}

// SDL_mixer counts a paused channel as playing, so this stays true during a pause.
bool SdlSoundOutput::MixerPlaying(int channel) const {
  const Channel* c = Find(channel);
  return c && Mix_Playing(c->mix) != 0;
}

bool SdlSoundOutput::MixerPaused(int channel) const {
  const Channel* c = Find(channel);
  return c && Mix_Paused(c->mix) != 0;
}

}  // namespace sl::render
