// Pictures of the shipped highlight clip through the video decoder, and the
// sources it refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/media/VideoDecoder.h"

namespace {

const std::string kClip = std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/Videos/MYZVideo.mp4";

TEST(VideoDecoder, TheClipsPicturesFollowTheTimeAndGoBackToTheStart) {
  if (!sl::VideoDecoder::HasFfmpeg()) GTEST_SKIP() << "built without FFmpeg";
  auto decoder = sl::VideoDecoder::Make(120);
  std::string error;
  ASSERT_TRUE(decoder->Open(kClip, &error)) << error;
  EXPECT_NEAR(decoder->Duration(), 4.0, 0.1);
  sl::VideoFrame frame;
  ASSERT_TRUE(decoder->FrameAt(0.0, frame));
  EXPECT_EQ(frame.width, 120);
  EXPECT_EQ(frame.height, 213);
  ASSERT_EQ(frame.rgba.size(), 120u * 213u * 4u);
  const auto first = frame.rgba;
  EXPECT_FALSE(decoder->FrameAt(0.01, frame)) << "the same picture is not given twice";
  ASSERT_TRUE(decoder->FrameAt(2.0, frame));
  EXPECT_NEAR(frame.time, 2.0, 0.07);
  EXPECT_GT(frame.index, 20);
  EXPECT_NE(frame.rgba, first) << "the spotlight has moved";
  // Asked for an earlier time, it starts again.
  ASSERT_TRUE(decoder->FrameAt(0.0, frame));
  EXPECT_EQ(frame.index, 0);
  // Past the end the last picture stays.
  EXPECT_TRUE(decoder->FrameAt(60.0, frame));
  EXPECT_FALSE(decoder->FrameAt(61.0, frame));
}

TEST(VideoDecoder, OnlyFilesAndHttpsAreOpened) {
  if (!sl::VideoDecoder::HasFfmpeg()) GTEST_SKIP() << "built without FFmpeg";
  auto decoder = sl::VideoDecoder::Make();
  std::string error;
  // Other protocols are refused by the whitelist (no connection is made).
  for (const char* source : {"http://127.0.0.1:9/clip.mp4", "ftp://127.0.0.1/clip.mp4", "data:video/mp4;base64,AAAA",
                             "concat:/etc/passwd|/etc/hosts", "/no/such/clip.mp4"}) {
    EXPECT_FALSE(decoder->Open(source, &error)) << source;
    EXPECT_FALSE(decoder->IsOpen());
  }
  sl::VideoFrame frame;
  EXPECT_FALSE(decoder->FrameAt(0.0, frame));
}

TEST(VideoDecoder, TheNullDecoderOpensNothing) {
  sl::NullVideoDecoder null;
  std::string error;
  EXPECT_FALSE(null.Open(kClip, &error));
  EXPECT_FALSE(error.empty());
  sl::VideoFrame frame;
  EXPECT_FALSE(null.FrameAt(1.0, frame));
  EXPECT_FALSE(null.Decodes());
}

}  // namespace
