// The content check of the live room's media: every quotation's voice clip,
// every video a row names (and the built-in one), and the celebrity's
// skeleton with the skins the live room puts on and every picture they name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/data/LiveRoomRows.h"
#include "platform/media/OggLength.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoPlayer.h"
#include "platform/skeleton/SkeletonData.h"
#include "tests/content/ContentTables.h"

namespace {

namespace fs = std::filesystem;
using content::Problems;
using content::Table;

// Rows and the skeleton name files relative to this directory, so the checks join their paths onto
// it.
std::string Root() { return content::ShippedRoot(); }

// Joining an absolute path onto the root would replace the root, hence the refusal of a leading
// '/'. The ".." test looks at the whole text, so a name like "a..b.ogg" is refused too. With `ec`
// a failed lookup counts as no file instead of throwing and ending the test.
bool IsFileUnderRoot(const std::string& asset) {
  if (asset.empty() || asset.find("..") != std::string::npos || asset.front() == '/') return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(Root()) / asset, ec);
}

// `table` is null for a video that no row names; `id` is then ignored and the problem goes under
// "VideoUI".
void CheckVideo(Problems& p, const Table<game::VedioPrototype>* table, int id, const std::string& source) {
  auto add = [&](const std::string& why) {
    if (table) {
      p.Add(*table, id, "Url", why);
    } else {
      p.AddTable("VideoUI", why);
    }
  };
  if (source.rfind("https://", 0) == 0) {
    if (!sl::VideoPlayer::IsAcceptedUrl(source)) add("'" + source + "' is not an address the player accepts");
    return;
  }
  if (!IsFileUnderRoot(source)) {
    add("'" + source + "' is neither an https address nor a file of the content");
    return;
  }
  // Without FFmpeg the check ends at the file's presence. With it the file must also give a frame
  // at 0.0 s, which is asked for only after Open has succeeded.
  if (sl::VideoDecoder::HasFfmpeg()) {
    auto decoder = sl::VideoDecoder::Make(64);
    std::string error;
    sl::VideoFrame frame;
    if (!decoder->Open((fs::path(Root()) / source).string(), &error) || !decoder->FrameAt(0.0, frame)) {
      add("'" + source + "' does not decode: " + error);
    }
  }
}

TEST(LiveRoomMedia, EveryQuotationHasItsVoiceClipWithALength) {
  Problems load;
  auto quotations = content::LoadTable<game::MuQingHeYuLuPrototype>(Root(), load);
  // Load problems stop the test here, so `p` holds only what is wrong with the clips.
  ASSERT_TRUE(load.Empty()) << load.Text();
  Problems p;
  for (const auto& q : quotations) {
    const std::string asset = "Assets/GameResources/Sounds/" + q.Path + ".ogg";
    std::string bytes;
    if (!IsFileUnderRoot(asset) || !content::ReadWholeFile((fs::path(Root()) / asset).string(), bytes)) {
      p.Add(quotations, q.Id(), "Path", "the clip '" + asset + "' is missing");
      // A missing clip gets one message, not a second one about its length.
      continue;
    }
    std::string error;
    auto length = sl::OggLength(bytes, &error);
    if (!length) {
      // Both bounds are allowed: 1.0 and 30.0 pass, 0.9 and 30.1 are reported.
      p.Add(quotations, q.Id(), "Path", "the clip '" + asset + "' has no readable length: " + error);
    } else if (*length < 1.0 || *length > 30.0) {
      p.Add(quotations, q.Id(), "Path", "the clip lasts " + std::to_string(*length) + " s; a hold of 1 to 30 s is playable");
    }
  }
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST(LiveRoomMedia, EveryVideoARowNamesIsAnHttpsAddressOrAPlayableFile) {
  Problems load;
  auto videos = content::LoadTable<game::VedioPrototype>(Root(), load);
  ASSERT_TRUE(load.Empty()) << load.Text();
  Problems p;
  for (const auto& v : videos) CheckVideo(p, &videos, v.Id(), v.Url);
  // The built-in video has no row, so it passes no table and the 0 is a filler.
  CheckVideo(p, nullptr, 0, "Assets/GameResources/Videos/MYZVideo.mp4");
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST(LiveRoomMedia, TheCelebritysSkeletonHasTheLiveRoomsSkinsAndEveryPicture) {
  const std::string asset = "Assets/GameResources/Spine/MQH/MQH_SkeletonData.json";
  std::string error;
  auto data = sl::SkeletonData::Load((fs::path(Root()) / asset).string(), &error);
  // An assertion, since everything after it reads through `data`.
  ASSERT_NE(data, nullptr) << error;
  for (const char* skin : {"Suti", "Biaoqing_weixiao"}) EXPECT_NE(data->FindSkin(skin), nullptr) << skin;
  EXPECT_NE(data->FindAnimation("idle"), nullptr);
  auto picture = [](const std::string& path) {
    EXPECT_TRUE(IsFileUnderRoot(path)) << "the picture '" << path << "' is missing";
  };
  for (const auto& slot : data->Slots()) {
    // A slot may have no setup attachment, and then it names no picture here.
    if (slot.setup) picture(slot.setup->path);
  }
  // Skins carry attachments of their own, which the walk over the slots does not reach.
  for (const auto& skin : data->Skins()) {
    for (const auto& [slot, attachment] : skin.Attachments()) picture(attachment.path);
  }
}

}  // namespace
