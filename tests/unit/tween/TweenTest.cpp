// Tweens on scaled and real time: completion exactly once, kills, targets
// that die, delays and loops, shakes, and the widget shortcuts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace {

// Runs a real runtime on a hand-driven clock, so a frame lasts exactly as long as the test says.
// Log lines are captured instead of printed.
class TweenTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so clearing here also drops whatever their
  // construction may have logged.
  TweenTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  ~TweenTest() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // Static, because it is called while the members are still being initialised. Both clocks share
  // one source, so a single Advance moves them together.
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& t) {
    sl::RuntimeOptions o;
    o.monotonic = t;
    o.wall = t;
    o.fixedDelta = 0.1;
    return o;
  }
  void Step(int n = 1) {
    // Time moves before the frame runs, so the frame sees a delta of 0.1 s. The other way round
    // the first frame would see none.
    for (int i = 0; i < n; ++i) {
      time->Advance(0.1);
      runtime.Step();
    }
  }
  // A float tween of `value`.
  std::shared_ptr<sl::ValueTween<float>> Of(float& value, float end, double duration) {
    // Both lambdas hold a reference, so the variable must outlive the tween or the last frame
    // stepped.
    return tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }

  // The order of these members matters: the runtime is built from the time source, and the scene
  // and the manager are created inside the runtime.
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{Options(time)};
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  sl::TweenManager& tweens = runtime.Emplace<sl::TweenManager>(runtime);
};

