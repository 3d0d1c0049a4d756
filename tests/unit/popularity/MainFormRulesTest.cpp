// The live-room level and the stamina clock on a form that carries their
// widgets, driven by the main form's refresh commands 3 and 8 and by form
// openings, with the shipped ZhiBoJianlevel and PlayerInit tables and the
// server's time.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PopularityRig.h"
#include "game/popularity/LiveRoomLevelBar.h"
#include "game/popularity/StaminaClock.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/ui/UGUIForm.h"
#include "platform/framework/Asset.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIForm.h"

namespace {

using game::IdType;
using game::LiveRoomLevelBar;
using game::StaminaClock;

// Adds no behaviour of its own; it gives the layout built by HostLayout a form logic that can be
// registered as PopHostForm. The copy constructor hands the source to Cloneable, so copying goes
// through the base class.
class HostForm : public sl::Cloneable<HostForm, game::UGUIForm> {
 public:
  HostForm() = default;
  HostForm(const HostForm& o) : Cloneable(o) {}
};

constexpr int64_t kServerNow = 1767312000000LL;  // a day after the device clock
constexpr int kInterval = 300;                   // shipped HuiFuJianGe
constexpr int kMaximum = 30;                     // shipped PhysicalStrength

std::string HostLayout(bool withRules) {
  std::string rules = withRules ? R"(, {"type": "LiveRoomLevelBar"}, {"type": "StaminaClock"})" : "";
  return R"({"name": "Host", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "PopHostForm"})" + rules +
         R"(], "children": [{"name": "SafePanel", "children": [
           {"name": "TiLi", "components": [{"type": "Text"}]},
           {"name": "TiLiAddTime", "components": [{"type": "Text"}]},
           {"name": "Level", "components": [{"type": "Text"}]},
           {"name": "levelSlider", "components": [{"type": "Slider"}]},
           {"name": "levelsliderNum", "components": [{"type": "Text"}]},
           {"name": "LevelSliderCount", "components": [{"type": "Text"}]},
           {"name": "ChengHao", "components": [{"type": "Text"}]}]}]})";
}

// Four frames to the second: StepFor(150) covers about 600 frames, and a wait such as 299.2 s can
// end inside a second without reaching the next whole one.
recordstest::RigOptions QuarterSecondFrames() {
  recordstest::RigOptions o;
  o.frameSeconds = 0.25;
  return o;
}

class MainFormRulesTest : public poptest::PopularityTest {
 protected:
  // Brings the clock to the server's time before a test body runs, because the tests write
  // LastPSUpTime relative to Now(). Failures are reported with EXPECT since the ASSERT macros
  // return from the function, which a constructor does not allow.
  MainFormRulesTest() : PopularityTest(QuarterSecondFrames()) {
    // The registry is reached through static calls and outlives a fixture, while gtest builds a
    // new fixture for each test, so the name is registered just the first time.
    if (!sl::ComponentTypeRegistry::Has("PopHostForm")) sl::ComponentTypeRegistry::Register<HostForm>("PopHostForm");
    // The answer must be in place before SyncServerTime asks for it. It takes frames to arrive, so
    // the wait below steps up to 100 of them until Now() has reached kServerNow.
    rig.fake->SetReply(game::PlatformUtil::TimeUrl(), sl::FakeWebReply::Answer(200, std::to_string(kServerNow)));
    rig.clock->SyncServerTime();
    EXPECT_TRUE(rig.StepUntil([this] { return Now() >= kServerNow; }, 100));
  }

  int64_t Now() const { return rig.clock->CurrentTimeStamp(); }

