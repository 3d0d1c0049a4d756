// Sound groups on the null mixer: loading, agents by priority, fades on real
// time, cross-fades, mute and volume, clip lengths.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/sound/SoundManager.h"

namespace {

// An 8 kHz, 8-bit mono PCM file of the given length.
std::string Wav(double seconds) {
  // Shifting out the low byte first gives the little-endian order RIFF needs on any host: 8000 is
  // 0x1F40 and becomes 40 1F 00 00.
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  // The braces pick the initializer-list constructor, so the result is a string of exactly these
  // two bytes, low byte first.
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  // One channel at one byte per sample makes 8000 bytes per second, so this is both the sample
  // count and the byte count: 0.5 s gives 4000.
  uint32_t data = static_cast<uint32_t>(seconds * 8000);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
  // header make 36, plus the samples.
  std::string out = "RIFF" + u32(36 + data) + "WAVE";
  out += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
  // 8-bit PCM is unsigned, so 0x80 is its midpoint and the clip is pure silence.
  out += "data" + u32(data) + std::string(data, '\x80');
  return out;
}

const std::string kMusicA = "Assets/GameResources/Music/a.wav";
const std::string kMusicB = "Assets/GameResources/Music/b.wav";
const std::string kShort = "Assets/GameResources/Sounds/short.wav";
const std::string kVoice = "Assets/GameResources/Sounds/yulu_01.mp3";

// Gives each test its own content directory, runtime, hand-driven clock and null mixer. Both
// groups have two agents, which is why two looping sounds are enough to fill one and force a
// replacement.
class SoundTest : public ::testing::Test {
 protected:
  // A gtest ASSERT cannot be used in a constructor, so a failed set-up throws instead.
  SoundTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    // The captured log is shared by the whole process; clearing it keeps an earlier test's
    // messages from satisfying CapturedContains here.
    sl::Log::ClearCaptured();
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_sound_XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer, so it needs writable data, and dir can only be
    // taken from tmpl afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
    Write(kMusicA, Wav(2.0));
    Write(kMusicB, Wav(2.0));
    Write(kShort, Wav(0.5));
    Write(kVoice, "ID3 not really an mp3");
    sl::ResourceOptions ro;
    ro.contentRoot = dir + "/content";
    ro.mode = sl::ResourceMode::Editor;
    resources = &runtime.Emplace<sl::ResourceManager>(runtime, ro);
    sound = &runtime.Emplace<sl::SoundManager>(runtime);
    mixer = sound->GetNullOutput();
    sound->AddSoundGroup("Music", 2);
    sound->AddSoundGroup("Sound", 2);
    // The handlers store only the code or serial id, so tests can compare complete lists and
    // notice an extra event as well as a missing one. Each cast relies on its subscription
    // delivering one event type.
    pool.Subscribe(sl::PlaySoundFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      failures.push_back(static_cast<const sl::PlaySoundFailureEventArgs&>(e).ErrorCode);
    });
    pool.Subscribe(sl::PlaySoundSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      started.push_back(static_cast<const sl::PlaySoundSuccessEventArgs&>(e).SerialId);
    });
  }
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do. The body runs before the members are destroyed, so the runtime still exists while its
  // files are removed.
  ~SoundTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  void Write(const std::string& asset, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(dir) / "content" / asset;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test asks for the clip. Binary mode keeps them unchanged.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Static because it runs while the members are still being initialised. Both clocks share one
  // manual source, so time moves only when Step advances it, by the same 0.1 as fixedDelta.
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& t) {
    sl::RuntimeOptions o;
    o.monotonic = t;
    o.wall = t;
    o.fixedDelta = 0.1;
    return o;
  }
  // Time advances before the runtime steps, so each frame sees its full 0.1 s: Step(5) is half a
  // second of fading or playback.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      time->Advance(0.1);
      runtime.Step();
    }
  }
  // A looping sound holds its agent until something stops or replaces it, so tests can step freely
  // without the clip running out.
  sl::PlaySoundParams Looping(int priority = 0, double fadeIn = 0.0) {
    sl::PlaySoundParams p;
    p.Loop = true;
    p.Priority = priority;
    p.FadeInSeconds = fadeIn;
    return p;
  }
  // Plays and steps once so the sound has started.
  int PlayNow(const std::string& asset, const std::string& group, sl::PlaySoundParams p) {
    auto id = sound->PlaySound(asset, group, 0, p);
    EXPECT_TRUE(id.has_value());
    // The clip loads and starts within this step, but its fade and playback time only begin to
    // move in the next one. Step counts after PlayNow therefore start from zero.
    Step();
    EXPECT_TRUE(sound->IsPlayingSound(*id)) << asset;
    return *id;
  }
  // Reads the volume that reached the mixer channel, after group, sound, fade and mute are
  // combined. The -1 for a sound without an agent cannot be mistaken for silence, which is 0.
  float MixerVolume(int serialId) const {
    const sl::SoundAgent* a = sound->GetSoundAgent(serialId);
    return a ? mixer->GetChannel(a->Channel())->Volume : -1.0f;
  }

  std::string dir;
  std::vector<sl::PlaySoundErrorCode> failures;
  std::vector<int> started;
  // Declaration order matters here: runtime's initialiser reads time, and pool's uses runtime, so
  // neither can move above what it depends on.
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{Options(time)};
  sl::EventPool& pool = runtime.Emplace<sl::EventPool>(runtime);
  sl::ResourceManager* resources = nullptr;
  sl::SoundManager* sound = nullptr;
  sl::NullSoundOutput* mixer = nullptr;
};

