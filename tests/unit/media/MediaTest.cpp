/*
 * Drives the video, particle, audio-length and manifest code on a clock that moves only when a
 * test moves it, so results are exact and need no waiting. The fixture builds a runtime whose
 * monotonic and wall time both come from one manual source. Pass advances that source and runs a
 * frame, after which players report their position and fire their callbacks. Log capture stays on
 * during a test because several refusals show up as a log line. Audio cases build their input
 * bytes with Wav and also write them to a temporary directory, so the same bytes are measured from
 * memory and from disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/media/AudioClipInfo.h"
#include "platform/media/MediaManifest.h"
#include "platform/media/ParticlePlayer.h"
#include "platform/media/VideoPlayer.h"

namespace {

// A directory of its own for one test, removed with its contents when the object goes out of
// scope.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_media_XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
    // writable buffer; the finished path is then read from the same string.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Returns the full path. An existing file of that name is replaced, and empty bytes still create
  // a file of length zero.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string p = (path_ / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller can open the path.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::filesystem::path path_;
};

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // The clock starts away from zero, so a player that took the raw reading for its position
    // would fail the position checks.
    time_ = std::make_shared<sl::ManualTimeSource>(100.0);
    sl::RuntimeOptions o;
    o.monotonic = time_;
    o.wall = time_;
    runtime_ = std::make_unique<sl::Runtime>(o);
    runtime_->Step();
  }
  void TearDown() override {
    // The runtime goes while the console is still off, so whatever it logs on the way down stays
    // out of the test output.
    runtime_.reset();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // Real time passes, then one frame runs.
  void Pass(double seconds) {
    // The clock moves first; otherwise the frame would still see the old time and the change would
    // show up one frame late.
    time_->Advance(seconds);
    runtime_->Step();
  }

  // Shared, because the runtime's options hold the same source that the test keeps advancing.
  std::shared_ptr<sl::ManualTimeSource> time_;
  std::unique_ptr<sl::Runtime> runtime_;
};

// A RIFF WAVE file: the given format fields, optional extra chunks before the
// data, and a data chunk that declares `declared` bytes but holds `actual`.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t declared, uint32_t actual,
                const std::string& extraChunks = "") {
  // Least significant byte first, as RIFF requires: 44100 is 0xAC44 and becomes 44 AC 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Bytes per sample frame: 2 channels of 16 bits give 4, so at 44100 Hz the byte rate is 176400.
  uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
  // The 16 is the size of fmt: 2 + 2 + 4 + 4 + 2 + 2 bytes. Extra chunks must bring their own
  // header and padding.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + extraChunks + "data" + u32(declared) +
                     std::string(actual, '\0');
  // The RIFF size counts everything after the first eight bytes and follows the bytes really
  // present, even when the data chunk declares more.
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST_F(MediaTest, VideoUrlsOtherThanHttpsAreRefused) {
  sl::VideoPlayer player(*runtime_);
  ASSERT_TRUE(player.SetClip("MYZVideo"));
  struct Case {
    const char* url;
    bool accepted;
  } cases[] = {
      {"http://cdn.example.com/highlight.mp4", false},
      {"ftp://cdn.example.com/highlight.mp4", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://cdn.example.com/a b.mp4", false},
      {"https://user@evil.example/v.mp4", false},
      {"cdn.example.com/v.mp4", false},
      {"", false},
      {"https://cdn.example.com/highlight.mp4", true},
      {"HTTPS://cdn.example.com/v.mp4?t=1#x", true},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so the error of an earlier refusal cannot satisfy the check of this
    // one.
    sl::Log::ClearCaptured();
    // Going back to a clip for each row shows that a refused URL leaves the previous source in
    // place.
    ASSERT_TRUE(player.SetClip("MYZVideo"));
    EXPECT_EQ(player.SetUrl(c.url), c.accepted) << c.url;
    if (c.accepted) {
      EXPECT_EQ(player.SourceKind(), sl::VideoSourceKind::Url) << c.url;
      // An accepted URL is kept exactly as given, upper-case scheme, query and fragment included.
      EXPECT_EQ(player.Source(), c.url);
    } else {
      EXPECT_EQ(player.SourceKind(), sl::VideoSourceKind::Clip) << c.url;
      EXPECT_EQ(player.Source(), "MYZVideo") << c.url;
      EXPECT_TRUE(sl::Log::CapturedContains("only https", sl::LogLevel::Error)) << c.url;
    }
  }
}

TEST_F(MediaTest, VideoPlaysInRealTimePausesAndReportsItsEndOnce) {
  sl::MediaManifest manifest;
  // The player takes its duration from this entry, as no length is set by hand.
  manifest.SetLength("MYZVideo", 3.0);
  sl::VideoPlayer player(*runtime_, &manifest);
  int ends = 0;
  player.SetEndReached([&](sl::VideoPlayer&) { ++ends; });
  ASSERT_TRUE(player.SetClip("MYZVideo"));
  EXPECT_DOUBLE_EQ(player.Duration(), 3.0);
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
  Pass(1.0);
  EXPECT_DOUBLE_EQ(player.Position(), 1.0);
  player.Pause();
  EXPECT_TRUE(player.IsPaused());
  Pass(5.0);
  EXPECT_DOUBLE_EQ(player.Position(), 1.0);
  player.Play();  // goes on from the pause
  runtime_->clock().SetTimeScale(0.0);  // a paused game does not stop a video
  // 1.0 before the pause plus 1.5 now gives 2.5; the five paused seconds do not count.
  Pass(1.5);
  EXPECT_DOUBLE_EQ(player.Position(), 2.5);
  EXPECT_EQ(ends, 0);
  // 2.5 + 1.0 would be 3.5, past the end at 3.0, so the position stays at 3.0 and the callback
  // runs once.
  Pass(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), 3.0);
  Pass(5.0);
  EXPECT_EQ(ends, 1);
  // Play after the end starts over; Stop goes back to the beginning.
  player.Play();
  Pass(0.5);
  EXPECT_DOUBLE_EQ(player.Position(), 0.5);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
}

TEST_F(MediaTest, LoopingVideoWrapsAndReportsEveryEnd) {
  sl::VideoPlayer player(*runtime_);
  ASSERT_TRUE(player.SetUrl("https://cdn.example.com/v.mp4"));
  EXPECT_DOUBLE_EQ(player.Duration(), sl::VideoPlayer::kDefaultDuration);
  player.SetDuration(2.0);
  player.SetLooping(true);
  int ends = 0;
  player.SetEndReached([&](sl::VideoPlayer&) { ++ends; });
  player.Play();
  // 2.5 seconds into a 2 second loop is one end passed and 0.5 into the second round.
  Pass(2.5);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Position(), 0.5, 1e-9);
  // A new source stops playback and forgets the duration set by hand.
  ASSERT_TRUE(player.SetClip("Other"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Duration(), sl::VideoPlayer::kDefaultDuration);
}

TEST_F(MediaTest, VideoFileMustExistAndIsReportedAfterTheCall) {
  TempDir dir;
  std::string present = dir.Write("clip.mp4", "not really a video");
  sl::VideoPlayer player(*runtime_);
  std::vector<std::string> errors;
  player.SetErrorReceived([&](sl::VideoPlayer&, const std::string& e) { errors.push_back(e); });

  // SetFile accepts a path that does not exist; the failure arrives through the error callback on
  // the frame after Play.
  ASSERT_TRUE(player.SetFile(present + ".missing"));
  player.Play();
  EXPECT_TRUE(errors.empty());  // never inside the call
  Pass(0.1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not found"), std::string::npos);
  EXPECT_FALSE(player.IsPlaying());

  // The player is usable again after an error once it has a new source.
  ASSERT_TRUE(player.SetFile(present));
  player.Play();
  Pass(0.25);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), 0.25);

  sl::VideoPlayer empty(*runtime_);
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_TRUE(sl::Log::CapturedContains("without a source", sl::LogLevel::Warning));
  // An empty path is refused at once, unlike the missing file above.
  EXPECT_FALSE(empty.SetFile(""));
}

TEST_F(MediaTest, ParticlesRunForTheirDurationOfGameTime) {
  sl::RuntimeOptions o;
  o.monotonic = time_;
  o.wall = time_;
  // Each frame of this runtime is worth 0.25 of game time although time_ stands still, so four
  // frames make up the one-second effect.
  o.fixedDelta = 0.25;
  sl::Runtime rt(o);
  sl::ParticlePlayer fx(rt, 1.0);
  int stops = 0;
  fx.SetStopped([&](sl::ParticlePlayer&) { ++stops; });
  fx.Play();
  EXPECT_TRUE(fx.IsPlaying());
  rt.StepFrames(2);
  EXPECT_DOUBLE_EQ(fx.Time(), 0.5);
  fx.Play();  // goes on, does not restart
  EXPECT_EQ(fx.PlayCount(), 1);
  rt.StepFrames(1);
  EXPECT_TRUE(fx.IsPlaying());
  rt.StepFrames(1);
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_EQ(stops, 1);
  rt.StepFrames(4);
  EXPECT_EQ(stops, 1);
  // A replay starts a new run; slow motion slows it down.
  fx.Play();
  EXPECT_EQ(fx.PlayCount(), 2);
  rt.clock().SetTimeScale(0.5);
  // 5 frames x 0.25 x time scale 0.5 = 0.625.
  rt.StepFrames(5);
  EXPECT_DOUBLE_EQ(fx.Time(), 0.625);
  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  // Stopping by hand does not run the stopped callback; it reports a run that reached its end.
  EXPECT_EQ(stops, 1);

  sl::ParticlePlayer loop(rt, 0.5, true);
  loop.Play();
  // The time scale is still 0.5, so 20 frames are 2.5 seconds, five lengths of this effect.
  rt.StepFrames(20);
  EXPECT_TRUE(loop.IsPlaying());
}

TEST_F(MediaTest, AudioLengthFromWavHeaderManifestOrZero) {
  TempDir dir;
  sl::MediaManifest manifest;
  manifest.SetLength("Assets/GameResources/Sounds/yulu_01.mp3", 3.5);
  manifest.SetLength("Assets/GameResources/Sounds/broken.wav", 1.25);

  // Bytes in one second. Lengths below are data bytes over byte rate: listed.wav has 4000 / 8000 =
  // 0.5, and UPPER.WAV has 3000 / (1000 x 2) = 1.5.
  const uint32_t second = 44100 * 4;  // 16-bit stereo
  struct Case {
    std::string name;
    std::string bytes;  // empty: no file
    double length;
    sl::AudioLengthSource source;
  } cases[] = {
      {"two_seconds.wav", Wav(1, 2, 44100, 16, 2 * second, 2 * second), 2.0, sl::AudioLengthSource::WavHeader},
      // A header that promises more than the file holds: what is there counts.
      {"truncated.wav", Wav(1, 2, 44100, 16, 4 * second, second), 1.0, sl::AudioLengthSource::WavHeader},
      // An odd-sized chunk before the data is padded to an even size.
      {"listed.wav", Wav(1, 1, 8000, 8, 4000, 4000, std::string("LIST") + std::string{3, 0, 0, 0} + "abc" + '\0'), 0.5,
       sl::AudioLengthSource::WavHeader},
      {"UPPER.WAV", Wav(1, 1, 1000, 16, 3000, 3000), 1.5, sl::AudioLengthSource::WavHeader},
      {"Assets/GameResources/Sounds/yulu_01.mp3", "ID3 not measured", 3.5, sl::AudioLengthSource::Manifest},
      {"Assets/GameResources/Sounds/broken.wav", "RIFF....WAVEjunk", 1.25, sl::AudioLengthSource::Manifest},
      {"unknown.mp3", "ID3", 0.0, sl::AudioLengthSource::None},
      {"empty.wav", "", 0.0, sl::AudioLengthSource::None},
  };
  for (const auto& c : cases) {
    sl::Log::ClearCaptured();
    auto fromBytes = sl::AudioClipInfo::FromBytes(c.name, c.bytes, &manifest);
    EXPECT_NEAR(fromBytes.length, c.length, 1e-9) << c.name;
    EXPECT_EQ(fromBytes.source, c.source) << c.name;
    // The warning must appear exactly when no length was found, so both a missing and a needless
    // one fail.
    EXPECT_EQ(sl::Log::CapturedContains("no length known", sl::LogLevel::Warning), !fromBytes.Known()) << c.name;

    // Only the last part of the name is used on disk, because the directory has no subfolders; the
    // manifest is still looked up by the full clip name.
    std::string file = dir.Write(std::filesystem::path(c.name).filename().string(), c.bytes);
    auto fromFile = sl::AudioClipInfo::FromFile(c.name, file, &manifest);
    EXPECT_NEAR(fromFile.length, c.length, 1e-9) << c.name;
    EXPECT_EQ(fromFile.source, c.source) << c.name;
  }
  // A missing file still finds its manifest length.
  auto missing = sl::AudioClipInfo::FromFile("Assets/GameResources/Sounds/yulu_01.mp3", "/nonexistent/yulu_01.mp3",
                                             &manifest);
  EXPECT_DOUBLE_EQ(missing.length, 3.5);
  auto nothing = sl::AudioClipInfo::FromFile("gone.wav", "/nonexistent/gone.wav", nullptr);
  EXPECT_FALSE(nothing.Known());
  EXPECT_DOUBLE_EQ(nothing.length, 0.0);
}

TEST_F(MediaTest, ManifestRefusesBrokenFilesAndSkipsBadEntries) {
  std::string error;
  EXPECT_FALSE(sl::MediaManifest::Parse("not json", &error));
  EXPECT_FALSE(sl::MediaManifest::Parse("[]", &error));
  // Valid JSON with the wrong shape is refused too, and the error names the key at fault.
  EXPECT_FALSE(sl::MediaManifest::Parse("{\"lengths\": 3}", &error));
  EXPECT_NE(error.find("lengths"), std::string::npos);
  // Bad entries are dropped one by one: the string and the negative length go, which leaves two of
  // the four.
  auto m = sl::MediaManifest::Parse("{\"lengths\": {\"a.mp3\": 2.5, \"b.mp3\": \"long\", \"c.mp3\": -1, \"MYZVideo\": 12}}");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Size(), 2u);
  EXPECT_EQ(m->Length("a.mp3"), 2.5);
  EXPECT_EQ(m->Length("MYZVideo"), 12.0);
  EXPECT_FALSE(m->Length("b.mp3"));
  EXPECT_TRUE(sl::Log::CapturedContains("\"b.mp3\" is not a number", sl::LogLevel::Warning));
}

}  // namespace