  // Opens the host form; its opening completes at the next step.
  game::UGUIForm* Open(bool withRules = true, const std::string& name = "Test/Host.json") {
    // The layout is handed over as an in-memory asset, so no file is read. The name still matters:
    // a test that passes the main form's own asset path gets the two widgets from the opening
    // instead of from the layout.
    auto asset = std::make_shared<const sl::Asset>(name, HostLayout(withRules));
    auto id = ui->OpenUIFormFromAsset(name, asset, "Common");
    EXPECT_TRUE(id.has_value());
    sl::UIForm* f = id ? ui->GetUIForm(*id) : nullptr;
    // Stays null when the form did not open or has another logic type; the tests assert on the
    // returned pointer before they use the helpers, several of which dereference form unchecked.
    form = f ? f->LogicAs<game::UGUIForm>() : nullptr;
    rig.Step();
    return form;
  }
  LiveRoomLevelBar* Bar() const { return form ? form->Owner().GetComponent<LiveRoomLevelBar>() : nullptr; }
  StaminaClock* Clock() const { return form ? form->Owner().GetComponent<StaminaClock>() : nullptr; }
  sl::Text* TextNamed(const char* name) const {
    sl::GameObject* go = form->Owner().FindChildRecursive(name);
    return go ? go->GetComponent<sl::Text>() : nullptr;
  }
  std::string Shown(const char* name) const {
    auto* t = TextNamed(name);
    return t ? t->GetText() : "<none>";
  }
  bool Red(const char* name) const {
    auto c = TextNamed(name)->GetColor();
    return c.r == 1.0f && c.g == 0.0f && c.b == 0.0f;
  }
  bool White(const char* name) const {
    auto c = TextNamed(name)->GetColor();
    return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f;
  }
  sl::Slider* Slider() const { return form->Owner().FindChildRecursive("levelSlider")->GetComponent<sl::Slider>(); }

  void Command(int n) {
    // The braces matter: they make one entry holding the command number. With parentheses, n = 3
    // would create three empty entries instead.
    std::vector<std::any> args{n};
    if (n == 3) {
      args.emplace_back();  // the upgrade-item entry, not read
      args.emplace_back(5);
    }
    // The event is queued rather than handled here, so a caller has to step at least once before
    // it looks at the result.
    rig.Events().Fire(std::make_shared<game::UiRefreshDataEventArgs>(game::UIType::MainUI, std::move(args)));
  }
  // Steps while the bar moves; the bar's value after every frame.
  std::vector<float> Animate(int limit = 1000) {
    std::vector<float> values;
    rig.Step();  // the command is delivered
    // The limit keeps a bar that does not stop from hanging the test. At a hundredth per frame a
    // full climb takes about 100 frames, so 1000 leaves ample room for a fill, a restart and a
    // second climb; the check after the loop reports a bar still moving.
    for (int i = 0; i < limit && Bar()->IsAnimating(); ++i) {
      rig.Step();
      values.push_back(Slider()->Value());
    }
    EXPECT_FALSE(Bar()->IsAnimating());
    return values;
  }
  void SetStamina(int stamina, int64_t lastUp) {
    Set(IdType::PhysicalStrength, stamina);
    profile->ChangeLongValue(IdType::LastPSUpTime, lastUp, false, false);
  }
  int64_t LastUp() const { return profile->GetLongValue(IdType::LastPSUpTime); }

  // Replaced by each Open and used by all the widget helpers. Closing the form does not reset it,
  // so after a close it must not be followed until the next Open.
  game::UGUIForm* form = nullptr;
};

// ------------------------------------------------------------ live-room level

