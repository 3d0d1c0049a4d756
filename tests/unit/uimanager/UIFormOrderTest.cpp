// The order of the form callbacks as forms open, cover, pause, resume, close
// and come back.
#include <gtest/gtest.h>

#include "tests/unit/uimanager/UIManagerTestSupport.h"

namespace uitest {
namespace {

using J = Journal;

TEST_F(UIManagerTest, AFormLoadsAtALaterStepThenInitsOpensAndIsResumedAndRevealed) {
  auto id = ui.OpenUIForm(FormPath("A"), "Common", 50, false, std::string("hello"));
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(*id, 1);
  EXPECT_TRUE(ui.IsLoadingUIForm(*id));
  EXPECT_TRUE(ui.IsLoadingUIForm(FormPath("A")));
  EXPECT_FALSE(ui.HasUIForm(*id));
  EXPECT_TRUE(journal.empty());

  Step();
  EXPECT_FALSE(ui.IsLoadingUIForm(*id));
  EXPECT_EQ(Take(), (J{"A#1.OnInit", "A#1.OnOpen", "A#1.OnDepthChanged(2,1)", "A#1.OnResume", "A#1.OnReveal"}));
  sl::UIForm* form = ui.GetUIForm(*id);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->UIFormAssetName(), FormPath("A"));
  EXPECT_EQ(form->GetUIGroup(), ui.GetUIGroup("Common"));
  EXPECT_EQ(form->DepthInUIGroup(), 1);
  EXPECT_EQ(Probe(*id)->lastOpenData, "hello");
  EXPECT_TRUE(Probe(*id)->Visible());
  // The instance sits under its group's object and is shown.
  ASSERT_NE(form->Handle(), nullptr);
  EXPECT_EQ(form->Handle()->Parent()->Name(), "UI Group - Common");
  EXPECT_TRUE(form->Handle()->ActiveInHierarchy());

  // The success event is delivered in the same step, after the loads.
  EXPECT_EQ(successes, std::vector<int>{*id});
}

// A form opened over another in the same group covers it, and pauses it only
// when it pauses the forms it covers; closing it gives the lower form back.
struct OverCase {
  const char* name;
  bool upperPauses;
  J openUpper;
  J closeUpper;
};

class OverTest : public UIManagerTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(OverTest, OpeningAndClosingAFormOverAnother) {
  const OverCase& c = GetParam();
  int a = OpenNow("A", "Common");
  Take();
  int b = OpenNow("B", "Common", c.upperPauses);
  EXPECT_EQ(Take(), c.openUpper);
  EXPECT_EQ(ui.GetUIForm(a)->IsPaused(), c.upperPauses);
  EXPECT_EQ(Probe(a)->Visible(), !c.upperPauses);  // a paused form is hidden
  EXPECT_EQ(ui.GetUIGroup("Common")->CurrentUIForm(), ui.GetUIForm(b));

