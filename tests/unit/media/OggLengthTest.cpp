// Clip lengths of compressed voice clips, read from their Ogg pages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/media/AudioClipInfo.h"
#include "platform/media/OggLength.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kVoice = std::string(SL_SOURCE_DIR) + "/tests/fixtures/media/voice.ogg";

TEST(OggLength, AVorbisClipIsItsLastGranuleOverItsRate) {
  const std::string bytes = ReadFile(kVoice);
  ASSERT_FALSE(bytes.empty());
  auto length = sl::OggLength(bytes);
  ASSERT_TRUE(length.has_value());
  // 84441 samples at 16 kHz, as ffprobe counts them.
  EXPECT_NEAR(*length, 84441.0 / 16000.0, 1e-6);
  auto info = sl::AudioClipInfo::FromBytes("Assets/GameResources/Sounds/MQHVoice/yulu_04.ogg", bytes);
  EXPECT_EQ(info.source, sl::AudioLengthSource::OggPages);
  EXPECT_NEAR(info.length, *length, 1e-9);
}

TEST(OggLength, CutOrForeignBytesGiveNoLengthAndNoCrash) {
  const std::string bytes = ReadFile(kVoice);
  std::string error;
  // A clip cut short still measures up to its last whole page.
  auto cut = sl::OggLength(std::string_view(bytes).substr(0, bytes.size() / 2), &error);
  ASSERT_TRUE(cut.has_value()) << error;
  EXPECT_GT(*cut, 0.0);
  EXPECT_LT(*cut, 84441.0 / 16000.0);
  for (std::string_view bad : {std::string_view(), std::string_view("OggS"), std::string_view("RIFF....WAVE"),
                               std::string_view(bytes).substr(0, 30)}) {
    EXPECT_FALSE(sl::OggLength(bad, &error).has_value());
  }
  auto info = sl::AudioClipInfo::FromBytes("x.ogg", "not ogg");
  EXPECT_FALSE(info.Known());
}

}  // namespace