TEST_F(MainFormRulesTest, LikesPastTheBoundRaiseOneLevelAndTheBarFillsRestartsAndClimbs) {
  Set(IdType::LivesLv, 1);       // 0 to 10, pays 10 popularity when left
  Set(IdType::LikesNum, 30);     // level 2 runs from 10 to 57
  Set(IdType::PopularityNum, 7);
  ASSERT_NE(Open(), nullptr);
  poptest::Timeline timeline(rig.Events());

  Command(3);
  std::vector<float> values = Animate();

  EXPECT_EQ(Attr(IdType::LivesLv), 2);
  // The 7 points held before plus the 10 that leaving level 1 pays.
  EXPECT_EQ(Attr(IdType::PopularityNum), 17);
  EXPECT_EQ(Shown("Level"), "见习主播Ⅱ");
  EXPECT_EQ(Shown("LevelSliderCount"), "30");
  EXPECT_EQ(Shown("ChengHao"), "新人一阶");
  // Up to full, once back to 0, then up to the new level's share.
  ASSERT_FALSE(values.empty());
  int wraps = 0;
  float top = 0.0f;
  // Compares neighbouring frames: a drop counts as one restart, and the value just before it is
  // the height the bar had reached. A restart has to land on exactly 0, not on a remainder carried
  // over.
  for (size_t i = 1; i < values.size(); ++i) {
    if (values[i] < values[i - 1]) {
      ++wraps;
      top = values[i - 1];
      EXPECT_EQ(values[i], 0.0f);
    }
  }
  EXPECT_EQ(wraps, 1);
  // The bar moves in steps of a hundredth, so the last frame before the restart may stand one step
  // short of full.
  EXPECT_GE(top, 0.99f);
  // Level 2 runs from 10 to 57, so 30 likes are (30 - 10) / (57 - 10) = 20 / 47 = 0.4255, shown as
  // 42.55%.
  EXPECT_FLOAT_EQ(values.back(), 20.0f / 47.0f);
  EXPECT_EQ(Shown("levelsliderNum"), "42.55%");
  // The raised LivesLv turns into guide-task step 12 through queued events, so it needs further
  // frames to reach the timeline.
  rig.Step(2);
  EXPECT_EQ(timeline.Count("task:12"), 1u) << ::testing::PrintToString(timeline.labels);
}

TEST_F(MainFormRulesTest, WithoutALevelUpTheBarClimbsAHundredthPerFrameToItsShare) {
  Set(IdType::LivesLv, 7);  // 880 to 1300
  // (1090 - 880) / (1300 - 880) = 210 / 420, exactly half the level.
  Set(IdType::LikesNum, 1090);
  ASSERT_NE(Open(), nullptr);
  Command(3);
  std::vector<float> values = Animate();
  EXPECT_EQ(Attr(IdType::LivesLv), 7);
  // Half a bar at a hundredth per frame takes at least 50 frames. The assertion also makes sure
  // that values.back() below has an element to read.
  ASSERT_GE(values.size(), 50u);
  // The last difference is left out, because the final frame lands on the target and may be
  // shorter than a full step.
  for (size_t i = 1; i + 1 < values.size(); ++i) EXPECT_NEAR(values[i] - values[i - 1], 0.01f, 1e-4f);
  EXPECT_FLOAT_EQ(values.back(), 0.5f);
  EXPECT_EQ(Shown("levelsliderNum"), "50.00%");
}

TEST_F(MainFormRulesTest, LikesFarBeyondGainOneLevelPerUpgrade) {
  Set(IdType::LivesLv, 1);
  Set(IdType::LikesNum, 5000);
  ASSERT_NE(Open(), nullptr);
  Command(3);
  Animate();
  // 5000 likes lie far past the end of level 2 at 57, yet one command gains one level. The next
  // command is what takes it from 2 to 3.
  EXPECT_EQ(Attr(IdType::LivesLv), 2);
  // Past the new level's end too: the bar stays full instead of wrapping again.
  EXPECT_EQ(Slider()->Value(), 1.0f);
  EXPECT_EQ(Shown("levelsliderNum"), "100.00%");
  Command(3);
  Animate();
  EXPECT_EQ(Attr(IdType::LivesLv), 3);
}

TEST_F(MainFormRulesTest, AtTheTopLevelTheBarStaysFull) {
  Set(IdType::LivesLv, 60);  // the last row: 267500 to 279000
  Set(IdType::LikesNum, 300000);
  ASSERT_NE(Open(), nullptr);
  Command(3);
  std::vector<float> values = Animate();
  EXPECT_EQ(Attr(IdType::LivesLv), 60);
  // No level is gained here, so the bar must not drop back to 0 on its way. The raw share would be
  // (300000 - 267500) / 11500, about 2.8, and is held at 1.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
  EXPECT_EQ(Slider()->Value(), 1.0f);
  EXPECT_EQ(Shown("levelsliderNum"), "100.00%");
}

