// Pitch on the SDL2_mixer output (silent dummy driver): a clip plays from a
// resampled copy made once per distinct pitch, its playback time runs at the
// pitch, and pitches that are not usable fall back to the clip's own speed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/framework/Asset.h"
#include "platform/render/SdlSoundOutput.h"

namespace {

using sl::render::SdlSoundOutput;

// A mono 16-bit PCM WAV of a saw tone.
std::string RampWav(double seconds, int rate = 22050) {
  auto put16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  auto put32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string pcm;
  for (uint32_t i = 0; i < frames; ++i) put16(pcm, static_cast<uint16_t>(static_cast<int16_t>((i % 2000) * 10)));
  std::string wav = "RIFF";
  put32(wav, static_cast<uint32_t>(36 + pcm.size()));
  wav += "WAVEfmt ";
  put32(wav, 16);
  put16(wav, 1);
  put16(wav, 1);
  put32(wav, static_cast<uint32_t>(rate));
  put32(wav, static_cast<uint32_t>(rate * 2));
  put16(wav, 2);
  put16(wav, 16);
  wav += "data";
  put32(wav, static_cast<uint32_t>(pcm.size()));
  return wav + pcm;
}

sl::SoundClip Clip(const std::string& name, double seconds) {
  sl::SoundClip c;
  c.Name = name;
  c.Length = seconds;
  c.Data = std::make_shared<sl::Asset>(name, RampWav(seconds));
  return c;
}

class SdlPitch : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    out = SdlSoundOutput::Open();
    ASSERT_NE(out, nullptr);
  }
  void TearDown() override {
    out.reset();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  std::unique_ptr<SdlSoundOutput> out;
};

TEST_F(SdlPitch, EachPitchPlaysAResampledCopyWhoseLengthAndTimeFollowThePitch) {
  int ch = out->CreateChannel("Sound");
  sl::SoundClip clip = Clip("Assets/GameResources/Sounds/ramp.wav", 2.0);
  struct Case {
    float pitch;
    double mixerSeconds;  // what the mixer holds for the whole clip
    double timeAfterHalfASecond;
    size_t copies;        // resampled copies kept after this case
  } cases[] = {
      {1.0f, 2.0, 0.5, 0},
      {2.0f, 1.0, 1.0, 1},
      {0.5f, 4.0, 0.25, 2},
      {2.0f, 1.0, 1.0, 2},  // the copy made before is used again
      {1.0001f, 2.0, 0.5, 2},  // near enough to 1 plays the clip itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    sl::SoundChannelSettings s;
    s.Loop = true;
    s.Pitch = c.pitch;
    out->Play(ch, clip, s);
    ASSERT_TRUE(out->IsPlaying(ch));
    EXPECT_NEAR(out->MixerChunkSeconds(ch), c.mixerSeconds, 1e-3);
    out->Update(0.1);  // the frame it started in
    out->Update(0.5);
    EXPECT_NEAR(out->PlaybackTime(ch), c.timeAfterHalfASecond, 1e-6) << "seconds of the clip";
    EXPECT_EQ(out->CachedPitchedCount(), c.copies);
    EXPECT_EQ(out->CachedClipCount(), 1u);
  }
  // Started part-way at pitch 2: the time is in seconds of the clip.
  sl::SoundChannelSettings s;
  s.Time = 1.5;
  s.Pitch = 2.0f;
  out->Play(ch, clip, s);
  EXPECT_NEAR(out->PlaybackTime(ch), 1.5, 1e-9);
  out->Update(0.0);
  out->Update(0.2);
  EXPECT_NEAR(out->PlaybackTime(ch), 1.9, 1e-6);
  out->Stop(ch);
  EXPECT_FALSE(sl::Log::CapturedContains("sound clip", sl::LogLevel::Warning));
}

TEST_F(SdlPitch, PitchesThatAreNotUsablePlayAtTheClipsOwnSpeedAndAreLogged) {
  int ch = out->CreateChannel("Sound");
  sl::SoundClip clip = Clip("Assets/GameResources/Sounds/ramp.wav", 2.0);
  for (float pitch : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    sl::Log::ClearCaptured();
    sl::SoundChannelSettings s;
    s.Loop = true;
    s.Pitch = pitch;
    out->Play(ch, clip, s);
    ASSERT_TRUE(out->IsPlaying(ch));
    EXPECT_FLOAT_EQ(out->ChannelPitch(ch), 1.0f);
    EXPECT_NEAR(out->MixerChunkSeconds(ch), 2.0, 1e-3);
    EXPECT_TRUE(sl::Log::CapturedContains("is not usable", sl::LogLevel::Warning));
  }
  EXPECT_EQ(out->CachedPitchedCount(), 0u);
  // Extreme pitches are held to 1/16..16.
  sl::SoundChannelSettings fast;
  fast.Pitch = 100.0f;
  out->Play(ch, clip, fast);
  EXPECT_FLOAT_EQ(out->ChannelPitch(ch), 16.0f);
  EXPECT_NEAR(out->MixerChunkSeconds(ch), 2.0 / 16.0, 1e-3);
}

TEST_F(SdlPitch, AClipLoadedAgainDropsItsResampledCopies) {
  int ch = out->CreateChannel("Sound");
  sl::SoundChannelSettings s;
  s.Pitch = 1.5f;
  out->Play(ch, Clip("Assets/GameResources/Sounds/ramp.wav", 2.0), s);
  EXPECT_EQ(out->CachedPitchedCount(), 1u);
  // The same path from a new asset (a reload): the old copies go, the new one plays.
  sl::SoundClip again = Clip("Assets/GameResources/Sounds/ramp.wav", 1.0);
  out->Play(ch, again, s);
  EXPECT_TRUE(out->IsPlaying(ch));
  EXPECT_EQ(out->CachedPitchedCount(), 1u);
  EXPECT_NEAR(out->MixerChunkSeconds(ch), 1.0 / 1.5, 1e-3);
  // A reload while the old asset is still held elsewhere is told apart too.
  sl::SoundClip third = Clip("Assets/GameResources/Sounds/ramp.wav", 3.0);
  out->Play(ch, third, s);
  EXPECT_NEAR(out->MixerChunkSeconds(ch), 3.0 / 1.5, 1e-3);
  out->Play(ch, again, s);
  EXPECT_NEAR(out->MixerChunkSeconds(ch), 1.0 / 1.5, 1e-3);
  EXPECT_EQ(out->CachedPitchedCount(), 1u);
}

}  // namespace
