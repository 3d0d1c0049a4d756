// Music and sounds by table id, through the shipped Sound and Music tables,
// the game's sound groups and the null mixer: the music cross-fade, missing
// rows, the play parameters taken from a row, and the per-group mute and
// volume kept in a settings file on disk across a restart.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/boot/GameSetup.h"
#include "game/data/SharedRows.h"
#include "game/shell/MainGame.h"
#include "game/shell/GameSoundGroups.h"
#include "game/shell/SoundExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ResourceManager.h"
#include "platform/framework/Settings.h"
#include "platform/sound/SoundManager.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/LogCapture.h"

namespace {

using game::MainGame;
using game::SoundExtension;

// Copies the stream unchanged, without newline translation. A file that cannot be opened yields an
// empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// An 8 kHz, 8-bit mono PCM file of the given length.
std::string Wav(double seconds) {
  // Takes the lowest byte first, as WAV fields require, whatever the byte order of the host.
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  uint32_t data = static_cast<uint32_t>(seconds * 8000);
  // The 36 is the header after the RIFF size field: 4 + 24 + 8 bytes. A half-second clip therefore
  // declares 36 + 4000 = 4036.
  std::string out = "RIFF" + u32(36 + data) + "WAVE";
  out += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
  out += "data" + u32(data) + std::string(data, '\x80');
  return out;
}

// Owns one temporary directory for the length of a test and deletes it with all its contents at
// the end. Code that uses the path must finish before this object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_soundext_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // With an error_code the removal cannot throw out of the destructor; a failure is ignored.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

using LogCapture = sltest::LogCapture;

// The tables come from the source tree, so expected values in the tests below follow the real rows
// and must change when those rows do.
const std::filesystem::path kShippedTables = std::filesystem::path(SL_SOURCE_DIR) / "content/Assets/GameResources/DataTables";

// One run of the game's sound: the framework on a manual clock with its
// settings file and content in `dir`, the shipped Sound and Music tables,
// and the sound groups set up as at start-up. A second run on the same `dir`
// is the next start of the game.
class SoundRun {
 public:
  // By default only the sound groups are installed on the framework; viaGameSetup runs the game's
  // whole start-up instead, which also needs the key-value store. The members are initialised in
  // declaration order, so time_ is ready when Options(time_) is evaluated.
  explicit SoundRun(const std::filesystem::path& dir, bool viaGameSetup = false)
      : dir_(dir), viaGameSetup_(viaGameSetup), rt_(Options(time_)) {
    sl::FrameworkOptions fo;
    // Settings live inside dir, so what one run saves is what the next run on the same directory
    // reads.
    fo.settingsPath = SettingsPath(dir).string();
    fo.resources.contentRoot = (dir / "content").string();
    fo.resources.mode = sl::ResourceMode::Editor;
    // The framework must come first, because the table manager looked up below is found on the
    // runtime it fills.
    sl::InstallFramework(rt_, fo);
    MainGame::Bind(rt_);
    auto* tables = rt_.Find<sl::DataTableManager>();
    musicTable_ = tables->CreateDataTableFromText<game::MusicPrototype>("Music", ReadFile(kShippedTables / "Music.txt"));
    soundTable_ = tables->CreateDataTableFromText<game::SoundPrototype>("Sound", ReadFile(kShippedTables / "Sound.txt"));
    // Throwing stops the test here, since later steps follow both table pointers and a constructor
    // cannot use ASSERT.
    if (!musicTable_ || !soundTable_) throw std::runtime_error("the shipped Sound or Music table does not parse");
    // This has to wait for the tables, since the clip names are taken from their rows, and it
    // comes before any test can ask for a clip.
    WriteClips();
    if (viaGameSetup) {
      rt_.Emplace<sl::KeyValueStore>(rt_, (dir / "playerdata.db").string());
      game::GameSetupOptions options;
      options.dataDirectory = dir.string();
      game::GameSetup::Install(rt_, options);
      sound_ = rt_.Find<sl::SoundManager>();
    } else {
      sound_ = &game::GameSoundGroups::Install(rt_);
    }
    // Find may return null after the full set-up, so the mixer is only asked for when there is a
    // sound layer, and the test can report the absence itself.
    mixer_ = sound_ ? sound_->GetNullOutput() : nullptr;
  }
  // Shutdown runs in the body, while rt_ is still alive. Clearing the binding afterwards keeps
  // MainGame from pointing at a runtime that is about to be destroyed, and leaves it free for the
  // next run.
  ~SoundRun() {
    if (viaGameSetup_) game::GameSetup::Shutdown(rt_);
    MainGame::Bind(nullptr);
  }