TEST_F(MainFormRulesTest, ASecondUpgradeWhileTheBarMovesReplacesTheAnimation) {
  Set(IdType::LivesLv, 7);
  Set(IdType::LikesNum, 1090);
  ASSERT_NE(Open(), nullptr);
  Command(3);
  // One frame delivers the command and the others move the bar to roughly a tenth, far enough from
  // 0 to tell going on from starting over.
  rig.Step(11);
  // Kept as a copy, since the next command gives the bar a new task id and the old one is still
  // needed for the comparison.
  const std::string first = Bar()->AnimationTaskId();
  const float reached = Slider()->Value();
  ASSERT_TRUE(Bar()->IsAnimating());
  ASSERT_GT(reached, 0.05f);

  // 1258 likes give (1258 - 880) / 420 = 378 / 420 = 0.9.
  Set(IdType::LikesNum, 1300 - 42);  // 0.9 of the level
  Command(3);
  rig.Step(2);
  EXPECT_NE(Bar()->AnimationTaskId(), first);
  // The replaced task must be gone from the task manager as well; left there, two tasks would
  // drive the same slider.
  EXPECT_FALSE(rig.tasks->HasTask(first));
  EXPECT_GE(Slider()->Value(), reached);  // goes on from where it stood
  Animate();
  EXPECT_NEAR(Slider()->Value(), 0.9f, 1e-5f);
  EXPECT_EQ(Shown("levelsliderNum"), "90.00%");
}

TEST_F(MainFormRulesTest, ABarAlreadyOnItsTargetStops) {
  Set(IdType::LivesLv, 2);   // 10 to 57
  Set(IdType::LikesNum, 10);  // share 0, the bar at 0
  ASSERT_NE(Open(), nullptr);
  Command(3);
  // Start and target are both 0, so no movement is needed to arrive. The animation has to notice
  // this and end instead of waiting for a step that reaches the target.
  rig.Step(3);
  EXPECT_FALSE(Bar()->IsAnimating());
  EXPECT_EQ(Slider()->Value(), 0.0f);
  EXPECT_EQ(Shown("levelsliderNum"), "0.00%");
}

TEST_F(MainFormRulesTest, CommandsReachOnlyAnOpenForm) {
  Set(IdType::LivesLv, 1);
  Set(IdType::LikesNum, 30);
  ASSERT_NE(Open(), nullptr);
  game::UGUIForm* closed = form;
  closed->Close(true);
  rig.Step(2);
  Command(3);
  Command(8);
  rig.Step(3);
  // With the form open, 30 likes would have raised level 1 to 2, as in the first test; an
  // unchanged level shows that the closed form's bar no longer handles the command.
  EXPECT_EQ(Attr(IdType::LivesLv), 1);
}

// ------------------------------------------------------------ stamina clock