TEST_F(SoundTest, ASoundStartsWhenItsClipHasLoadedWithEveryParameterOnTheMixer) {
  sl::PlaySoundParams p;
  p.Loop = true;
  p.Priority = 64;
  p.VolumeInSoundGroup = 0.8f;
  p.Pitch = 1.25f;
  p.PanStereo = -0.5f;
  p.SpatialBlend = 0.3f;
  p.Time = 0.5;
  auto id = sound->PlaySound(kMusicA, "Music", 20, p, std::string("ctx"));
  ASSERT_EQ(id, 1);
  EXPECT_TRUE(sound->IsLoadingSound(*id));
  EXPECT_EQ(sound->GetAllLoadingSoundSerialIds(), std::vector<int>{1});
  // Loads finish only inside a step, so until then the serial id exists but no channel plays.
  EXPECT_TRUE(mixer->PlayingClips().empty());

  Step();
  EXPECT_FALSE(sound->IsLoadingSound(*id));
  const sl::SoundAgent* agent = sound->GetSoundAgent(*id);
  ASSERT_NE(agent, nullptr);
  // Comparing addresses proves the agent belongs to the very group object the manager hands out,
  // not just to one with the same name.
  EXPECT_EQ(&agent->GetSoundGroup(), sound->GetSoundGroup("Music"));
  EXPECT_DOUBLE_EQ(agent->Length(), 2.0);
  const auto* ch = mixer->GetChannel(agent->Channel());
  EXPECT_EQ(ch->Clip, kMusicA);
  EXPECT_TRUE(ch->Loop);
  EXPECT_FLOAT_EQ(ch->Volume, 0.8f);
  EXPECT_FLOAT_EQ(ch->Pitch, 1.25f);
  EXPECT_FLOAT_EQ(ch->PanStereo, -0.5f);
  EXPECT_FLOAT_EQ(ch->SpatialBlend, 0.3f);
  // The start offset is still exactly 0.5 because the frame in which a sound starts does not
  // advance its playback.
  EXPECT_DOUBLE_EQ(ch->Time, 0.5);
  EXPECT_EQ(started, std::vector<int>{1});
}