  static std::filesystem::path SettingsPath(const std::filesystem::path& dir) { return dir / "settings.json"; }

  sl::SoundManager* sound() const { return sound_; }
  sl::NullSoundOutput* mixer() const { return mixer_; }
  sl::Settings* settings() const { return rt_.Find<sl::Settings>(); }
  const sl::DataTable<game::MusicPrototype>& music() const { return *musicTable_; }
  const sl::DataTable<game::SoundPrototype>& sounds() const { return *soundTable_; }

  // Each frame moves the clock by 1/60 s and then steps the runtime, so a load requested
  // beforehand can complete within the first frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      time_->Advance(kDelta);
      rt_.Step();
    }
  }
  // Frames for `seconds` of real time, and one more for the fade to land.
  static int FramesFor(double seconds) { return static_cast<int>(seconds / kDelta) + 2; }

  // Gives null both for a play call that returned no id and for an id that holds no agent, so
  // callers can pass the optional straight through and check once.
  const sl::SoundAgent* Agent(const std::optional<int>& serialId) const {
    return serialId ? sound_->GetSoundAgent(*serialId) : nullptr;
  }
  // Returns the volume on the mixer channel, or -1 when there is no agent, so a sound that never
  // started cannot pass for a muted one.
  float MixerVolume(const std::optional<int>& serialId) const {
    const sl::SoundAgent* a = Agent(serialId);
    return a ? mixer_->GetChannel(a->Channel())->Volume : -1.0f;
  }

 private:
  // At 60 frames a second, FramesFor(1.0) comes to about 62 frames. The two extra cover the frame
  // spent loading and any fraction lost in the cast to int.
  static constexpr double kDelta = 1.0 / 60.0;
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& t) {
    sl::RuntimeOptions o;
    o.monotonic = t;
    o.wall = t;
    o.fixedDelta = kDelta;
    return o;
  }
  void Write(const std::string& asset, const std::string& bytes) {
    std::filesystem::path p = dir_ / "content" / asset;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The shipped content has no audio files: every row gets a stand-in where
  // the path rules look for it. Music and sounds are ".mp3" (their length is
  // unknown, which only ends a one-shot sound early); UI sounds are real
  // half-second WAVs.
  void WriteClips() {
    for (const auto* row : musicTable_->GetAllDataRows()) Write("Assets/GameResources/Music/" + row->AssetName + ".mp3", "ID3");
    for (const auto* row : soundTable_->GetAllDataRows()) {
      Write("Assets/GameResources/Sounds/" + row->AssetName + ".mp3", "ID3");
      Write("Assets/GameResources/UI/UISounds/" + row->AssetName + ".wav", Wav(0.5));
    }
  }

  std::filesystem::path dir_;
  bool viaGameSetup_;
  // Must stay above rt_, which is constructed from it. The runtime shares ownership of the source
  // through its options.
  std::shared_ptr<sl::ManualTimeSource> time_ = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime rt_;
  const sl::DataTable<game::MusicPrototype>* musicTable_ = nullptr;
  const sl::DataTable<game::SoundPrototype>* soundTable_ = nullptr;
  sl::SoundManager* sound_ = nullptr;
  sl::NullSoundOutput* mixer_ = nullptr;
};

// Both members outlive any SoundRun made inside a test, which lets one test build two runs on the
// same directory and read the log across them.
class SoundExtensionTest : public ::testing::Test {
 protected:
  LogCapture log;
  TempDir dir;
};

