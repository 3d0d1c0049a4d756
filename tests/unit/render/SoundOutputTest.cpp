// The SDL2_mixer output on the silent dummy driver: clips generated here as
// WAV bytes play, pause, resume, stop, start part-way and loop on their
// channels, and bad clips are refused without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Asset.h"
#include "platform/framework/ResourceManager.h"
#include "platform/render/SdlSoundOutput.h"
#include "platform/sound/SoundManager.h"

namespace rendertest {
namespace {

using sl::SoundChannelSettings;
using sl::SoundClip;
using sl::render::SdlSoundOutput;

// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a sine tone.
std::string ToneWav(double seconds, int rate = 22050, double hz = 440.0) {
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string pcm;
  for (uint32_t i = 0; i < frames; ++i) {
    // A peak of 8000 stays well inside the 16-bit range of 32767, so the conversion below cannot
    // overflow.
    double v = std::sin(2.0 * 3.14159265358979 * hz * i / rate) * 8000.0;
    // Goes through the signed type first: converting a negative floating-point value straight to
    // an unsigned type is undefined, while signed to unsigned simply wraps to the same bits.
    Put16(pcm, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk with its
  // header and 8 for the data header make 36, plus the samples.
  Put32(wav, static_cast<uint32_t>(36 + pcm.size()));
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, static_cast<uint32_t>(rate));
  // Bytes per second: one channel of two bytes per sample. The next two fields follow from the
  // same layout, 2 bytes per frame and 16 bits per sample, and must change along with it.
  Put32(wav, static_cast<uint32_t>(rate * 2));
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, static_cast<uint32_t>(pcm.size()));
  return wav + pcm;
}

// The length is passed separately from the bytes and is not checked against them; with 0 the
// output takes it from the decoded samples.
SoundClip Clip(const std::string& name, std::string bytes, double length) {
  SoundClip c;
  c.Name = name;
  c.Length = length;
  c.Data = std::make_shared<sl::Asset>(name, std::move(bytes));
  return c;
}

class SoundOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessDrivers();
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // Each test opens its own output, and the fixture's destruction closes it. That has to happen
    // before the next test, since a second output cannot open while one is held.
    out = SdlSoundOutput::Open();
    ASSERT_NE(out, nullptr);
  }
  std::unique_ptr<SdlSoundOutput> out;
};

TEST_F(SoundOutput, PlaysAGeneratedWavThroughTheDummyDriver) {
  EXPECT_EQ(out->DriverName(), "dummy");
  int music = out->CreateChannel("Music");
  int ui = out->CreateChannel("UISound");
  EXPECT_NE(music, ui);
  // Thirty seconds is far longer than the test runs, so the mixer cannot reach the end of the clip
  // between two checks.
  SoundClip tone = Clip("Assets/GameResources/Music/tone.wav", ToneWav(30.0), 30.0);
  SoundChannelSettings s;
  s.Volume = 0.5f;
  out->Play(music, tone, s);
  EXPECT_TRUE(out->IsPlaying(music));
  EXPECT_TRUE(out->MixerPlaying(music)) << "the mixer itself plays it";
  EXPECT_FALSE(out->IsPlaying(ui)) << "channels are independent";
  EXPECT_NEAR(out->MixerVolume(music), 0.5f, 0.01f);

  // The first update after Play does not count towards the playback time, so the 0.1 here is left
  // out and only the 0.25 that follows shows up.
  out->Update(0.1);  // the frame it started in
  out->Update(0.25);
  EXPECT_NEAR(out->PlaybackTime(music), 0.25, 1e-9);

  out->Pause(music);
  EXPECT_TRUE(out->IsPlaying(music)) << "a paused clip still holds its channel";
  EXPECT_TRUE(out->MixerPaused(music));
  out->Update(1.0);
  EXPECT_NEAR(out->PlaybackTime(music), 0.25, 1e-9) << "time stands while paused";
  out->Resume(music);
  EXPECT_FALSE(out->MixerPaused(music));
  out->SetVolume(music, 2.0f);  // clamped
  EXPECT_NEAR(out->MixerVolume(music), 1.0f, 0.01f);

  out->Stop(music);
  EXPECT_FALSE(out->IsPlaying(music));
  EXPECT_FALSE(out->MixerPlaying(music));
  EXPECT_FALSE(sl::Log::CapturedContains("sound clip", sl::LogLevel::Warning));
  // Stopping the channel does not drop the decoded clip, which stays cached.
  EXPECT_EQ(out->CachedClipCount(), 1u);
}