  EXPECT_TRUE(ui.CloseUIForm(b, std::string("bye")));
  EXPECT_EQ(Take(), c.closeUpper);
  EXPECT_EQ(ui.GetUIGroup("Common")->CurrentUIForm(), ui.GetUIForm(a));
  EXPECT_TRUE(Probe(a)->Visible());
  // Recycled at the next step, not inside the close.
  Step();
  EXPECT_EQ(Take(), (J{"B#1.OnRecycle"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverTest,
    ::testing::Values(
        OverCase{"UpperDoesNotPause", false,
                 {"B#1.OnInit", "B#1.OnOpen", "B#1.OnDepthChanged(2,2)", "B#1.OnResume", "B#1.OnReveal",
                  "A#1.OnCover"},
                 {"B#1.OnCover", "B#1.OnPause", "B#1.OnClose", "A#1.OnReveal"}},
        OverCase{"UpperPauses", true,
                 {"B#1.OnInit", "B#1.OnOpen", "B#1.OnDepthChanged(2,2)", "B#1.OnResume", "B#1.OnReveal",
                  "A#1.OnCover", "A#1.OnPause"},
                 {"B#1.OnCover", "B#1.OnPause", "B#1.OnClose", "A#1.OnResume", "A#1.OnReveal"}}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, ClosingTheMiddleOfThreeStackedFormsResumesTheOneItPausedAndMovesTheTopDown) {
  int a = OpenNow("A", "Common");
  int b = OpenNow("B", "Common", /*pauseCovered=*/true);
  int c = OpenNow("C", "Common");
  Take();
  EXPECT_TRUE(ui.GetUIForm(a)->IsPaused());   // under B, which pauses
  EXPECT_FALSE(ui.GetUIForm(b)->IsPaused());  // under C, which does not
  EXPECT_TRUE(ui.GetUIForm(b)->IsCovered());
  EXPECT_EQ(ui.GetUIForm(c)->DepthInUIGroup(), 3);

  ASSERT_TRUE(ui.CloseUIForm(b));
  // B is covered already, so only its pause comes before its close; C moves
  // from place 3 to 2; A is no longer under a pausing form but still covered.
  EXPECT_EQ(Take(), (J{"B#1.OnPause", "B#1.OnClose", "C#1.OnDepthChanged(2,2)", "A#1.OnResume"}));
  EXPECT_FALSE(ui.GetUIForm(a)->IsPaused());
  EXPECT_TRUE(ui.GetUIForm(a)->IsCovered());
  EXPECT_EQ(ui.GetUIForm(c)->DepthInUIGroup(), 2);
  EXPECT_EQ(ui.GetUIForm(a)->DepthInUIGroup(), 1);
}

TEST_F(UIManagerTest, APausingFormPausesOnlyTheFormsOfItsOwnGroup) {
  int a = OpenNow("A", "Common");
  Take();
  int p = OpenNow("B", "Pop", /*pauseCovered=*/true);
  EXPECT_EQ(Take(), (J{"B#1.OnInit", "B#1.OnOpen", "B#1.OnDepthChanged(3,1)", "B#1.OnResume", "B#1.OnReveal"}));
  EXPECT_FALSE(ui.GetUIForm(a)->IsPaused());
  EXPECT_FALSE(ui.GetUIForm(a)->IsCovered());
  ui.CloseUIForm(p);
  EXPECT_EQ(Take(), (J{"B#1.OnCover", "B#1.OnPause", "B#1.OnClose"}));
}

TEST_F(UIManagerTest, AReopenedFormReusesItsClosedInstanceWithoutASecondInit) {
  int first = OpenNow("A", "Common", false, std::string("one"));
  sl::GameObject* instance = ui.GetUIForm(first)->Handle();
  ui.CloseUIForm(first);
  Step();  // recycled
  EXPECT_EQ(ui.IdleInstanceCount(FormPath("A")), 1);
  Take();

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    int again = OpenNow("A", "Common", false, std::string("again"));
    EXPECT_GT(again, first);
    EXPECT_EQ(ui.GetUIForm(again)->Handle(), instance);
    EXPECT_EQ(Probe(again)->lastOpenData, "again");
    EXPECT_EQ(ui.IdleInstanceCount(), 0);
    EXPECT_EQ(Take(), (J{"A#1.OnOpen", "A#1.OnDepthChanged(2,1)", "A#1.OnResume", "A#1.OnReveal"}));
    ui.CloseUIForm(again);
    Step();
    EXPECT_EQ(Take(), (J{"A#1.OnCover", "A#1.OnPause", "A#1.OnClose", "A#1.OnRecycle"}));
    first = again;
  }
  EXPECT_EQ(instances["A"], 1);
  EXPECT_EQ(templatesMade, 1);
}

TEST_F(UIManagerTest, AFormReopenedBeforeItsInstanceIsRecycledGetsANewInstance) {
  int first = OpenNow("A", "Common");
  ui.CloseUIForm(first);
  auto second = ui.OpenUIForm(FormPath("A"), "Common");  // same frame as the close
  Step();
  ASSERT_TRUE(ui.HasUIForm(*second));
  EXPECT_EQ(Probe(*second)->Tag(), "A#2");
  // Both instances now exist: one open, one kept.
  EXPECT_EQ(ui.IdleInstanceCount(FormPath("A")), 1);
  EXPECT_EQ(templatesMade, 1);  // copies of one template
}

TEST_F(UIManagerTest, RefocusBringsAFormToTheTopAndTellsEveryoneTheirNewPlace) {
  int a = OpenNow("A", "Common");
  int b = OpenNow("B", "Common", /*pauseCovered=*/true);
  Take();
  ASSERT_TRUE(ui.RefocusUIForm(ui.GetUIForm(a), std::string("again")));
  EXPECT_EQ(Take(), (J{"A#1.OnDepthChanged(2,2)", "A#1.OnResume", "A#1.OnReveal", "B#1.OnDepthChanged(2,1)",
                       "B#1.OnCover", "A#1.OnRefocus(again)"}));
  EXPECT_EQ(ui.GetUIGroup("Common")->CurrentUIForm(), ui.GetUIForm(a));
  EXPECT_FALSE(ui.GetUIForm(b)->IsPaused());  // A does not pause what it covers
}

TEST_F(UIManagerTest, ChangingAGroupsDepthOrPauseTellsItsForms) {
  OpenNow("A", "Common");
  OpenNow("B", "Common");
  Take();
  sl::UIGroup* common = ui.GetUIGroup("Common");
  common->SetDepth(7);
  EXPECT_EQ(Take(), (J{"B#1.OnDepthChanged(7,2)", "A#1.OnDepthChanged(7,1)"}));
  EXPECT_EQ(static_cast<sl::DefaultUIGroupHelper*>(common->Helper())->Depth(), 7);

  common->SetPause(true);
  EXPECT_EQ(Take(), (J{"B#1.OnCover", "B#1.OnPause", "A#1.OnPause"}));
  common->SetPause(false);
  EXPECT_EQ(Take(), (J{"B#1.OnResume", "B#1.OnReveal", "A#1.OnResume"}));
}

TEST_F(UIManagerTest, AFormOpenedIntoAPausedGroupStaysPausedAndHidden) {
  ui.GetUIGroup("Pop")->SetPause(true);
  int a = OpenNow("A", "Pop");
  EXPECT_EQ(Take(), (J{"A#1.OnInit", "A#1.OnOpen", "A#1.OnDepthChanged(3,1)", "A#1.OnPause"}));
  EXPECT_TRUE(ui.GetUIForm(a)->IsPaused());
  EXPECT_FALSE(Probe(a)->Visible());
}

}  // namespace
}  // namespace uitest