// ------------------------------------------------------------------ groups

TEST_F(SoundExtensionTest, TheGameStartsWithItsFourGroupsAndMusicCanCrossFade) {
  // Goes through the full start-up, so this checks the groups the game itself creates and not only
  // the shorter path used by other tests.
  SoundRun run(dir.path(), /*viaGameSetup=*/true);
  ASSERT_NE(run.sound(), nullptr) << "the start-up puts a sound layer on the runtime";
  EXPECT_EQ(MainGame::Sound(), run.sound());
  for (const char* name : {"Music", "MQHAudio", "Sound", "UISound"}) {
    const sl::SoundGroup* group = run.sound()->GetSoundGroup(name);
    ASSERT_NE(group, nullptr) << name;
    EXPECT_GE(group->SoundAgentCount(), 1) << name;
    EXPECT_FALSE(group->Mute()) << name << ": nothing stored, so not muted";
    EXPECT_FLOAT_EQ(group->Volume(), 1.0f) << name;
  }
  EXPECT_EQ(run.sound()->GetSoundGroup("Music")->SoundAgentCount(), 2) << "old and new music play together while they cross-fade";
  EXPECT_NE(run.mixer(), nullptr) << "tests and headless runs keep the null mixer";
}

// ------------------------------------------------------------------ music

TEST_F(SoundExtensionTest, PlayingTheSameMusicAgainFadesTheFirstOutWhileTheSecondFadesIn) {
  SoundRun run(dir.path());
  const game::MusicPrototype* row = run.music().GetDataRow(1);
  ASSERT_NE(row, nullptr);
  const std::string path = "Assets/GameResources/Music/" + row->AssetName + ".mp3";

  auto first = SoundExtension::PlayMusic(run.sound(), 1);
  ASSERT_TRUE(first.has_value());
  // The id is remembered as soon as the request is made, before the clip has loaded. That is what
  // lets a stop in the same frame cancel it.
  EXPECT_EQ(SoundExtension::s_MusicSerialId, first);
  run.Step(SoundRun::FramesFor(SoundExtension::FadeVolumeDuration));
  const sl::SoundAgent* a = run.Agent(first);
  ASSERT_NE(a, nullptr) << "the music started";
  EXPECT_EQ(a->SoundAssetName(), path);
  // Comparing addresses ties the agent to the runtime's own Music group.
  EXPECT_EQ(&a->GetSoundGroup(), run.sound()->GetSoundGroup("Music"));
  EXPECT_TRUE(a->Params().Loop);
  EXPECT_EQ(a->Params().Priority, 64);
  EXPECT_FLOAT_EQ(a->Params().VolumeInSoundGroup, 1.0f);
  EXPECT_DOUBLE_EQ(a->Params().FadeInSeconds, 1.0);
  EXPECT_FLOAT_EQ(a->Params().Pitch, row->Pitch);
  EXPECT_FLOAT_EQ(a->Params().SpatialBlend, 0.0f);
  EXPECT_FLOAT_EQ(a->FadeLevel(), 1.0f) << "faded in over one second";

  auto second = SoundExtension::PlayMusic(run.sound(), 1);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second, first) << "the same id starts the music again";
  EXPECT_EQ(SoundExtension::s_MusicSerialId, second);
  // The pointer a remains usable because a stopping sound keeps its agent until the fade ends. The
  // new music takes the group's other agent.
  EXPECT_TRUE(a->IsStopping()) << "the first fades out";
  // About 32 frames are 0.53 s, a little past the middle of both one-second fades, so each level
  // lies strictly between 0 and 1.
  run.Step(SoundRun::FramesFor(0.5));
  const sl::SoundAgent* b = run.Agent(second);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(run.sound()->IsPlayingSound(*first)) << "half way through the fade-out both play";
  EXPECT_EQ(run.mixer()->ChannelsPlaying(path).size(), 2u);
  EXPECT_GT(a->FadeLevel(), 0.0f);
  EXPECT_LT(a->FadeLevel(), 1.0f);
  EXPECT_GT(b->FadeLevel(), 0.0f);
  EXPECT_LT(b->FadeLevel(), 1.0f);

  // The two waits add up to about 64 frames, more than a second, so the old music has ended and
  // the new one, which started a frame later, is at full level.
  run.Step(SoundRun::FramesFor(0.5));
  EXPECT_FALSE(run.sound()->IsPlayingSound(*first)) << "the first has stopped after its second of fade-out";
  EXPECT_FLOAT_EQ(b->FadeLevel(), 1.0f);
  EXPECT_EQ(run.mixer()->ChannelsPlaying(path).size(), 1u);
}

