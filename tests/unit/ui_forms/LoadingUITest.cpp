// The loading bar: its steps per frame, moving back, completion once, and
// closing on request.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/LoadingEvents.h"
#include "game/boot/LoadingUI.h"
#include "game/boot/PreloadEvents.h"
#include "platform/ui/Text.h"
#include "tests/unit/ui_forms/FormsTestSupport.h"

namespace formstest {
namespace {

using game::UIExtension;

// Counts the bar's two events beside the real form. Targets go in as events and the result is read
// from the form itself, so each change takes a step to show.
class LoadingTest : public FormsTest {
 protected:
  LoadingTest() {
    pool.Subscribe(game::LoadingUIOpenEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { ++opened; });
    pool.Subscribe(game::LoadingUIProgressCompleteEventArgs::EventId(), this,
                   [this](const sl::GameEventArgs&) { ++completed; });
  }
  // Searches all loaded forms by their logic class, so it also finds a bar that was opened without
  // a request by type. Null means that it is closed.
  game::LoadingUI* Loading() {
    for (sl::UIForm* f : ui.GetAllLoadedUIForms()) {
      if (auto* l = f->LogicAs<game::LoadingUI>()) return l;
    }
    return nullptr;
  }
  // Only queued here; the bar takes up the new target at the next step.
  void Target(float p) { pool.Fire(std::make_shared<game::LoadingUIChangeProgressEventArgs>(p)); }
  // Frames until the bar shows `value` (at most `limit`).
  int FramesTo(float value, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      // Compares floats exactly, so the bar has to land on its target and not hover around it. A
      // bar that never gets there ends the loop at the limit with -1.
      if (Loading() && Loading()->CurProgress() == value) return i;
    }
    return -1;
  }
  int opened = 0, completed = 0;
};

// Reaching 0.2 in 19 to 22 frames means steps of about 0.01. Towards 1 the step is 0.1, so the
// remaining 0.8 takes about 8 frames, within the 10 allowed.
TEST_F(LoadingTest, OpensAtOnceInTopAndMovesByItsStepsAndCompletesOnce) {
  game::LoadingUI::Open(ui);
  ASSERT_NE(Loading(), nullptr);  // no load to wait for
  EXPECT_EQ(Loading()->GetUIForm()->GetUIGroup()->Name(), "Top");
  Step();
  EXPECT_EQ(opened, 1);
  Target(0.2f);
  int f02 = FramesTo(0.2f);
  EXPECT_GE(f02, 19);
  EXPECT_LE(f02, 22);
  Target(1.f);
  EXPECT_LE(FramesTo(1.f), 10);  // 0.1 a frame towards 1
  // The completion is an event too and needs a further frame to reach the counter.
  Step(2);
  EXPECT_EQ(completed, 1);
  // Two targets after completion, one equal and one lower: neither may raise the event again or
  // move the bar.
  Target(1.f);
  Target(0.5f);
  Step(5);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(Loading()->CurProgress(), 1.f);  // frozen once complete
}

// After two frames towards 0.25 the bar must be strictly between 0.25 and 0.3, so it moves down in
// steps and neither jumps nor stands still.
TEST_F(LoadingTest, ALowerTargetMovesTheBarBackAndACloseRequestClosesIt) {
  game::LoadingUI::Open(ui);
  Target(0.3f);
  FramesTo(0.3f);
  Target(0.25f);
  Step(2);
  EXPECT_LT(Loading()->CurProgress(), 0.3f);
  EXPECT_GT(Loading()->CurProgress(), 0.25f);
  UIExtension::CloseLoadingUI(ui);
  Step(2);
  EXPECT_EQ(Loading(), nullptr);
  Target(1.f);
  // Even at 0.1 a frame a bar starting from 0 would be full after 10 frames, so 12 would reveal a
  // closed bar that still followed targets and reported completion.
  Step(12);
  EXPECT_EQ(completed, 0);
  // Each opening is a new form starting at 0.
  game::LoadingUI::Open(ui);
  EXPECT_FLOAT_EQ(Loading()->CurProgress(), 0.f);
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

// Sends a failure whose reason contains a colour tag. The status label is hidden until then and
// must name the failed item while keeping the tag from working as rich text.
TEST_F(LoadingTest, AFailedStartUpLoadIsShownToThePlayerWithItsTextTakenLiterally) {
  game::LoadingUI::Open(ui);
  Step(2);
  ASSERT_NE(Loading(), nullptr);
  sl::GameObject* status = Loading()->Owner().Find("SafePanel/TxStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->ActiveSelf());
  pool.Fire(std::make_shared<game::PreloadFailureEventArgs>("table", "Task", "Assets/GameResources/DataTables/Task.txt",
                                                            "bad cell <color=red>"));
  Step();
  EXPECT_TRUE(status->ActiveSelf());
  // A reference into the label's own text, valid only while the form stays open.
  const std::string& shown = status->GetComponent<sl::Text>()->GetText();
  EXPECT_NE(shown.find("游戏资源加载失败"), std::string::npos);
  EXPECT_NE(shown.find("Task"), std::string::npos);
  EXPECT_EQ(shown.find("<color=red>"), std::string::npos) << "a reason is never read as markup";
  // The comparison event has an empty path where the fired one had a real one, so equality shows
  // that the player's text does not depend on the asset path.
  EXPECT_EQ(Loading()->StatusText(), game::PreloadFailureEventArgs("table", "Task", "", "bad cell <color=red>").PlayerText());
}

}  // namespace
}  // namespace formstest
