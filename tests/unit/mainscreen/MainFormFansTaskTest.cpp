// The fans task on the shipped main form: a popularity task ("需要：人气")
// moves as popularity is added the quiet way the game adds it (live-room
// levels, gig and story awards), its whole request fits the panel's title,
// and the action button says what it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/messageboard/FansTask.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace {

using game::IdType;
using mainscreentest::MainScreenTest;
using mainscreentest::Session;

constexpr int kPopularityTask = 4;  // "冲一冲人气榜！20分钟内人气提升30点吧！", 30 popularity, reward 80

sl::GameObject* InMain(Session& s, const std::string& path) {
  return s.Main() ? s.Main()->Owner().FindChildRecursive(path) : nullptr;
}
sl::Text* TextIn(Session& s, const std::string& path) {
  sl::GameObject* go = InMain(s, path);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

TEST_F(MainScreenTest, APopularityFansTaskCountsQuietPopularityAndItsPanelReadsWhole) {
  {
    auto s = Boot();
    game::PlayerProfile* p = s->Profile();
    p->ChangeIntValue(IdType::FansTaskId, kPopularityTask, true, false);
    p->ChangeIntValue(IdType::FansTaskTime, 0, true, false);
    p->ChangeIntValue(IdType::FansTaskNeedCount, 0, true, false);
    auto* store = game::MainGame::GetSvrData();
    store->Upload();
    ASSERT_TRUE(s->StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000));
    s->Step(5);
  }
  // At the next start the board shows the running task again.
  auto s = Boot();
  game::UIExtension::CloseUIForm(s->UI(), game::UIType::OffLineUiPanel);  // the returning player's income panel
  s->Seconds(0.5);
  game::PlayerProfile* p = s->Profile();
  ASSERT_TRUE(s->StepUntil([&] {
    sl::GameObject* w = InMain(*s, "FansTask");
    return w && w->ActiveSelf();
  }, 300)) << "the running fans task is not shown";
  const int popularity = p->GetIntValue(IdType::PopularityNum);

  // Popularity added without an attribute event, as the live-room level-up does.
  p->AddIntValue(IdType::PopularityNum, 12, true, false);
  s->Step(2);
  EXPECT_EQ(p->GetIntValue(IdType::FansTaskNeedCount), 12);

  ASSERT_TRUE(s->driver->Click(InMain(*s, "fansTaskBtn")));
  s->Step(3);
  ASSERT_TRUE(InMain(*s, "fansTaskOpen")->ActiveSelf());
  sl::Text* title = TextIn(*s, "fansTaskTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetText(), "冲一冲人气榜！20分钟内人气提升30点吧！");
  const auto layout = title->Layout();
  EXPECT_EQ(title->VisibleLineCount(layout), layout.lines.size()) << "the request is cut off";
  EXPECT_EQ(TextIn(*s, "fansTaskNeed")->GetText(), "需要：人气 12/30");
  EXPECT_EQ(TextIn(*s, "fansTaskAward")->GetText(), "奖励：人气 80");
  sl::GameObject* goButton = InMain(*s, "GoButton");
  ASSERT_NE(goButton, nullptr);
  sl::Text* label = goButton->Find("Label") ? goButton->Find("Label")->GetComponent<sl::Text>() : nullptr;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), game::FansTask::kUpLabel);
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    sl::render::RendererOptions options;
    options.contentRoot = SuiteContent().string();
    if (auto renderer = sl::render::Renderer::CreateOffscreen(options)) {
      renderer->RenderFrame(*s->scene);
      s->Step(2);
      renderer->RenderFrame(*s->scene);
      std::filesystem::create_directories(shots);
      renderer->SaveScreenshot((std::filesystem::path(shots) / "MainScreen-FansTask.png").string());
    }
  }

  p->AddIntValue(IdType::PopularityNum, 18, true, false);
  s->Step(2);
  ASSERT_TRUE(s->driver->Click(InMain(*s, "fansTaskBtn")));  // closes
  s->Step(2);
  ASSERT_TRUE(s->driver->Click(InMain(*s, "fansTaskBtn")));  // opens again, refreshed
  s->Step(3);
  EXPECT_EQ(TextIn(*s, "fansTaskNeed")->GetText(), "需要：人气 30/30");
  EXPECT_EQ(label->GetText(), game::FansTask::kGoLabel);
  ASSERT_TRUE(s->driver->Click(InMain(*s, "GoButton")));
  s->Step(5);
  EXPECT_EQ(p->GetIntValue(IdType::PopularityNum), popularity + 30 + 80) << "the reward is paid once";
  EXPECT_EQ(p->GetIntValue(IdType::FansTaskId), 0);
  EXPECT_EQ(p->GetIntValue(IdType::FansTaskNeedCount), 0);
}

}  // namespace