TEST_F(SoundExtensionTest, MusicWithoutARowStopsTheCurrentMusicAndLeavesSilence) {
  SoundRun run(dir.path());
  auto playing = SoundExtension::PlayMusic(run.sound(), 2);
  run.Step(3);
  ASSERT_TRUE(run.sound()->IsPlayingSound(*playing));

  // The missing row is noticed, but the current music is stopped all the same: an unknown id means
  // silence, not carrying on with the old track.
  EXPECT_EQ(SoundExtension::PlayMusic(run.sound(), 9999), std::nullopt);
  EXPECT_TRUE(LogCapture::Warned("Can not load music '9999' from data table."));
  EXPECT_EQ(SoundExtension::s_MusicSerialId, std::nullopt);
  EXPECT_TRUE(run.Agent(playing)->IsStopping());
  run.Step(SoundRun::FramesFor(SoundExtension::FadeVolumeDuration));
  EXPECT_TRUE(run.mixer()->PlayingClips().empty());

  // Nothing is remembered, so a stop now touches nothing.
  auto effect = SoundExtension::PlaySound(run.sound(), 11);  // a looping sound
  run.Step();
  // With s_MusicSerialId empty, StopMusic has no id to act on. The looping effect shows that it
  // does not fall back on stopping some other sound.
  SoundExtension::StopMusic(run.sound());
  EXPECT_TRUE(run.sound()->IsPlayingSound(*effect));
  EXPECT_FALSE(run.Agent(effect)->IsStopping());
}

TEST_F(SoundExtensionTest, StopMusicFadesOutWhatIsPlayingAndCancelsWhatIsStillLoading) {
  SoundRun run(dir.path());
  auto loading = SoundExtension::PlayMusic(run.sound(), 3);
  // No frame has run yet, so this must cancel the load rather than fade. The three steps after it
  // would otherwise be enough for the music to start.
  SoundExtension::StopMusic(run.sound());  // in the same frame: not loaded yet
  run.Step(3);
  EXPECT_FALSE(run.sound()->IsPlayingSound(*loading)) << "a music stopped while loading never plays";
  EXPECT_TRUE(run.mixer()->PlayingClips().empty());

  auto music = SoundExtension::PlayMusic(run.sound(), 3);
  run.Step(3);
  SoundExtension::StopMusic(run.sound());
  // The id is forgotten at once, while the sound itself goes on fading. A second StopMusic would
  // therefore not touch it.
  EXPECT_EQ(SoundExtension::s_MusicSerialId, std::nullopt);
  EXPECT_TRUE(run.Agent(music)->IsStopping());
  run.Step(SoundRun::FramesFor(SoundExtension::FadeVolumeDuration));
  EXPECT_FALSE(run.sound()->IsPlayingSound(*music));
}

// ------------------------------------------------------------------ sounds