TEST_F(SoundTest, AnUnknownGroupGivesNoIdAndAMissingClipIsAWarningAndAFailureEvent) {
  EXPECT_FALSE(sound->PlaySound(kMusicA, "Nope").has_value());
  EXPECT_TRUE(sl::Log::CapturedContains("Sound group 'Nope' is not exist.", sl::LogLevel::Error));
  auto id = sound->PlaySound("Assets/GameResources/Sounds/missing.wav", "Sound");
  // The id is still 1, so the refused call above used up no serial number.
  ASSERT_EQ(id, 1);
  Step();
  EXPECT_FALSE(sound->IsLoadingSound(*id));
  EXPECT_FALSE(sound->IsPlayingSound(*id));
  EXPECT_TRUE(sl::Log::CapturedContains("Can not play sound 'Assets/GameResources/Sounds/missing.wav'",
                                        sl::LogLevel::Warning));
  // A single entry shows that the unknown group raised no event: that call fails at once through
  // its empty result, while a missing file is only found out during the step.
  EXPECT_EQ(failures, std::vector<sl::PlaySoundErrorCode>{sl::PlaySoundErrorCode::LoadAssetFailure});
  EXPECT_TRUE(mixer->PlayingClips().empty());
}

TEST_F(SoundTest, ASoundStoppedWhileLoadingNeverPlays) {
  auto id = sound->PlaySound(kShort, "Sound");
  // Stopping works on a sound that is still loading. Once it is cancelled the id is unknown, so
  // the second stop below returns false, just like 42, which was never issued.
  EXPECT_TRUE(sound->StopSound(*id));
  Step(2);
  EXPECT_TRUE(mixer->PlayingClips().empty());
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(sound->StopSound(*id));
  EXPECT_FALSE(sound->StopSound(42));
}

// With both agents of "Sound" busy, which one a new sound takes.
struct PriorityCase {
  const char* name;
  bool avoidSamePriority;
  int first, second;  // priorities of the two sounds playing, started in that order
  int incoming;
  int replaced;       // 1 or 2: which one goes; 0: the new sound is refused
};

class PriorityTest : public SoundTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PriorityTest, AgentsAreTakenByPriority) {
  const PriorityCase& c = GetParam();
  sound->GetSoundGroup("Sound")->SetAvoidBeingReplacedBySamePriority(c.avoidSamePriority);
  int s1 = PlayNow(kMusicA, "Sound", Looping(c.first));
  int s2 = PlayNow(kMusicB, "Sound", Looping(c.second));
  // A refused sound still gets a serial id, because agents are assigned when the clip has loaded.
  // The refusal arrives later as a failure event.
  auto incoming = sound->PlaySound(kShort, "Sound", 0, Looping(c.incoming));
  Step();
  EXPECT_EQ(sound->IsPlayingSound(*incoming), c.replaced != 0);
  EXPECT_EQ(sound->IsPlayingSound(s1), c.replaced != 1);
  EXPECT_EQ(sound->IsPlayingSound(s2), c.replaced != 2);
  if (c.replaced == 0) {
    EXPECT_EQ(failures, std::vector<sl::PlaySoundErrorCode>{sl::PlaySoundErrorCode::IgnoredDueToLowPriority});
  } else {
    EXPECT_EQ(mixer->ChannelsPlaying(kShort).size(), 1u);
  }
}

// With 20 and 10 playing, an incoming 15 beats only the 10, so the second goes; an incoming 5
// beats neither. At equal priority the older sound goes unless the group avoids that, and then
// only a strictly lower one, such as 10 against 30, gives way. The names become test names, so
// they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriorityTest,
    ::testing::Values(PriorityCase{"LowestBelowIsReplaced", false, 20, 10, 15, 2},
                      PriorityCase{"AllHigherRefuses", false, 10, 20, 5, 0},
                      PriorityCase{"SamePriorityReplacesTheOldest", false, 10, 10, 10, 1},
                      PriorityCase{"SamePriorityRefusedWhenAvoided", true, 10, 10, 10, 0},
                      PriorityCase{"AvoidingStillYieldsToHigher", true, 30, 10, 30, 2}),
    [](const ::testing::TestParamInfo<PriorityCase>& info) { return std::string(info.param.name); });

