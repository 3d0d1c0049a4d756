// The tutorial steps of the shipped Guide table: which step may open, when
// the step on screen closes, how CurrentGuideId advances, what the step form
// takes and lets through, and that no step form is ever left stuck open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/PlayerAttributeEvents.h"
#include "game/guide/GuideMaskImage.h"
#include "game/guide/GuideUIMask.h"
#include "game/ui/UIEvents.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/unit/guide/GuideTestSupport.h"

namespace guidetest {
namespace {

using game::IdType;

// One offer of a step to the guide module: the progress before it, the step offered, and whether
// ShowGuide must take it.
struct OfferCase {
  int current;  // CurrentGuideId
  int offered;
  bool accepted;
};

// A step is accepted only if it is the successor of the recorded one. With 3 recorded, 4 is taken,
// while 5 skips ahead and 3 repeats. Step 12 is the last, so 13 is refused after it, and so is 41
// after the unreachable value 40.
TEST_F(GuideTest, OnlyTheNextStepIsAcceptedAndOnlyWhileNoStepIsOnScreen) {
  const std::vector<OfferCase> cases = {
      {0, 2, false}, {0, 1, true},   {3, 4, true},  {3, 5, false}, {3, 3, false},
      {8, 9, true},  {11, 12, true}, {12, 13, false}, {40, 41, false},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE("CurrentGuideId " + std::to_string(c.current) + ", step " + std::to_string(c.offered));
    SetAttr(IdType::CurrentGuideId, c.current);
    EXPECT_EQ(guide->ShowGuide(c.offered), c.accepted);
    if (c.accepted) {
      // The id is set as soon as ShowGuide accepts, before the form has appeared. That is what
      // makes the second offer on the next line fail while the form is still opening.
      EXPECT_GT(guide->CurrentGuideUIId(), 0);
      EXPECT_FALSE(guide->ShowGuide(c.offered)) << "a step is on screen (opening) already";
      game::UIExtension::CloseUIForm(*ui, game::UIType::GuideUI);  // cancelled before it appears
      // Several steps pass so that an opening that was not really cancelled would have time to
      // show itself. Checked at once, the missing form would prove nothing.
      rig.Step(3);
      EXPECT_EQ(StepForm(), nullptr) << "a cancelled step never appears";
      EXPECT_EQ(Attr(IdType::CurrentGuideId), c.current) << "a step never shown is not recorded";
    }
  }
  // The last step's successor (0) has no row.
  SetAttr(IdType::CurrentGuideId, 12);
  // Cleared so that the error looked for below can only come from the call in between.
  sl::Log::ClearCaptured();
  EXPECT_FALSE(guide->ShowGuide(0));
  EXPECT_TRUE(sl::Log::CapturedContains("没有找到ID:0的引导信息", sl::LogLevel::Error));
}

// Follows two steps through the whole cycle: the open form offers its target, the click goes
// through the hole to the button, the step closes and is recorded, and the recorded change brings
// the next offer. Other has step 0 and so is never a target.
TEST_F(GuideTest, AClickOnTheHighlightedButtonClosesTheStepRunsTheButtonAndTheNextStepFollows) {
  auto* host = OpenHost("ScheduleBoard", {{"Notice", 1, -200, 300}, {"First", 2, 0, 0}, {"Other", 0, 250, -400}});
  ASSERT_NE(host, nullptr);
  auto* form = WaitForStep();
  ASSERT_NE(form, nullptr) << "step 1 is offered when the form opens";
  EXPECT_EQ(OnScreenStep(), 1);
  EXPECT_FALSE(guide->ShowGuide(2)) << "step 2 is not next while step 1 is on screen";
  // Compares addresses: the step must point at the very transform of the host's element, not at an
  // equal one.
  EXPECT_EQ(form->Target(), &host->Owner().Find("Notice")->Transform());
  EXPECT_TRUE(Active("GoCircle"));
  EXPECT_FALSE(Active("GoRect"));
  EXPECT_TRUE(Active("effgo"));
  EXPECT_TRUE(Active("MessageBg"));
  EXPECT_EQ(StepChild("Message")->GetComponent<sl::Text>()->GetText(),
            "欢迎来到星光娱乐！点击「通告」，接下你的第一份工作吧。");
  EXPECT_EQ(StepChild("effgo")->Transform().WorldPosition(), host->Owner().Find("Notice")->Transform().WorldPosition());

  // A click elsewhere is taken by the step form and, for a step of Type 0, does nothing.
  EXPECT_FALSE(driver->Click(host->Owner().Find("Other"))) << "the dark mask lies over the other button";
  // The count is checked as well as the result of the click, since the button's own action must
  // not have run either.
  EXPECT_EQ(clicks["Other"], 0);
  EXPECT_EQ(OnScreenStep(), 1);

  // The highlighted button gets the click through the hole.
  EXPECT_TRUE(driver->Click(host->Owner().Find("Notice")));
  // The order matters to players: the click that closes the step must still reach the button, so
  // one press does both.
  EXPECT_EQ(clicks["Notice"], 1) << "the button's own action runs";
  EXPECT_EQ(StepForm(), nullptr) << "its click closed the step";
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 1);
  EXPECT_NE(rig.store->SavedText(game::UserDataType::PlayerProfile).find("1055,1"), std::string::npos)
      << "the step is saved with the record";