TEST_F(SoundExtensionTest, SoundsPlayInTheirGroupWithTheRowsParameters) {
  SoundRun run(dir.path());
  // Expected values are written out rather than read from the row, so a wrong column mapping shows
  // up. The row is used only for pitch and spatial blend.
  struct Case {
    int id;
    bool ui;
    const char* path;
    const char* group;
    int priority;
    bool loop;
    float volume;
  } cases[] = {
      {3, false, "Assets/GameResources/Sounds/CoinGet.mp3", "Sound", 128, false, 0.8f},
      {11, false, "Assets/GameResources/Sounds/Crowd.mp3", "Sound", 64, true, 0.5f},
      {5, false, "Assets/GameResources/Sounds/LevelUp.mp3", "Sound", 100, false, 1.0f},
      {1, true, "Assets/GameResources/UI/UISounds/Click.wav", "UISound", 128, false, 1.0f},
      // A looping row still plays once as a UI sound.
      {11, true, "Assets/GameResources/UI/UISounds/Crowd.wav", "UISound", 64, false, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ui ? "ui sound " : "sound ") + std::to_string(c.id));
    const game::SoundPrototype* row = run.sounds().GetDataRow(c.id);
    ASSERT_NE(row, nullptr);
    std::optional<int> id = c.ui ? SoundExtension::PlayUISound(run.sound(), c.id) : SoundExtension::PlaySound(run.sound(), c.id);
    ASSERT_TRUE(id.has_value());
    run.Step();
    const sl::SoundAgent* a = run.Agent(id);
    ASSERT_NE(a, nullptr) << "it started";
    EXPECT_EQ(a->SoundAssetName(), c.path);
    EXPECT_EQ(a->GetSoundGroup().Name(), c.group);
    EXPECT_EQ(a->Params().Priority, c.priority);
    EXPECT_EQ(a->Params().Loop, c.loop);
    EXPECT_FLOAT_EQ(a->Params().VolumeInSoundGroup, c.volume);
    // UI sounds ignore the row's pitch and spatial blend and play at normal speed without
    // positioning; other sounds take both from the row.
    EXPECT_FLOAT_EQ(a->Params().Pitch, c.ui ? 1.0f : row->Pitch);
    EXPECT_FLOAT_EQ(a->Params().SpatialBlend, c.ui ? 0.0f : row->SpatialBlend);
    EXPECT_DOUBLE_EQ(a->Params().FadeInSeconds, 0.0);
    // The group is at 1 and there is no fade-in, so the row's volume reaches the channel unchanged
    // in the first frame.
    EXPECT_FLOAT_EQ(run.MixerVolume(id), c.volume) << "group at full volume times the row's";
    EXPECT_NE(SoundExtension::s_MusicSerialId, id) << "a sound is not the music";
    // Stopping each sound keeps the looping Crowd from holding an agent while later cases play in
    // the same group.
    run.sound()->StopSound(*id);
  }
  // A path that pointed to no file would have logged this warning, so its absence covers all the
  // loads above.
  EXPECT_FALSE(LogCapture::Warned("Can not play sound"));
}

TEST_F(SoundExtensionTest, IdsWithoutARowPlayNothingAndSaySo) {
  SoundRun run(dir.path());
  // Id 0 gets no special treatment: it is reported like other ids that have no row.
  struct Case {
    bool ui;
    int id;
    const char* warning;
  } cases[] = {
      {false, 404, "Can not load sound '404' from data table."},
      {true, 405, "Can not load UI sound '405' from data table."},
      {false, 0, "Can not load sound '0' from data table."},
  };
  for (const auto& c : cases) {
    std::optional<int> id = c.ui ? SoundExtension::PlayUISound(run.sound(), c.id) : SoundExtension::PlaySound(run.sound(), c.id);
    EXPECT_EQ(id, std::nullopt) << c.warning;
    EXPECT_TRUE(LogCapture::Warned(c.warning)) << c.warning;
  }
  // Two frames give a wrongly issued load time to finish and show itself on the mixer.
  run.Step(2);
  EXPECT_TRUE(run.sound()->GetAllLoadingSoundSerialIds().empty());
  EXPECT_TRUE(run.mixer()->PlayingClips().empty());
}