TEST_F(SoundTest, AStoppingAgentIsTakenBeforeAnyPlayingOne) {
  int low = PlayNow(kMusicA, "Sound", Looping(1));
  int stopping = PlayNow(kMusicB, "Sound", Looping(99));
  // The one-second fade keeps this agent occupied but stopping while the new clip loads. It is
  // taken although its 99 is above the incoming 50 and the other agent has only 1.
  sound->StopSound(stopping, 1.0);
  auto incoming = sound->PlaySound(kShort, "Sound", 0, Looping(50));
  Step();
  EXPECT_TRUE(sound->IsPlayingSound(*incoming));
  EXPECT_TRUE(sound->IsPlayingSound(low));
  EXPECT_FALSE(sound->IsPlayingSound(stopping));
}

TEST_F(SoundTest, AFadeOutReachesSilenceOnRealTimeWhileTheGameIsPausedThenStops) {
  int id = PlayNow(kMusicA, "Music", Looping());
  // A time scale of 0 freezes game time, while Step still advances the real time that drives
  // fades.
  runtime.clock().SetTimeScale(0.0);
  double gameTime = runtime.clock().Time();
  ASSERT_TRUE(sound->StopSound(id, 1.0));
  EXPECT_TRUE(sound->GetSoundAgent(id)->IsStopping());
  Step(5);
  EXPECT_NEAR(sound->GetSoundAgent(id)->FadeLevel(), 0.5f, 1e-4);
  EXPECT_NEAR(MixerVolume(id), 0.5f, 1e-4);
  Step(4);
  ASSERT_TRUE(sound->IsPlayingSound(id));
  EXPECT_NEAR(MixerVolume(id), 0.1f, 1e-4);
  // The channel number is saved now, because after the next step the serial id no longer leads to
  // an agent. That tenth step completes the 1.0 s fade.
  int channel = sound->GetSoundAgent(id)->Channel();
  Step();
  EXPECT_FALSE(sound->IsPlayingSound(id));
  EXPECT_FALSE(mixer->GetChannel(channel)->Playing);
  EXPECT_NEAR(mixer->GetChannel(channel)->Volume, 0.0f, 1e-4);
  EXPECT_EQ(runtime.clock().Time(), gameTime);
}

TEST_F(SoundTest, MusicCrossFadesOnTheTwoAgentsOfTheMusicGroup) {
  int a = PlayNow(kMusicA, "Music", Looping(64, 1.0));
  Step(10);
  EXPECT_NEAR(MixerVolume(a), 1.0f, 1e-4);

  // What playing another music does: stop the current with a fade-out and
  // start the next with a fade-in, in the same frame.
  sound->StopSound(a, 1.0);
  auto b = sound->PlaySound(kMusicB, "Music", 20, Looping(64, 1.0));
  Step();
  const sl::SoundAgent* agentA = sound->GetSoundAgent(a);
  const sl::SoundAgent* agentB = sound->GetSoundAgent(*b);
  ASSERT_NE(agentA, nullptr);
  ASSERT_NE(agentB, nullptr);
  EXPECT_NE(agentA, agentB);
  // The new music starts when its clip has loaded, a frame after the old one
  // began to fade, so the two stay that one step (0.1) apart throughout.
  EXPECT_NEAR(MixerVolume(a), 0.9f, 1e-4);
  EXPECT_FLOAT_EQ(MixerVolume(*b), 0.0f);
  // After pass i the old music is at 0.9 - 0.1 * (i + 1) and the new one at 0.1 * (i + 1). The
  // last pass leaves 0.1 and 0.8, so both are still playing.
  for (int i = 0; i < 8; ++i) {
    Step();
    EXPECT_NEAR(MixerVolume(a) + MixerVolume(*b), 0.9f, 1e-4) << i;
    EXPECT_GT(MixerVolume(a), 0.0f);
  }
  Step();
  EXPECT_FALSE(sound->IsPlayingSound(a));
  Step();
  EXPECT_NEAR(MixerVolume(*b), 1.0f, 1e-4);
  EXPECT_EQ(mixer->PlayingClips(), std::vector<std::string>{kMusicB});

  // The same music again restarts it beside the fading one.
  sound->StopSound(*b, 1.0);
  auto again = sound->PlaySound(kMusicB, "Music", 20, Looping(64, 1.0));
  // The first step loads and starts the new copy and two more raise it to about 0.2, while the old
  // one has fallen to about 0.7.
  Step(3);
  EXPECT_EQ(mixer->ChannelsPlaying(kMusicB).size(), 2u);
  EXPECT_TRUE(sound->IsPlayingSound(*again));
}

