/*
 * Checks that pause, resume and reset act on the game speed and the runtime's clock, and that the
 * editor mode reported by Base follows the resource manager.
 */
#include <gtest/gtest.h>

#include "platform/framework/Base.h"
#include "platform/framework/ResourceManager.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

TEST(Base, PauseStopsGameTimeAndResumeRestoresTheEarlierSpeed) {
  fwtest::ManualRuntime mr(0.1);
  auto& base = mr.rt().Emplace<sl::Base>(mr.rt());
  base.SetGameSpeed(0.5);
  mr.Step();
  double before = mr.rt().clock().Time();
  base.PauseGame();
  base.PauseGame();  // a second pause must not forget the speed
  EXPECT_TRUE(base.IsGamePaused());
  mr.Step(3);
  // Three steps while paused add no game time at all, so the comparison can be exact.
  EXPECT_DOUBLE_EQ(mr.rt().clock().Time(), before);
  base.ResumeGame();
  EXPECT_FALSE(base.IsGamePaused());
  EXPECT_DOUBLE_EQ(base.GameSpeed(), 0.5);
  base.ResumeGame();
  EXPECT_DOUBLE_EQ(base.GameSpeed(), 0.5);
  mr.Step();
  // One step of 0.1 at speed 0.5 adds 0.05, so the second resume has left the restored speed
  // alone.
  EXPECT_NEAR(mr.rt().clock().Time(), before + 0.05, 1e-9);
  base.ResetNormalGameSpeed();
  EXPECT_DOUBLE_EQ(base.GameSpeed(), 1.0);
}

TEST(Base, EditorResourceModeFollowsTheResourceManager) {
  fwtest::ManualRuntime mr;
  auto& base = mr.rt().Emplace<sl::Base>(mr.rt());
  EXPECT_FALSE(base.EditorResourceMode());
  // Base was built before this manager, so its answer cannot be fixed at construction.
  auto& res = mr.rt().Emplace<sl::ResourceManager>(mr.rt(), sl::ResourceOptions{});
  EXPECT_FALSE(base.EditorResourceMode());
  res.SetMode(sl::ResourceMode::Editor);
  EXPECT_TRUE(base.EditorResourceMode());
  EXPECT_EQ(base.EditorLanguage(), sl::Language::Unspecified);
  base.SetEditorLanguage(sl::Language::English);
  EXPECT_EQ(base.EditorLanguage(), sl::Language::English);
}

}  // namespace
