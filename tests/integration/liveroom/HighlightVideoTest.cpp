// A highlight video watched from the live room: the list's locks, the clip
// playing into the image widget (its pictures change as time goes on) and
// stopping when the form closes, and the addresses that are refused.
#include <gtest/gtest.h>

#include <string>

#include "game/liveroom/MQHHighlightsCell.h"
#include "game/liveroom/MQHHighlightsUI.h"
#include "game/liveroom/VideoUI.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoImage.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/LoopScrollRect.h"
#include "tests/integration/liveroom/LiveRoomSession.h"

namespace liveroomtest {
namespace {

using game::UIType;

class HighlightVideo : public mainscreentest::MainScreenTest {};

TEST_F(HighlightVideo, AnOpenClipPlaysIntoTheImageAndStopsWhenTheFormCloses) {
  auto s = Boot();
  if (s->StepUntil([] { return Up(UIType::OffLineUiPanel); }, 120)) {
    ASSERT_TRUE(s->driver->Click(At(UIType::OffLineUiPanel, "GetBtn")));
    ASSERT_TRUE(s->StepUntil([] { return Form(UIType::OffLineUiPanel) == nullptr; }, 600));
  }
  // 穆青禾's favour is at the second level: the first video is open.
  Celebrity()->LoveCountId = 2;
  ASSERT_TRUE(s->driver->Click(s->Main()->Owner().Find("SafePanel/RightBar/GoToMQH")));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::MQHMainUI) && Form(UIType::MQHMainUI)->Alpha() >= 1.f; }, 600));
  ASSERT_TRUE(s->driver->Click(At(UIType::MQHMainUI, "HighlightsBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::MQHHighlightsUI) && Form(UIType::MQHHighlightsUI)->Alpha() >= 1.f; }, 600));
  auto* list = FormAs<game::MQHHighlightsUI>(UIType::MQHHighlightsUI)->List();
  ASSERT_NE(list, nullptr);
  auto cell = [list](int i) { return list->CellAt(i)->GetComponent<game::MQHHighlightsCell>(); };
  EXPECT_FALSE(cell(0)->Owner().FindChildRecursive("Cover")->ActiveSelf());
  ASSERT_TRUE(cell(1)->Owner().FindChildRecursive("Cover")->ActiveSelf());
  EXPECT_FALSE(cell(1)->Start()) << "a locked video does not open";
  s->Step(3);
  EXPECT_TRUE(Gone(UIType::VideoUI));

  ASSERT_TRUE(s->driver->Click(cell(0)->Owner().FindChildRecursive("StartBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::VideoUI); }, 600));
  auto* video = FormAs<game::VideoUI>(UIType::VideoUI);
  ASSERT_NE(video->Player(), nullptr);
  EXPECT_TRUE(video->Player()->IsPlaying());
  EXPECT_EQ(video->data(), cell(0)->Data());
  if (sl::VideoDecoder::HasFfmpeg()) {
    ASSERT_NE(video->Image(), nullptr);
    ASSERT_TRUE(s->StepUntil([video] { return video->Image()->HasFrame(); }, 60));
    const auto first = video->Image()->Frame().rgba;
    const auto shown = video->Image()->FramesShown();
    s->Seconds(1.5);
    EXPECT_GT(video->Image()->FramesShown(), shown + 10);
    EXPECT_NE(video->Image()->Frame().rgba, first);
    EXPECT_NEAR(video->Image()->Frame().time, video->Player()->Position(), 0.15);
  }
  // The row's own address plays too (a file of the game's).
  ASSERT_TRUE(s->driver->Click(At(UIType::VideoUI, "PlayerBtn")));
  EXPECT_TRUE(video->Player()->IsPlaying());
  // Addresses outside the game's files and https are refused.
  for (const char* bad : {"http://example.com/a.mp4", "file:///etc/passwd", "../../../etc/passwd",
                          "Assets/GameResources/Videos/none.mp4", "https://"}) {
    EXPECT_FALSE(video->Play(bad)) << bad;
  }
  ASSERT_TRUE(video->Play(game::VideoUI::kBuiltInClip));
  s->Step(5);
  ASSERT_TRUE(s->driver->Click(At(UIType::VideoUI, "CloseBtn")));
  EXPECT_FALSE(video->Player()->IsPlaying());
  ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::VideoUI); }, 600));
  const auto shown = video->Image()->FramesShown();
  s->Seconds(1);
  EXPECT_EQ(video->Image()->FramesShown(), shown);
}

}  // namespace
}  // namespace liveroomtest