TEST_F(SoundTest, GroupVolumeAndMuteApplyAtOnceAndMultiplyWithFadeAndSoundVolume) {
  sl::PlaySoundParams p = Looping(0, 1.0);
  p.VolumeInSoundGroup = 0.5f;
  int id = PlayNow(kMusicA, "Music", p);
  sl::SoundGroup* music = sound->GetSoundGroup("Music");
  EXPECT_FLOAT_EQ(MixerVolume(id), 0.0f);  // fade starts from silence
  Step(4);
  EXPECT_NEAR(MixerVolume(id), 0.5f * 0.4f, 1e-4);
  // No step separates the setters from the checks, so a change must reach the channel immediately:
  // 0.5 * 0.5 * 0.4 gives 0.1.
  music->SetVolume(0.5f);
  EXPECT_NEAR(MixerVolume(id), 0.5f * 0.5f * 0.4f, 1e-4);
  music->SetMute(true);
  EXPECT_FLOAT_EQ(MixerVolume(id), 0.0f);
  // With the four steps before, this makes ten, enough for the 1.0 s fade to finish while muted.
  // Unmuting then shows 0.5 * 0.5 * 1.
  Step(6);
  EXPECT_FLOAT_EQ(MixerVolume(id), 0.0f);  // still muted, fade done underneath
  music->SetMute(false);
  EXPECT_NEAR(MixerVolume(id), 0.25f, 1e-4);
  music->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(music->Volume(), 1.0f);

  sl::PlaySoundParams muted = Looping();
  muted.MuteInSoundGroup = true;
  int quiet = PlayNow(kShort, "Sound", muted);
  EXPECT_FLOAT_EQ(MixerVolume(quiet), 0.0f);
}

TEST_F(SoundTest, AClipThatDoesNotLoopEndsByItselfAndFreesItsAgent) {
  sl::PlaySoundParams p;
  int once = PlayNow(kShort, "Sound", p);  // 0.5 s
  // Four steps play 0.4 s of the 0.5 s clip and the fifth ends it. At pitch 2 each step covers 0.2
  // s of the clip, so it lasts through two steps and ends in the third.
  Step(4);
  EXPECT_TRUE(sound->IsPlayingSound(once));
  Step();
  EXPECT_FALSE(sound->IsPlayingSound(once));
  p.Pitch = 2.0f;
  int fast = PlayNow(kShort, "Sound", p);
  Step(2);
  EXPECT_TRUE(sound->IsPlayingSound(fast));
  Step();
  EXPECT_FALSE(sound->IsPlayingSound(fast));
  EXPECT_TRUE(mixer->PlayingClips().empty());
}