TEST_F(SoundOutput, StartOffsetsAndLoopsFollowTheClip) {
  int ch = out->CreateChannel("Sound");
  SoundClip shortClip = Clip("Assets/GameResources/Sounds/short.wav", ToneWav(2.0), 0.0);  // length from the samples
  struct Case {
    double start;
    bool loop;
    bool playing;
    double time;
  } cases[] = {
      {0.5, false, true, 0.5},   // part-way in
      {5.0, false, false, 2.0},  // past the end of a one-shot: over at once
      {5.0, true, true, 1.0},    // a loop wraps the start into the clip
  };
  // All cases use one channel, so each Play also replaces what the last one left. In the looping
  // case 5.0 seconds into a 2-second clip wraps to 5 - 2 x 2 = 1.0. It must stay last, because the
  // updates after the loop carry on from it.
  for (const auto& c : cases) {
    SoundChannelSettings s;
    s.Time = c.start;
    s.Loop = c.loop;
    out->Play(ch, shortClip, s);
    EXPECT_EQ(out->IsPlaying(ch), c.playing) << "start " << c.start << " loop " << c.loop;
    EXPECT_NEAR(out->PlaybackTime(ch), c.time, 1e-3) << "start " << c.start << " loop " << c.loop;
  }
  // The loop goes round: its time wraps and it keeps playing.
  out->Update(0.0);
  out->Update(1.5);
  EXPECT_TRUE(out->IsPlaying(ch));
  EXPECT_NEAR(out->PlaybackTime(ch), 0.5, 1e-3);
  out->Stop(ch);
}

TEST_F(SoundOutput, ClipsThatDoNotDecodeAreRefusedAndLogged) {
  int ch = out->CreateChannel("Sound");
  // Starts with the right four letters but has no valid chunks, so it fails in decoding, while the
  // second clip is never given any data at all.
  SoundClip garbage = Clip("Assets/GameResources/Sounds/broken.wav", "RIFF....not a wave", 1.0);
  SoundClip empty;
  empty.Name = "Assets/GameResources/Sounds/nothing.wav";
  out->Play(ch, garbage, {});
  EXPECT_FALSE(out->IsPlaying(ch));
  EXPECT_TRUE(sl::Log::CapturedContains("broken.wav", sl::LogLevel::Warning));
  out->Play(ch, empty, {});
  EXPECT_FALSE(out->IsPlaying(ch));
  EXPECT_TRUE(sl::Log::CapturedContains("nothing.wav", sl::LogLevel::Warning));
  // Unknown channels are ignored.
  out->Play(999, garbage, {});
  out->Stop(999);
  EXPECT_FALSE(out->IsPlaying(999));
  // A channel that does not exist reports -1, which no real volume can be.
  EXPECT_FLOAT_EQ(out->MixerVolume(999), -1.0f);
  // The output still plays good clips afterwards.
  out->Play(ch, Clip("Assets/GameResources/Sounds/ok.wav", ToneWav(10.0), 10.0), {});
  EXPECT_TRUE(out->IsPlaying(ch));
}

TEST_F(SoundOutput, OnlyOneOutputIsOpenAtATime) {
  EXPECT_EQ(SdlSoundOutput::Open(), nullptr);
  // The old output has to be destroyed before the next Open; assigning the new one over it would
  // open while the device is still held.
  out.reset();
  auto again = SdlSoundOutput::Open();
  EXPECT_NE(again, nullptr) << "closing the first frees the device";
}