  // The change of CurrentGuideId makes the open form offer its targets again.
  form = WaitForStep();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(OnScreenStep(), 2);
  EXPECT_TRUE(Active("GoRect")) << "step 2 has a rectangular hole";
  EXPECT_TRUE(driver->Click(host->Owner().Find("First")));
  EXPECT_EQ(clicks["First"], 1);
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 2);
  // Gives the host form time to offer its targets again after the change to 2. Step 3 would be
  // next, but the targets here are 1 and 2, so nothing may open.
  rig.Step(3);
  EXPECT_EQ(StepForm(), nullptr) << "no target of this form is the next step";
}

// Each attempt to close tests the condition again. With a minimum of 3, level 1 keeps the step on
// screen through a click on the target and a click outside, and level 3 lets the next click close
// it, so the minimum itself is enough.
TEST_F(GuideTest, AConditionStepStaysWhileItsAttributeIsBelowTheMinimumAndThenClosesAndAsksForTheBigGift) {
  // Step 9: "1026|3", Type 4, the next step is 10.
  SetAttr(IdType::CurrentGuideId, 8);
  SetAttr(IdType::EarringsLevel, 1);
  // Subscribed before the host opens, so the single event counted at the end also proves that the
  // refused closes sent none.
  recordstest::EventLog<game::UiRefreshDataEventArgs> refreshes(rig.Events());
  auto* host = OpenHost("MainUI", {{"Earrings", 9, 0, -300}, {"Blank", 0, 0, 400}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  ASSERT_EQ(OnScreenStep(), 9);

  EXPECT_TRUE(driver->Click(host->Owner().Find("Earrings")));
  EXPECT_EQ(clicks["Earrings"], 1) << "the button works while the step waits";
  EXPECT_EQ(OnScreenStep(), 9) << "level 1 is below the step's minimum";
  driver->Click(host->Owner().Find("Blank"));
  EXPECT_EQ(OnScreenStep(), 9) << "a click outside closes nothing while the condition fails";
  EXPECT_EQ(clicks["Blank"], 0) << "the step form takes clicks outside its target";

  // The same click outside that closed nothing at level 1 is repeated, so the attribute is the
  // only thing that has changed.
  SetAttr(IdType::EarringsLevel, 3);
  driver->Click(host->Owner().Find("Blank"));
  EXPECT_EQ(StepForm(), nullptr);
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 9);
  rig.Step();
  // Must stay an ASSERT, because the lines below index the first event and its first argument.
  ASSERT_EQ(refreshes.Count(), 1u);
  EXPECT_EQ(refreshes.events[0].uiType, game::UIType::MainUI);
  ASSERT_EQ(refreshes.events[0].args.size(), 1u);
  // The argument is the successor of step 9, not the step just closed. any_cast throws if the
  // payload is not exactly an int, so a change of its type fails here too.
  EXPECT_EQ(std::any_cast<int>(refreshes.events[0].args[0]), 10);
}

// With a full mask there is no hole, so even the step's own target is out of reach, and a click
// anywhere on the mask moves the tutorial on. CloseBtn carries step 7 so that the next step finds
// a target in the same form.
TEST_F(GuideTest, AFullMaskStepHidesThePointerAndGoesOnWhenTheFormItselfIsClicked) {
  // Step 6: full mask, Type 3 (a click on the form goes on to step 7).
  SetAttr(IdType::CurrentGuideId, 5);
  auto* host = OpenHost("ScheduleBoard", {{"Stamina", 6, 0, 500}, {"CloseBtn", 7, 250, 500}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  ASSERT_EQ(OnScreenStep(), 6);
  EXPECT_TRUE(Active("Mask"));
  EXPECT_FALSE(Active("effgo"));
  EXPECT_FALSE(Active("GoRect"));
  EXPECT_FALSE(Active("GoCircle"));

  EXPECT_FALSE(driver->Click(host->Owner().Find("Stamina"))) << "a full mask lets nothing through";
  // Unlike a step with a hole, closing by this click must not run the target's action.
  EXPECT_EQ(clicks["Stamina"], 0);
  EXPECT_EQ(StepForm(), nullptr) << "the click on the mask closed the step";
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 6);
  ASSERT_NE(WaitForStep(), nullptr);
  EXPECT_EQ(OnScreenStep(), 7);
}

// Same setup as the test before, but the click lands on the message bubble instead of the mask.
// Both ways must record step 6 and lead to step 7.
TEST_F(GuideTest, AFullMaskStepClickedOnItsBubbleGoesToTheFormsClickHandler) {
  SetAttr(IdType::CurrentGuideId, 5);
  auto* host = OpenHost("ScheduleBoard", {{"Stamina", 6, 0, 500}, {"CloseBtn", 7, 250, 500}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  // The bubble has to be showing, or the click below would not test the path through it.
  ASSERT_TRUE(Active("MessageBg"));
  // The bubble is no click area of its own: the form's handler takes it and,
  // for Type 3, shows the next step right away.
  driver->Click(StepChild("MessageBg"));
  // Read without stepping the rig: the step is recorded during the click itself, before the next
  // form appears.
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 6);
  ASSERT_NE(WaitForStep(), nullptr);
  EXPECT_EQ(OnScreenStep(), 7);
}

// A target can be missing in two ways, each with its own error: no element carries a target at all
// (step 0 in the first case), or the targets present belong to other steps (5 instead of 1).
// Either way progress must move on, or the tutorial would stay at this step for good.
TEST_F(GuideTest, AStepWhoseTargetIsMissingIsAbandonedAndRecorded) {
  struct Case {
    std::vector<Element> elements;
    const char* error;
  };
  const std::vector<Case> cases = {
      {{{"Plain", 0, 0, 0}}, "没有找到挂载GuideTarget的物体！"},
      {{{"Elsewhere", 5, 0, 0}}, "没有找到TargetId=1的物体！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The case before left the value at 1, and with 1 recorded ShowGuide(1) would be refused as a
    // repeat.
    SetAttr(IdType::CurrentGuideId, 0);
    sl::Log::ClearCaptured();
    auto* host = OpenHost("Host", c.elements);
    ASSERT_NE(host, nullptr);
    // Called directly because neither host has a target for step 1 and so neither offers it. It is
    // still accepted: the order of steps decides that, and the missing target only shows while the
    // form opens.
    EXPECT_TRUE(guide->ShowGuide(1));
    rig.Step(3);
    EXPECT_TRUE(sl::Log::CapturedContains(c.error, sl::LogLevel::Error));
    EXPECT_EQ(StepForm(), nullptr) << "the step asked to be closed at once";
    EXPECT_EQ(guide->CurrentGuideUIId(), 0);
    EXPECT_EQ(Attr(IdType::CurrentGuideId), 1) << "an abandoned step still counts as closed";
    // The host has to go before the next case, whose search for targets must see only its own
    // elements.
    host->Close(true);
    rig.Step();
  }
}

// Two ways around the module: its form is closed by type, and a form is opened by type with no
// step chosen. The first must count as a normal close, the second must remove itself.
TEST_F(GuideTest, AStepFormClosedByOthersOrOpenedWithoutTheModuleNeverBlocksTheTutorial) {
  auto* host = OpenHost("Host", {{"A", 1, 0, 0}, {"B", 2, 0, 300}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  // Closed by type, not through the module (a scene change, say).
  game::UIExtension::CloseUIForm(*ui, game::UIType::GuideUI);
  // Checked with no step of the rig in between: closing by type must reset the module's id and
  // record the step at once, since a stale id would make it refuse every later step.
  EXPECT_EQ(guide->CurrentGuideUIId(), 0);
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 1);
  ASSERT_NE(WaitForStep(), nullptr) << "the next step can open";
  EXPECT_EQ(OnScreenStep(), 2);
  // Closing step 2 leaves no target for step 3 in this host, so no tutorial form is in the way of
  // the one opened below.
  game::UIExtension::CloseUIForm(*ui, game::UIType::GuideUI);
  rig.Step(3);

  // A step form opened without a row and without the module closes itself.
  ASSERT_TRUE(game::UIExtension::OpenUIForm(*ui, game::UIType::GuideUI).has_value());
  rig.Step(3);
  EXPECT_EQ(StepForm(), nullptr);
  EXPECT_TRUE(sl::Log::CapturedContains("GuideUI: opened without a tutorial step.", sl::LogLevel::Error));
}

// The dark mask depends on its target being visible. Under sits on a separate form, so it stays
// clickable in principle while Host, which holds the target, is hidden.
TEST_F(GuideTest, WhileTheTargetIsAwayTheScreenIsNotKeptDarkAndClicksPass) {
  auto* below = OpenHost("Below", {{"Under", 0, 300, -500}});
  auto* host = OpenHost("Host", {{"A", 1, 0, 0}});
  ASSERT_NE(below, nullptr);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  ASSERT_TRUE(Active("GoCircle"));
  EXPECT_FALSE(driver->Click(below->Owner().Find("Under"))) << "the dark mask lies over it";

  // Hiding the host does not close the step: its parts are only switched off, and they return
  // below once the host is visible again.
  host->SetVisible(false);  // covered and hidden, say
  rig.Step();
  EXPECT_FALSE(Active("GoCircle"));
  EXPECT_FALSE(Active("MessageBg"));
  host->SetVisible(true);
  rig.Step();
  EXPECT_TRUE(Active("GoCircle")) << "the step shows again with its element";
  EXPECT_TRUE(Active("effgo"));

  // Hidden a second time because the step was showing again. Now nothing covers Under, so the
  // click reaches it and also closes the step.
  host->SetVisible(false);
  rig.Step();
  EXPECT_TRUE(driver->Click(below->Owner().Find("Under")));
  EXPECT_EQ(clicks["Under"], 1);
  EXPECT_EQ(StepForm(), nullptr) << "a click through the form layer closes the step, as any click does";
}

// A click outside leaves step 1 open, but a direct CloseGuide closes and records it within the
// call, without a step of the rig.
TEST_F(GuideTest, WithStepOneOnScreenCloseGuideAlwaysClosesIt) {
  auto* host = OpenHost("Host", {{"A", 1, 0, 0}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  guide->CloseGuide();
  EXPECT_EQ(StepForm(), nullptr);
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 1);
}

// ---- the holes ----

// Whether a point of the image's own space is drawn by its mesh (test points
// are kept off the triangles' edges).
bool Covered(const sl::UIMesh& mesh, sl::Vec2 p) {
  // The cross product of ab and ac, which is twice the signed area of the triangle abc. Its sign
  // tells on which side of the line ab the point c lies: for a (0,0), b (2,0) and c (0,1) it is 2,
  // and for c (0,-1) it is -2.
  auto side = [](sl::Vec2 a, sl::Vec2 b, sl::Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  // Written as i + 2 < size because size() - 2 would wrap around for an empty mesh. An incomplete
  // last triple is skipped.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    sl::Vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
             c = mesh.vertices[mesh.indices[i + 2]].position;
    // The point is inside when it lies on the same side of all three edges. Both signs are
    // accepted, so the winding of the triangles does not matter. The three values add up to twice
    // the triangle's area, so in an empty triangle they can never all share a sign.
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    // Strictly inside: a point on an edge of an empty triangle is not drawn.
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return true;
  }
  return false;
}

// Mesh positions are in the image's own space, so screen points must be converted before Covered
// can use them. If the conversion fails, the origin is used.
sl::Vec2 OwnPoint(const sl::GameObject& image, sl::Vec2 screen) {
  return image.Transform().ScreenPointToLocalPoint(screen).value_or(sl::Vec2{});
}

// Checks the end state in three ways that must agree: the mask's centre and size, the values
// handed to the material, and the mesh that is really drawn. The recorded value in each case makes
// its step the next one, with the round hole first and the rectangular one second.
TEST_F(GuideTest, TheHoleSlidesOntoTheTargetAndShrinksToItsSizeLeavingTheTargetUncovered) {
  struct Case {
    int current;
    int step;
    const char* mask;
  };
  for (const Case& c : {Case{0, 1, "GoCircle"}, Case{1, 2, "GoRect"}}) {
    SCOPED_TRACE(c.mask);
    SetAttr(IdType::CurrentGuideId, c.current);
    auto* host = OpenHost("Host", {{"T", c.step, 180, -260, 200, 100}});
    ASSERT_NE(host, nullptr);
    ASSERT_NE(WaitForStep(), nullptr);
    sl::GameObject* maskObject = StepChild(c.mask);
    auto* image = maskObject->GetComponent<game::GuideMaskImage>();
    auto* mask = maskObject->GetComponent<game::GuideUIMask>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(mask, nullptr);
    // Half a second is enough for both the slide and the shrinking to finish. The two checks after
    // it make sure the sizes are not read in mid-movement.
    rig.StepFor(0.5);
    EXPECT_FALSE(mask->IsMoving());
    EXPECT_FALSE(mask->IsScaling());

    sl::Rect target = host->Owner().Find("T")->Transform().WorldRect();
    sl::Vec2 centre = mask->Center();
    // Center() is in the step form's local space while the target's rectangle is in screen space,
    // so the target's centre is converted before the two are compared.
    sl::Vec2 expected = StepForm()->Owner().Transform().ScreenPointToLocalPoint(target.Center()).value();
    EXPECT_NEAR(centre.x, expected.x, 0.01);
    EXPECT_NEAR(centre.y, expected.y, 0.01);
    if (auto* circle = dynamic_cast<game::GuideUIMaskCircle*>(mask)) {
      // The circle must enclose the whole 200 by 100 element, so its radius is half the diagonal:
      // the root of 100² + 50², about 111.8.
      EXPECT_NEAR(circle->Radius(), std::sqrt(100.f * 100.f + 50.f * 50.f), 0.01);
      EXPECT_NEAR(image->material().GetFloat("_Slider"), circle->Radius(), 0.01) << "ends at its size";
    } else if (auto* rect = dynamic_cast<game::GuideUIMaskRect*>(mask)) {
      // The rectangle is described by half sizes measured from its centre, so 200 by 100 gives 100
      // and 50.
      EXPECT_NEAR(image->material().GetFloat("_SliderX"), 100.f, 0.01);
      EXPECT_NEAR(image->material().GetFloat("_SliderY"), 50.f, 0.01);
      EXPECT_NEAR(rect->HalfWidth(), 100.f, 0.01);
    }
    sl::UIMesh mesh;
    image->PopulateMesh(mesh);
    EXPECT_FALSE(Covered(mesh, OwnPoint(*maskObject, target.Center())));
    // Near the corner a round hole is at its tightest. At a scale of 1 this point is 95 and 45
    // from the centre, about 105.1 away and so just within the radius of 111.8. A radius of only
    // half the width would leave it dark.
    EXPECT_FALSE(Covered(mesh, OwnPoint(*maskObject, {target.x + 5, target.y + 5}))) << "the target's corner area";
    EXPECT_TRUE(Covered(mesh, OwnPoint(*maskObject, {10, 10}))) << "the screen's corner is dark";
    EXPECT_TRUE(Covered(mesh, OwnPoint(*maskObject, {target.x - 150, target.Center().y})));
    guide->CloseGuide();
    host->Close(true);
    rig.Step();
  }
}

// ---- steps of a table of the test's own ----

constexpr const char* kOwnTable =
    "#\tId\tDesc\tCondition\tNextId\tMaskType\tType\tposition\tSize\n"
    "\t1\t\t0\t2\t1\t0\t0,0\t100,100\n"
    "\t2\t点这里\t0\t3\t3\t0\t10,-20\t300,120\n"
    "\t3\t继续\t1026|2\t4\t5\t4\t0,0\t300,120\n"
    "\t4\t完\t0\t0\t1\t0\t0,0\t300,120\n";

// Runs the guide on the table above, whose steps go 1, 2, 3, 4 and end at successor 0. The rows
// differ in what these tests need: row 1 has no message, row 2 has its own bubble place and size,
// and row 3 asks for at least 2 of attribute 1026.
class OwnTableGuideTest : public GuideTest {
 protected:
  OwnTableGuideTest() : GuideTest(kOwnTable) {}
};

// Step 1 has an empty message and so no bubble. Clicking its target leads to step 2, where the
// same bubble must come back with the values of the new row.
TEST_F(OwnTableGuideTest, AnEmptyMessageHidesTheBubbleAndTheBubbleTakesItsPlaceAndSize) {
  auto* host = OpenHost("Host", {{"A", 1, 0, 0}, {"B", 2, 0, 300}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  EXPECT_FALSE(Active("MessageBg"));
  EXPECT_TRUE(driver->Click(host->Owner().Find("A")));
  ASSERT_NE(WaitForStep(), nullptr);
  ASSERT_EQ(OnScreenStep(), 2);
  EXPECT_TRUE(Active("MessageBg"));
  sl::RectTransform& bubble = StepChild("MessageBg")->Transform();
  // Taken straight from row 2, position 10,-20 and size 300,120, and measured in the bubble's
  // parent, not on the screen.
  EXPECT_EQ(bubble.LocalPosition(), sl::Vec2(10, -20));
  EXPECT_EQ(bubble.Size(), sl::Vec2(300, 120));
}

TEST_F(OwnTableGuideTest, TheClickAreaOverAHoleGoesOnToTheNextStep) {
  // Step 2 has a round hole with a click area; step 3 a square one with a condition.
  SetAttr(IdType::CurrentGuideId, 1);
  // Below the minimum of 2 in row 3, so that step 3 cannot close at first.
  SetAttr(IdType::EarringsLevel, 0);
  auto* host = OpenHost("Host", {{"B", 2, -150, 0}, {"C", 3, 150, 200}, {"D", 4, 150, -300}});
  ASSERT_NE(host, nullptr);
  ASSERT_NE(WaitForStep(), nullptr);
  ASSERT_TRUE(Active("HyalineCircle"));
  // The click area has to lie on the target it covers, otherwise the hole would show one place and
  // react in another.
  EXPECT_EQ(StepChild("HyalineCircle")->Transform().WorldRect().Center(),
            host->Owner().Find("B")->Transform().WorldRect().Center());
  EXPECT_TRUE(driver->Click(StepChild("HyalineCircle")));
  // This is the difference from a plain hole, where the target's own action runs on the same
  // click.
  EXPECT_EQ(clicks["B"], 0) << "the click area takes the click";
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 2);
  ASSERT_NE(WaitForStep(), nullptr);
  ASSERT_EQ(OnScreenStep(), 3);
  EXPECT_TRUE(Active("GoRect"));
  EXPECT_TRUE(Active("HyalineCircle"));
  // Its condition fails: the click area's own close keeps the step, and the
  // next step is refused while it stays.
  driver->Click(StepChild("HyalineCircle"));
  // Were the next step opened without regard to the refused close, step 4 would appear here
  // although the condition of step 3 fails.
  EXPECT_EQ(OnScreenStep(), 3);
  // Exactly the minimum of row 3, which must be enough. The same click as before now closes the
  // step.
  SetAttr(IdType::EarringsLevel, 2);
  driver->Click(StepChild("HyalineCircle"));
  EXPECT_EQ(Attr(IdType::CurrentGuideId), 3);
  ASSERT_NE(WaitForStep(), nullptr);
  EXPECT_EQ(OnScreenStep(), 4) << "the click area asked for the next step";
  (void)host;
}

}  // namespace
}  // namespace guidetest