TEST_F(SoundExtensionTest, WithoutASoundLayerNothingPlaysAndNothingBreaks) {
  SoundRun run(dir.path());
  EXPECT_EQ(SoundExtension::PlayMusic(nullptr, 1), std::nullopt);
  EXPECT_EQ(SoundExtension::PlaySound(nullptr, 1), std::nullopt);
  EXPECT_EQ(SoundExtension::PlayUISound(nullptr, 1), std::nullopt);
  // Without a sound layer the answers agree with each other: muted, and volume 0.
  EXPECT_TRUE(SoundExtension::IsMuted(nullptr, "Music"));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(nullptr, "Music"), 0.0f);
  SoundExtension::Mute(nullptr, "Music", true);
  // Mute on a null manager must not write the setting, or the next start would come up muted
  // through a call that had no effect.
  EXPECT_FALSE(run.settings()->HasSetting("Setting.MusicMuted"));
}

// ------------------------------------------------------------------ settings

TEST_F(SoundExtensionTest, MuteAndVolumeAreKeptOnDiskAndComeBackAtTheNextStart) {
  {
    // The inner scope ends this run before the file is read and before a second run binds itself
    // to MainGame.
    SoundRun run(dir.path());
    SoundExtension::Mute(run.sound(), "Music", true);
    SoundExtension::SetVolume(run.sound(), "Sound", 0.3f);
    SoundExtension::SetVolume(run.sound(), "UISound", 1.7f);  // the group holds at most 1
    SoundExtension::SetVolume(run.sound(), "MQHAudio", 0.6f);
    SoundExtension::Mute(run.sound(), "MQHAudio", true);
    // Muting and unmuting leaves a stored false rather than removing the key, which the check on
    // the file below depends on.
    SoundExtension::Mute(run.sound(), "MQHAudio", false);
    EXPECT_TRUE(SoundExtension::IsMuted(run.sound(), "Music"));
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(run.sound(), "Sound"), 0.3f);
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(run.sound(), "UISound"), 1.0f);
    EXPECT_FALSE(run.settings()->IsDirty()) << "each change is saved at once";

    // A sound playing now follows the change at once.
    auto crowd = SoundExtension::PlaySound(run.sound(), 11);
    run.Step();
    // The group's new 0.3 times the row's 0.5 gives 0.15.
    EXPECT_FLOAT_EQ(run.MixerVolume(crowd), 0.3f * 0.5f);
  }
  // A separate Settings object reads the file itself, so values that only lived in the first run's
  // memory would not be found.
  sl::Settings onDisk(SoundRun::SettingsPath(dir.path()).string());
  ASSERT_TRUE(onDisk.Load());
  EXPECT_TRUE(onDisk.GetBool("Setting.MusicMuted"));
  EXPECT_FLOAT_EQ(onDisk.GetFloat("Setting.SoundVolume"), 0.3f);
  EXPECT_FLOAT_EQ(onDisk.GetFloat("Setting.UISoundVolume"), 1.0f) << "the store keeps what the group really has";
  // The default is true, so this fails if the key is missing and passes only on a stored false.
  EXPECT_FALSE(onDisk.GetBool("Setting.MQHAudioMuted", true));
  EXPECT_FLOAT_EQ(onDisk.GetFloat("Setting.MQHAudioVolume"), 0.6f);
  EXPECT_FALSE(onDisk.HasSetting("Setting.MusicVolume")) << "only what was changed is stored";

  // The second start uses the complete set-up, which shows that the stored values are applied
  // there too, not only by GameSoundGroups::Install.
  SoundRun next(dir.path(), /*viaGameSetup=*/true);
  EXPECT_TRUE(SoundExtension::IsMuted(next.sound(), "Music"));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(next.sound(), "Music"), 1.0f);
  EXPECT_FALSE(SoundExtension::IsMuted(next.sound(), "Sound"));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(next.sound(), "Sound"), 0.3f);
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(next.sound(), "UISound"), 1.0f);
  EXPECT_FALSE(SoundExtension::IsMuted(next.sound(), "MQHAudio"));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(next.sound(), "MQHAudio"), 0.6f);
  // The id is static and shared by all runs in the process. Serial ids begin again with each sound
  // manager, so one left over could match an unrelated sound.
  EXPECT_EQ(SoundExtension::s_MusicSerialId, std::nullopt) << "no music is remembered from the run before";

  auto music = SoundExtension::PlayMusic(next.sound(), 1);
  // Waiting out the fade-in means the 0 below can only come from the restored mute. Lifting it
  // then gives full volume without another frame.
  next.Step(SoundRun::FramesFor(SoundExtension::FadeVolumeDuration));
  ASSERT_NE(next.Agent(music), nullptr);
  EXPECT_FLOAT_EQ(next.MixerVolume(music), 0.0f) << "the music stays silent after the restart";
  SoundExtension::Mute(next.sound(), "Music", false);
  EXPECT_FLOAT_EQ(next.MixerVolume(music), 1.0f);
}