TEST_F(MainFormRulesTest, OpeningTheFormCreditsTheIntervalsThatPassed) {
  // expectLastUpAgo is in seconds and may be negative for a time still ahead; -1 is the exception
  // and means that the saved time must be left exactly as it was.
  struct Case {
    const char* what;
    int stamina;
    int64_t secondsAgo;  // negative: LastPSUpTime lies ahead
    int expectStamina;
    int64_t expectLastUpAgo;
    const char* shown;
    bool red;
    bool clock;
  };
  // First row: 1000 s hold three intervals of 300 with 100 left over, so 3 becomes 6 and 200 s
  // remain, "03:20". Second row: 28 + 3 is cut to 30. Five seconds ahead lengthens the wait to 305
  // s, while a day ahead is pulled back to now and starts a full interval.
  const Case cases[] = {
      {"three points short of the maximum", 3, 1000, 6, 100, "03:20", true, true},
      {"the points reach the maximum", 28, 1000, kMaximum, 100, "00:00", false, false},
      {"a few seconds ahead", 12, -5, 12, -5, "05:05", true, true},
      {"a day ahead: the clock was set back", 12, -86400, 12, 0, "05:00", true, true},
      {"above the maximum", 35, 5000, 35, -1, "00:00", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The catch-up runs a frame or two after this; a time ahead keeps its
    // whole seconds until then.
    const int64_t lastUp = Now() - c.secondsAgo * 1000 + (c.secondsAgo < 0 ? 900 : 0);
    SetStamina(c.stamina, lastUp);
    ASSERT_NE(Open(), nullptr);
    rig.Step();  // command 8 posted by the catch-up
    EXPECT_EQ(Attr(IdType::PhysicalStrength), c.expectStamina);
    if (c.expectLastUpAgo == -1) {
      EXPECT_EQ(LastUp(), lastUp);
    } else {
      // The allowance of 300 ms is a little more than one 250 ms frame.
      EXPECT_NEAR(static_cast<double>(Now() - LastUp()), c.expectLastUpAgo * 1000.0, 300.0);
    }
    EXPECT_EQ(Shown("TiLi"), std::to_string(c.expectStamina));
    EXPECT_EQ(Shown("TiLiAddTime"), c.shown);
    EXPECT_EQ(Red("TiLiAddTime"), c.red);
    EXPECT_EQ(White("TiLiAddTime"), !c.red);
    EXPECT_EQ(Clock()->IsRunning(), c.clock);
    // The credit is given on opening, so the form is closed and the close given two frames before
    // the next case writes its own stamina and time.
    form->Close(true);
    rig.Step(2);
  }
}

TEST_F(MainFormRulesTest, TheClockAddsAPointPerIntervalAndNeverPassesTheMaximum) {
  SetStamina(kMaximum - 2, Now());
  ASSERT_NE(Open(), nullptr);
  rig.Step();
  ASSERT_TRUE(Clock()->IsRunning());
  EXPECT_EQ(Shown("TiLiAddTime"), "05:00");

  rig.StepFor(150);
  EXPECT_EQ(Shown("TiLiAddTime"), "02:30");
  // The extra half second carries the clock safely past the 300 s mark instead of ending right on
  // it.
  rig.StepFor(150.5);
  EXPECT_EQ(Attr(IdType::PhysicalStrength), kMaximum - 1);
  // Earning a point moves LastPSUpTime to about the present; left at the old value, a reopened
  // form would credit the same interval again.
  EXPECT_NEAR(static_cast<double>(Now() - LastUp()), 0.0, 1500.0);
  rig.StepFor(300.5);
  EXPECT_EQ(Attr(IdType::PhysicalStrength), kMaximum);
  EXPECT_FALSE(Clock()->IsRunning());
  EXPECT_EQ(Shown("TiLiAddTime"), "00:00");
  EXPECT_TRUE(White("TiLiAddTime"));
  // Three more intervals, which would add three points if the clock were still counting.
  rig.StepFor(900);
  EXPECT_EQ(Attr(IdType::PhysicalStrength), kMaximum);
}

TEST_F(MainFormRulesTest, ARefillToTheMaximumWhileTheClockRunsAddsNoPointPastIt) {
  SetStamina(kMaximum - 1, Now());
  ASSERT_NE(Open(), nullptr);
  rig.Step();
  // Stops within the last second before a point is due, so a count that goes on after the refill
  // would add it almost at once.
  rig.StepFor(299.2);
  ASSERT_TRUE(Clock()->IsRunning());
  ASSERT_EQ(Clock()->CountedSeconds(), kInterval - 1);

  Set(IdType::PhysicalStrength, kMaximum);  // the refill form, then its command 8
  Command(8);
  rig.Step();
  EXPECT_EQ(Shown("TiLiAddTime"), "00:00");
  // Passes the moment at which the pending point was due; if it were still added, stamina would
  // read 31.
  rig.StepFor(3);
  EXPECT_EQ(Attr(IdType::PhysicalStrength), kMaximum);
  EXPECT_FALSE(Clock()->IsRunning());
}

TEST_F(MainFormRulesTest, ARestartCatchesUpFromTheSavedTime) {
  SetStamina(3, Now());
  ASSERT_NE(Open(), nullptr);
  rig.Step();
  // Less than one interval, so no point is earned and LastPSUpTime keeps its value; these 100 s
  // must count towards the catch-up later.
  rig.StepFor(100);
  ASSERT_TRUE(Clock()->IsRunning());

  // The game goes away; 1000 s pass without a frame; the saved record is
  // what the next run starts from.
  form->Close(true);
  rig.Step(2);
  // A separate record parsed from the stored text, so the checks below read what was really saved
  // and not the live profile.
  game::PlayerProfile saved;
  ASSERT_TRUE(saved.FromSaveString(rig.store->SavedText(game::UserDataType::PlayerProfile)));
  saved.AfterSerialize();
  EXPECT_EQ(saved.GetIntValue(IdType::PhysicalStrength), 3);
  EXPECT_EQ(saved.GetLongValue(IdType::LastPSUpTime), LastUp());
  // The server's clock goes on meanwhile; the next time answer says so.
  rig.fake->SetReply(game::PlatformUtil::TimeUrl(), sl::FakeWebReply::Answer(200, std::to_string(Now() + 1000 * 1000)));
  // Moves time on without running frames, so the gap cannot be counted second by second and has to
  // be made up from the saved time.
  rig.time->Advance(1000.0);
  rig.Step(2);

  ASSERT_NE(Open(), nullptr);
  rig.Step();
  // Some 1100 s since the last point: three more, the rest into the next.
  const int64_t elapsed = (Now() - saved.GetLongValue(IdType::LastPSUpTime)) / 1000;
  // From 1100 to 1199 s there are three whole intervals, which gives 3 + 3 = 6. The remainder is
  // computed because the exact second depends on the frames run: 1100 s would leave 200 in the
  // interval and show "01:40".
  ASSERT_GE(elapsed, 1100);
  ASSERT_LT(elapsed, 1200);
  EXPECT_EQ(Attr(IdType::PhysicalStrength), 6);
  EXPECT_EQ(Shown("TiLiAddTime"), StaminaClock::TimeLeftText(kInterval - static_cast<int>(elapsed % kInterval)));
}

TEST_F(MainFormRulesTest, AMainFormWithoutTheWidgetsGetsThemWhenItOpens) {
  SetStamina(3, Now() - 1000 * 1000);
  auto attribute = game::UIExtension::GetUIDefineAttribute(game::UIType::MainUI);
  // The layout has neither widget, but the form opens under the main form's asset path, and that
  // is what gets them attached.
  ASSERT_NE(Open(false, game::UIExtension::AssetPath(*attribute)), nullptr);
  rig.Step();
  ASSERT_NE(Bar(), nullptr);
  ASSERT_NE(Clock(), nullptr);
  EXPECT_EQ(Attr(IdType::PhysicalStrength), 6);
  EXPECT_EQ(Shown("TiLiAddTime"), "03:20");
  EXPECT_TRUE(Clock()->IsRunning());
}

TEST_F(MainFormRulesTest, TimeLeftIsMinutesAndSecondsOfTwoDigitsAtLeast) {
  EXPECT_EQ(StaminaClock::TimeLeftText(300), "05:00");
  EXPECT_EQ(StaminaClock::TimeLeftText(200), "03:20");
  EXPECT_EQ(StaminaClock::TimeLeftText(59), "00:59");
  // Minutes are not carried over into hours: 6000 / 60 gives 100, and the two digits are a minimum
  // width.
  EXPECT_EQ(StaminaClock::TimeLeftText(6000), "100:00");
  EXPECT_EQ(LiveRoomLevelBar::PercentText(0.9f), "90.00%");
}

}  // namespace