TEST_F(SoundTest, PauseAndResumeWithFadesKeepTheAgent) {
  int id = PlayNow(kMusicA, "Music", Looping());
  ASSERT_TRUE(sound->PauseSound(id, 0.5));
  // The sound counts as paused from the request on, even while its fade-out runs, so a second
  // pause is refused. The channel itself is paused once the five steps have finished the fade.
  EXPECT_FALSE(sound->PauseSound(id));
  Step(5);
  const sl::SoundAgent* agent = sound->GetSoundAgent(id);
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->IsPaused());
  EXPECT_TRUE(mixer->GetChannel(agent->Channel())->Paused);
  double at = mixer->GetChannel(agent->Channel())->Time;
  Step(3);
  EXPECT_DOUBLE_EQ(mixer->GetChannel(agent->Channel())->Time, at);  // paused playback does not move

  ASSERT_TRUE(sound->ResumeSound(id, 0.5));
  // The channel runs again straight away, without a step, so that the fade-in has something to
  // play.
  EXPECT_FALSE(mixer->GetChannel(agent->Channel())->Paused);
  Step(5);
  EXPECT_NEAR(MixerVolume(id), 1.0f, 1e-4);
  EXPECT_FALSE(sound->ResumeSound(id));
}

TEST_F(SoundTest, StopAllStopsEverySoundAndEveryLoad) {
  PlayNow(kMusicA, "Music", Looping());
  PlayNow(kShort, "Sound", Looping());
  // Left without a step, this sound is still loading, which is why both stop calls are needed: one
  // cancels loads, the other stops sounds that hold agents.
  auto loading = sound->PlaySound(kMusicB, "Music");
  sound->StopAllLoadingSounds();
  sound->StopAllLoadedSounds();
  Step(2);
  EXPECT_TRUE(mixer->PlayingClips().empty());
  EXPECT_FALSE(sound->IsPlayingSound(*loading));
}

TEST_F(SoundTest, ClipLengthsComeFromTheWavHeaderOrTheManifestThroughTheAssetDecoder) {
  auto manifest = std::make_shared<sl::MediaManifest>();
  manifest->SetLength(kVoice, 3.5);
  // The voice file's bytes are not real audio, so its 3.5 s can only come from the manifest,
  // whereas the WAV gives 4000 bytes / 8000 per second = 0.5.
  sound->SetMediaManifest(manifest);
  std::vector<double> lengths;
  sl::LoadAssetCallbacks cb;
  cb.Success = [&](const std::string&, std::shared_ptr<const sl::Asset> asset, double, const std::any&) {
    lengths.push_back(asset->Decoded<sl::AudioClipInfo>(sl::SoundManager::kAudioClipDecoder)->length);
  };
  resources->LoadAsset(kShort, 0, cb, {}, {}, sl::SoundManager::kAudioClipDecoder);
  resources->LoadAsset(kVoice, 0, cb, {}, {}, sl::SoundManager::kAudioClipDecoder);
  Step();
  EXPECT_EQ(lengths, (std::vector<double>{0.5, 3.5}));

  int voice = PlayNow(kVoice, "Sound", Looping());
  EXPECT_DOUBLE_EQ(sound->GetSoundAgent(voice)->Length(), 3.5);
}

TEST_F(SoundTest, AGroupWithoutAgentsReportsItAndAnotherOutputTakesOverEveryAgent) {
  sound->AddSoundGroup("MQHAudio", 0);
  // A group may exist with no agents, and playing in it still returns an id. The error follows as
  // an event, unlike an unknown group, which gives no id.
  auto id = sound->PlaySound(kShort, "MQHAudio");
  Step();
  EXPECT_EQ(failures, std::vector<sl::PlaySoundErrorCode>{sl::PlaySoundErrorCode::SoundGroupHasNoAgent});
  EXPECT_FALSE(sound->IsPlayingSound(*id));

  int playing = PlayNow(kMusicA, "Music", Looping());
  sound->SetOutput(std::make_unique<sl::NullSoundOutput>());
  EXPECT_FALSE(sound->IsPlayingSound(playing));
  // The fixture's mixer pointer still refers to the replaced output, so everything after the swap
  // must go through this one. Its four channels are the two agents each of Music and Sound.
  sl::NullSoundOutput* fresh = sound->GetNullOutput();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->ChannelCount(), 4u);
  int again = PlayNow(kMusicA, "Music", Looping());
  EXPECT_EQ(fresh->ChannelsPlaying(kMusicA).size(), 1u);
  (void)again;
}

}  // namespace