TEST_F(SoundExtensionTest, BadGroupNamesAreLoggedAnsweredAsSilentAndChangeNothing) {
  SoundRun run(dir.path());
  struct Case {
    std::string name;
    const char* warning;
  } cases[] = {
      {"", "Sound group is invalid."},
      {"Voice", "Sound group 'Voice' is invalid."},
      {"music", "Sound group 'music' is invalid."},  // names are exact
      {"{0}", "Sound group '{0}' is invalid."},
  };
  const size_t settingsBefore = run.settings()->Count();
  // The file may or may not exist at this point, so the test compares before and after instead of
  // expecting either.
  const bool fileBefore = std::filesystem::exists(SoundRun::SettingsPath(dir.path()));
  for (const auto& c : cases) {
    SCOPED_TRACE("group '" + c.name + "'");
    // Clearing for each case keeps the count below to the four calls made in this pass.
    sl::Log::ClearCaptured();
    EXPECT_TRUE(SoundExtension::IsMuted(run.sound(), c.name));
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(run.sound(), c.name), 0.0f);
    SoundExtension::Mute(run.sound(), c.name, true);
    SoundExtension::SetVolume(run.sound(), c.name, 0.25f);
    int warned = 0;
    // Compares the whole text, so a message with extra or missing words does not count.
    for (const auto& m : sl::Log::Captured()) warned += m.level == sl::LogLevel::Warning && m.text == c.warning ? 1 : 0;
    EXPECT_EQ(warned, 4) << "each of the four operations says " << c.warning;
  }
  EXPECT_EQ(run.settings()->Count(), settingsBefore);
  EXPECT_EQ(std::filesystem::exists(SoundRun::SettingsPath(dir.path())), fileBefore) << "nothing was saved";
  // Looks through all groups, so a bad name that was quietly matched to some real group would be
  // caught.
  for (const auto* group : run.sound()->GetAllSoundGroups()) {
    EXPECT_FALSE(group->Mute()) << group->Name();
    EXPECT_FLOAT_EQ(group->Volume(), 1.0f) << group->Name();
  }
}

TEST_F(SoundExtensionTest, AVolumeThatIsNotANumberIsRefusedAndAStoredOneOutOfRangeIsClamped) {
  {
    // Writes the settings file before the run starts, as an earlier session could have left it.
    // The scope closes this object before the run opens the same file.
    sl::Settings stored(SoundRun::SettingsPath(dir.path()).string());
    stored.SetFloat("Setting.SoundVolume", 3.5f);
    stored.SetFloat("Setting.UISoundVolume", -2.0f);
    ASSERT_TRUE(stored.Save());
  }
  SoundRun run(dir.path());
  // The stored 3.5 comes back as 1 and the stored -2 as 0, so start-up keeps the nearest allowed
  // volume and does not fall back to the default.
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(run.sound(), "Sound"), 1.0f);
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(run.sound(), "UISound"), 0.0f);
  EXPECT_TRUE(LogCapture::Warned("The stored volume of sound group 'Sound' is out of range"));

  SoundExtension::SetVolume(run.sound(), "Music", 0.4f);
  // NaN makes ordinary comparisons false, so a range check alone does not reliably catch it. The
  // earlier 0.4 must survive both in the group and in the settings.
  SoundExtension::SetVolume(run.sound(), "Music", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume(run.sound(), "Music"), 0.4f);
  EXPECT_FLOAT_EQ(run.settings()->GetFloat("Setting.MusicVolume"), 0.4f);
}

}  // namespace