TEST_F(TweenTest, ATweenAdvancesByEachLaterFrameAndCompletesExactlyOnce) {
  float value = 0.0f;
  int completions = 0;
  auto t = Of(value, 3.0f, 0.3);
  t->OnComplete([&] { ++completions; });
  EXPECT_EQ(value, 0.0f);  // nothing inside the call
  // 3.0 over 0.3 s is 1.0 per frame of 0.1 s.
  Step();
  EXPECT_NEAR(value, 1.0f, 1e-4);
  Step();
  EXPECT_NEAR(value, 2.0f, 1e-4);
  EXPECT_EQ(completions, 0);
  Step();
  // Compared exactly: the last frame must set the end value itself and not a sum that is nearly
  // there.
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsActive());
  // A value the tween would not produce, so any late write to it would show.
  value = 7.0f;
  Step(5);
  t->Kill(true);  // completing a completed tween does nothing
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 7.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextOne) {
  float value = 0.0f;
  // The returned handle is dropped at once. The manager keeps the tween alive by itself.
  runtime.RunNext(sl::Phase::Behaviours, [&] { Of(value, 1.0f, 0.2); });
  Step();  // made in this frame's Behaviours phase, before its Tweens phase
  EXPECT_EQ(value, 0.0f);
  Step();
  // The first frame counts for nothing, so one frame of 0.1 s out of 0.2 s has been played.
  EXPECT_NEAR(value, 0.5f, 1e-4);
  Step();
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsAndNeverCompletes) {
  float value = 0.0f;
  int completions = 0;
  auto t = Of(value, 10.0f, 1.0);
  t->OnComplete([&] { ++completions; });
  Step(3);
  // Without an argument, Kill leaves the value where it is and skips the completion callback.
  t->Kill();
  float at = value;
  EXPECT_NEAR(at, 3.0f, 1e-4);
  Step(20);
  EXPECT_EQ(value, at);
  EXPECT_EQ(completions, 0);
  t->Kill(true);  // too late: it is dead
  EXPECT_EQ(completions, 0);

  // Killed with completion: jumps to the end and completes once.
  float other = 0.0f;
  auto u = Of(other, 5.0f, 1.0);
  u->OnComplete([&] { ++completions; });
  Step(2);
  // No frame follows, so the jump to 5 and the callback both happen inside this call.
  u->Kill(true);
  EXPECT_EQ(other, 5.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingFromInsideCallbacksOfTheSamePassIsSafe) {
  float a = 0.0f, b = 0.0f;
  int completions = 0;
  // Declared ahead of the first tween because its callback captures this pointer by reference. It
  // is filled in before the first frame, when the callback can first run.
  std::shared_ptr<sl::ValueTween<float>> tb;
  auto ta = Of(a, 1.0f, 0.1);
  ta->OnComplete([&] {
    ++completions;
    tb->Kill();             // B comes later in the same pass: it must not move
    ta->Kill(true);         // its own completion is over already
  });
  tb = Of(b, 1.0f, 0.5);
  tb->OnComplete([&] { ++completions; });
  Step(2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  Step(10);
  // Just the first tween's completion counts: its own second kill adds none, and the killed tween
  // never reports one.
  EXPECT_EQ(completions, 1);
}

struct TimeCase {
  const char* name;
  bool ignoreTimeScale;
  bool moves;
};

// Takes the clock and the helpers from the fixture above and adds the test parameter.
class TimeScaleTest : public TweenTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeScaleTest, OnlyTweensOnRealTimeRunWhileTheGameIsPaused) {
  runtime.clock().SetTimeScale(0.0);
  float value = 0.0f;
  bool done = false;
  Of(value, 1.0f, 0.3)->SetIgnoreTimeScale(GetParam().ignoreTimeScale).OnComplete([&] { done = true; });
  // Half a second of real time, more than the 0.3 s needed, while game time stands still at a
  // scale of 0.
  Step(5);
  EXPECT_EQ(done, GetParam().moves);
  EXPECT_EQ(value, GetParam().moves ? 1.0f : 0.0f);
}

// The last argument names each case in the test output. Googletest accepts just letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Cases, TimeScaleTest,
                         ::testing::Values(TimeCase{"Unscaled", true, true}, TimeCase{"Scaled", false, false}),
                         [](const ::testing::TestParamInfo<TimeCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, ScaledTweensFollowTheTimeScale) {
  runtime.clock().SetTimeScale(0.5);
  float value = 0.0f;
  Of(value, 1.0f, 1.0);
  Step(4);  // 4 frames of 0.05 s of game time
  EXPECT_NEAR(value, 0.2f, 1e-4);
}

TEST_F(TweenTest, ATargetDestroyedMidTweenKillsItsTweensSilently) {
  sl::GameObject* go = scene.CreateObject("Toast");
  sl::RectTransform* rt = &go->Transform();
  int completions = 0;
  // The shortcut registers the transform as its target by itself, as the IsTweening check below
  // shows.
  sl::tween::AnchorMove(rt, {0, 100}, 1.0)->OnComplete([&] { ++completions; });
  float alpha = 1.0f;
  // A tween made from plain lambdas knows nothing of the object until a target is set. The
  // variable stays alive after the destroy, so the link to the target is what must stop the
  // writes.
  Of(alpha, 0.0f, 1.0)->SetTarget(go).OnComplete([&] { ++completions; });
  Step(3);
  EXPECT_TRUE(tweens.IsTweening(rt));
  sl::Destroy(go);
  float alphaAt = alpha;
  // Under the address sanitizer a write to the freed transform would fail.
  Step(15);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(alpha, alphaAt);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillTweensFindsTweensByTargetAndUnderAnObject) {
  sl::GameObject* form = scene.CreateObject("TipsUI");
  sl::GameObject* item = form->CreateChild("TipsItem");
  auto* group = item->AddComponent<sl::CanvasGroup>();
  sl::tween::AnchorMove(&item->Transform(), {0, 10}, 1.0);
  sl::tween::Fade(group, 0.0f, 1.0);
  float unrelated = 0.0f;
  auto other = Of(unrelated, 1.0f, 1.0);

  // Matches the exact target: the fade on the group goes, while the move on the same object's
  // transform stays. The result is the number killed, so a repeat gives 0.
  EXPECT_EQ(tweens.KillTweens(group), 1);
  EXPECT_EQ(tweens.KillTweens(group), 0);
  EXPECT_TRUE(tweens.IsTweening(&item->Transform()));
  // Reaches the move through the form, although its target is the transform of a child. The
  // unrelated tween has no target and survives.
  EXPECT_EQ(tweens.KillTweensInChildren(form), 1);
  EXPECT_FALSE(tweens.IsTweening(&item->Transform()));
  EXPECT_TRUE(other->IsActive());
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndItsStartIsReadWhenItBegins) {
  float value = 0.0f;
  Of(value, 10.0f, 0.2)->SetDelay(0.3);
  Step(2);
  // Had the start been read at creation, the tween would run from 0 and reach 5 after its first
  // frame instead of 7.
  value = 4.0f;  // changed during the delay
  Step();
  EXPECT_NEAR(value, 4.0f, 1e-4);  // 0.3 s gone: starts now, from 4
  Step();
  // From 4 to 10 in 0.2 s is 3 per frame, and the frame that used up the delay had no time left to
  // move.
  EXPECT_NEAR(value, 7.0f, 1e-4);
  Step();
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndEndlessOnesNeverComplete) {
  float restart = 0.0f, yoyo = 0.0f, endless = 0.0f;
  int done = 0;
  // The number is the total of plays, so two loops of 0.2 s end at 0.4 s.
  Of(restart, 1.0f, 0.2)->SetLoops(2).OnComplete([&] { ++done; });
  Of(yoyo, 1.0f, 0.2)->SetLoops(2, sl::LoopType::Yoyo).OnComplete([&] { ++done; });
  auto forever = Of(endless, 1.0f, 0.2);
  forever->SetLoops(-1, sl::LoopType::Yoyo);
  Step(3);  // 0.3 s played
  // At 0.3 s both are halfway through their second loop, one rising again from 0 and the other on
  // its way back from 1.
  EXPECT_NEAR(restart, 0.5f, 1e-4);
  EXPECT_NEAR(yoyo, 0.5f, 1e-4);
  Step();
  EXPECT_EQ(restart, 1.0f);
  EXPECT_EQ(yoyo, 0.0f);  // an even number of yoyo loops ends where it began
  EXPECT_EQ(done, 2);
  Step(40);
  EXPECT_TRUE(forever->IsActive());
  // 44 frames are 4.4 s, or 22 loops of 0.2 s. The lower limit leaves room for rounding at the
  // loop borders.
  EXPECT_GE(forever->CompletedLoops(), 20);
}

TEST_F(TweenTest, EasingShapesTheWayButEveryCurveStartsAndEndsInPlace) {
  struct Case {
    sl::Ease ease;
    float atHalf;
  };
  const Case cases[] = {{sl::Ease::Linear, 0.5f},    {sl::Ease::InQuad, 0.25f},  {sl::Ease::OutQuad, 0.75f},
                        {sl::Ease::InOutQuad, 0.5f}, {sl::Ease::InCubic, 0.125f}, {sl::Ease::OutCubic, 0.875f},
                        {sl::Ease::InOutSine, 0.5f}, {sl::Ease::OutBack, 1.0876975f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(sl::EaseValue(c.ease, 0.0f), 0.0f, 1e-5);
    EXPECT_NEAR(sl::EaseValue(c.ease, 1.0f), 1.0f, 1e-5);
    EXPECT_NEAR(sl::EaseValue(c.ease, 0.5f), c.atHalf, 1e-4);
  }
  // Out-back overshoots the end on the way and settles on it.
  float value = 0.0f;
  float highest = 0.0f;
  // The update callback runs after the value is written, so it sees the current frame and not the
  // one before.
  Of(value, 1.0f, 1.0)->SetEase(sl::Ease::OutBack).OnUpdate([&] { highest = std::max(highest, value); });
  Step(11);
  // Sampled every tenth, the curve peaks at 0.6 with about 1.099, so the frames are fine enough to
  // catch the overshoot.
  EXPECT_GT(highest, 1.05f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndEndsExactlyWhereItBegan) {
  sl::GameObject* bg = scene.CreateObject("Background");
  sl::RectTransform& rt = bg->Transform();
  rt.SetAnchoredPosition({12.5f, -3.0f});
  // A fixed seed makes the shake repeatable and lets the second half of the test ask for it again.
  tweens.Seed(7);
  int completions = 0;
  auto shake = sl::tween::ShakeAnchorPos(&rt, 1.0, 20.0f, 10, 5.0f);
  shake->OnComplete([&] { ++completions; });
  std::vector<sl::Vec2> seen;
  // One frame more than the second it lasts, so the final position is among those recorded.
  for (int i = 0; i < 11; ++i) {
    Step();
    seen.push_back(rt.AnchoredPosition());
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(rt.AnchoredPosition(), (sl::Vec2{12.5f, -3.0f}));
  ASSERT_EQ(shake->Points().size(), 11u);  // 10 per second for 1 s
  float farthest = 0.0f;
  for (sl::Vec2 p : seen) {
    sl::Vec2 d = p - sl::Vec2{12.5f, -3.0f};
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    EXPECT_LE(dist, 20.0f + 1e-3f);
    farthest = std::max(farthest, dist);
  }
  EXPECT_GT(farthest, 10.0f);  // it did shake
  // Consecutive points lie on opposite sides of the start (a half turn, +-5 degrees).
  const auto& pts = shake->Points();
  // Starts at 2 and stops before the last point, because the first and last points are the start
  // itself and have no direction. A negative dot product means the two offsets are more than a
  // quarter turn apart.
  for (size_t i = 2; i + 1 < pts.size(); ++i) {
    sl::Vec2 a = pts[i - 1] - pts.front();
    sl::Vec2 b = pts[i] - pts.front();
    EXPECT_LT(a.x * b.x + a.y * b.y, 0.0f) << i;
  }

  // The same seed gives the same shake; with snapping every point is whole.
  sl::GameObject* other = scene.CreateObject("Other");
  tweens.Seed(7);
  // Must be the first shake after seeding, since the snapped one below draws from the same
  // generator.
  auto again = sl::tween::ShakeAnchorPos(&other->Transform(), 1.0, 20.0f, 10, 5.0f);
  auto snapped = sl::tween::ShakeAnchorPos(&bg->Transform(), 1.0, 20.0f, 10, 5.0f, /*snapping=*/true);
  Step(2);
  for (size_t i = 1; i < pts.size(); ++i) {
    // Offsets are compared rather than positions, because the second object starts somewhere else.
    EXPECT_NEAR(again->Points()[i].x - again->Points()[0].x, pts[i].x - pts[0].x, 1e-4);
  }
  sl::Vec2 p = rt.AnchoredPosition();
  // The shake starts from x = 12.5, so without snapping a whole coordinate would be mere chance.
  EXPECT_EQ(p.x, std::round(p.x));
  EXPECT_EQ(p.y, std::round(p.y));
}

TEST_F(TweenTest, ToastLikeFadeAndDriftRunOnRealTimeAndTheMoveEndCompletesOnce) {
  runtime.clock().SetTimeScale(0.0);  // the game is paused
  sl::GameObject* toast = scene.CreateObject("TipsItem");
  auto* group = toast->AddComponent<sl::CanvasGroup>();
  auto* text = toast->CreateChild("Text")->AddComponent<sl::Image>();
  text->SetColor(sl::Color(1.0f, 0.5f, 0.0f, 1.0f));
  sl::RectTransform& rt = toast->Transform();
  rt.SetAnchoredPosition({0.0f, 40.0f});
  int hidden = 0;
  sl::tween::Fade(group, 0.0f, 0.3)->SetIgnoreTimeScale();
  sl::tween::Fade(text, 0.0f, 0.3)->SetIgnoreTimeScale();
  // The end is an absolute position worked out now, 40 plus 10, and does not follow later changes
  // of the object.
  sl::tween::AnchorMove(&rt, rt.AnchoredPosition() + sl::Vec2{0.0f, 10.0f}, 0.3)
      ->SetIgnoreTimeScale()
      .OnComplete([&] { ++hidden; });
  Step(2);
  // Two of three frames are done, so a third of the alpha is left and two thirds of the 10 units
  // are covered.
  EXPECT_NEAR(group->Alpha(), 1.0f / 3.0f, 1e-4);
  EXPECT_NEAR(rt.AnchoredPosition().y, 40.0f + 20.0f / 3.0f, 1e-3);
  // More frames than are left, so a second completion would be counted.
  Step(3);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_EQ(text->GetColor(), sl::Color(1.0f, 0.5f, 0.0f, 0.0f));  // only the alpha moved
  EXPECT_EQ(rt.AnchoredPosition(), (sl::Vec2{0.0f, 50.0f}));
}

TEST_F(TweenTest, ColourMoveAndScaleShortcutsReachTheirEnds) {
  sl::GameObject* go = scene.CreateObject("Coin");
  auto* image = go->AddComponent<sl::Image>();
  sl::RectTransform& rt = go->Transform();
  // Move works in world coordinates, unlike AnchorMove, so the start is set in the same space as
  // the end.
  rt.SetWorldPosition({100.0f, 100.0f});
  sl::tween::ColorTo(image, sl::Color(1.0f, 1.0f, 1.0f, 0.0f), 0.2);
  sl::tween::Move(&rt, {100.0f, 110.0f}, 0.2);
  sl::tween::Scale(&rt, {2.0f, 2.0f}, 0.2);
  // One frame beyond the 0.2 s, so the exact comparisons below do not depend on rounding in the
  // last one.
  Step(3);
  EXPECT_EQ(image->GetColor(), sl::Color(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(rt.WorldPosition(), (sl::Vec2{100.0f, 110.0f}));
  EXPECT_EQ(rt.LocalScale(), (sl::Vec2{2.0f, 2.0f}));
}

TEST_F(TweenTest, AShortcutWithoutAManagerGivesADeadTweenThatNeverCompletes) {
  // A second runtime with a scene but no TweenManager. The fixture's manager belongs to the other
  // runtime and must not be picked up.
  sl::Runtime bare(Options(time));
  sl::Scene& bareScene = bare.Emplace<sl::Scene>(bare);
  sl::GameObject* go = bareScene.CreateObject("Lonely");
  bool done = false;
  auto t = sl::tween::AnchorMove(&go->Transform(), {5, 5}, 0.1);
  // The shortcut still returns an object, so callers can chain settings without a null check. The
  // callback is accepted but will not run.
  t->SetEase(sl::Ease::OutQuad).OnComplete([&] { done = true; });
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(sl::Log::CapturedContains("TweenManager", sl::LogLevel::Error));
  bare.StepFrames(3);
  EXPECT_FALSE(done);
  EXPECT_EQ(go->Transform().AnchoredPosition(), (sl::Vec2{0, 0}));
}

}  // namespace