// The whole path a game sound takes: a WAV file under the content root,
// loaded by the resource manager, started by the sound manager on its group's
// agent, played by the mixer, and stopped with a fade.
TEST(SoundOutputWithManager, AGroupSoundLoadedFromContentPlaysOnTheMixer) {
  UseHeadlessDrivers();
  TempDir content;
  std::filesystem::create_directories(content.Path() / "Assets/GameResources/Sounds");
  {
    // The inner block closes the stream, so the whole file is on disk before the resource manager
    // reads it.
    std::ofstream f(content.Path() / "Assets/GameResources/Sounds/click.wav", std::ios::binary);
    std::string wav = ToneWav(20.0);
    f.write(wav.data(), static_cast<std::streamsize>(wav.size()));
  }
  auto time = std::make_shared<sl::ManualTimeSource>();
  sl::RuntimeOptions ro;
  ro.monotonic = time;
  ro.wall = time;
  ro.fixedDelta = 0.1;
  sl::Runtime runtime(ro);
  sl::ResourceOptions res;
  res.contentRoot = content.Str();
  res.mode = sl::ResourceMode::Editor;
  runtime.Emplace<sl::ResourceManager>(runtime, res);
  auto& sound = runtime.Emplace<sl::SoundManager>(runtime);
  auto mixer = SdlSoundOutput::Open();
  ASSERT_NE(mixer, nullptr);
  // The sound manager takes ownership of the output below, so this plain pointer is kept for the
  // checks and is valid only while the manager holds the output.
  SdlSoundOutput* out = mixer.get();
  sound.SetOutput(std::move(mixer));
  ASSERT_TRUE(sound.AddSoundGroup("UISound", 2));
  sl::PlaySoundParams p;
  p.VolumeInSoundGroup = 0.5f;
  auto id = sound.PlaySound("Assets/GameResources/Sounds/click.wav", "UISound", 30, p);
  ASSERT_TRUE(id.has_value());
  auto step = [&] {
    time->Advance(0.1);
    runtime.Step();
  };
  // PlaySound returns an id at once; by the end of these steps the clip must be loaded and playing
  // on an agent.
  for (int i = 0; i < 3; ++i) step();
  const sl::SoundAgent* agent = sound.GetSoundGroup("UISound")->GetSoundAgent(*id);
  ASSERT_NE(agent, nullptr) << "the clip loaded and an agent took it";
  EXPECT_TRUE(out->MixerPlaying(agent->Channel()));
  EXPECT_NEAR(out->MixerVolume(agent->Channel()), 0.5f, 0.01f);
  sound.StopSound(*id, 0.5);
  // The fade of 0.5 seconds takes five steps of 0.1, and ten leave room to spare. The agent
  // belongs to the group and outlives the sound, so its channel can still be asked for after the
  // id no longer finds it.
  for (int i = 0; i < 10; ++i) step();
  EXPECT_FALSE(out->MixerPlaying(agent->Channel())) << "faded out and stopped";
  EXPECT_EQ(sound.GetSoundGroup("UISound")->GetSoundAgent(*id), nullptr);
}

TEST(SoundOutputDevice, FallsBackToTheSilentDriverWhenTheDeviceWillNotOpen) {
  UseHeadlessDrivers();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  auto out = SdlSoundOutput::Open();
  // Restored before the assertion, which would leave the test on failure and let the bad driver
  // name reach later tests in the same process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->DriverName(), "dummy");
  EXPECT_TRUE(sl::Log::CapturedContains("playing silently", sl::LogLevel::Info));
  int ch = out->CreateChannel("Sound");
  out->Play(ch, Clip("Assets/GameResources/Sounds/ok.wav", ToneWav(10.0), 10.0), {});
  EXPECT_TRUE(out->IsPlaying(ch));

  sl::render::SoundOutputOptions strict;
  strict.fallBackToDummy = false;
  // The first output must be closed here. Otherwise Open would return null because the device is
  // taken, and the check would say nothing about the missing driver.
  out.reset();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(SdlSoundOutput::Open(strict), nullptr) << "without the fallback a missing device is an error";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The strict option refuses only the fallback: a driver that opens when asked for by name, even
  // the silent one, is accepted.
  EXPECT_NE(SdlSoundOutput::Open(strict), nullptr);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {
// The shipped sounds are OGG files while the tables name ".mp3": the asked-for
// name finds the OGG, and the mixer decodes and plays it.
TEST(SoundOutputWithManager, AShippedOggAskedForAsMp3Plays) {
  UseHeadlessDrivers();
  auto time = std::make_shared<sl::ManualTimeSource>();
  sl::RuntimeOptions ro;
  ro.monotonic = time;
  ro.wall = time;
  ro.fixedDelta = 0.1;
  sl::Runtime runtime(ro);
  sl::ResourceOptions res;
  // Reads the content folder of the source tree, not a temporary one, so this test depends on the
  // theme file being there.
  res.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
  res.mode = sl::ResourceMode::Editor;
  runtime.Emplace<sl::ResourceManager>(runtime, res);
  auto& sound = runtime.Emplace<sl::SoundManager>(runtime);
  auto mixer = SdlSoundOutput::Open();
  ASSERT_NE(mixer, nullptr);
  SdlSoundOutput* out = mixer.get();
  sound.SetOutput(std::move(mixer));
  ASSERT_TRUE(sound.AddSoundGroup("Music", 1));
  auto id = sound.PlaySound("Assets/GameResources/Music/MainTheme.mp3", "Music", 30, sl::PlaySoundParams{});
  ASSERT_TRUE(id.has_value());
  for (int i = 0; i < 3; ++i) {
    time->Advance(0.1);
    runtime.Step();
  }
  const sl::SoundAgent* agent = sound.GetSoundGroup("Music")->GetSoundAgent(*id);
  ASSERT_NE(agent, nullptr) << "the OGG loaded under its .mp3 name";
  EXPECT_TRUE(out->MixerPlaying(agent->Channel()));
}
}  // namespace
}  // namespace rendertest
