// Pictures of the shipped highlight clip through the video decoder, and the
// sources it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoImage.h"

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

// The video widget puts each picture into the texture it shows; a picture
// whose pixels do not match its size is never handed to the renderer.
TEST(VideoImage, EachPictureGoesIntoTheShownTextureAndABrokenOneShowsNone) {
  sl::VideoImage image;
  EXPECT_EQ(image.Texture(), nullptr);
  sl::VideoFrame frame;
  frame.width = 2;
  frame.height = 1;
  frame.rgba = {1, 2, 3, 255, 4, 5, 6, 255};
  image.ShowFrame(std::move(frame));
  ASSERT_NE(image.Texture(), nullptr);
  EXPECT_EQ(image.Texture()->Width(), 2);
  EXPECT_EQ(image.Texture()->Pixels(), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
  const uint64_t first = image.Texture()->Version();
  sl::VideoFrame next;
  next.width = 2;
  next.height = 1;
  next.rgba = {9, 9, 9, 255, 8, 8, 8, 255};
  image.ShowFrame(std::move(next));
  EXPECT_NE(image.Texture()->Version(), first) << "the renderer sees new pixels";
  sl::VideoFrame broken;
  broken.width = 4;
  broken.height = 4;
  broken.rgba = {1, 2, 3};
  image.ShowFrame(std::move(broken));
  EXPECT_EQ(image.Texture(), nullptr);
  EXPECT_EQ(image.FramesShown(), 3);
  image.ClearFrame();
  EXPECT_FALSE(image.HasFrame());
  EXPECT_EQ(image.Texture(), nullptr);
}
