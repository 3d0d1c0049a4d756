// Opening, querying and closing forms by type, with the flags of the form
// table; fades, pause, resume and canvas order of the form base.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "tests/unit/ui_forms/FormsTestSupport.h"

namespace formstest {
namespace {

using game::UIExtension;
using game::UIType;

// The asset name is a field of its own because it can differ from the member's name, as it does
// for OffLineUiPanel.
struct TableCase {
  UIType type;
  const char* asset;
  const char* group;
  bool multi;
  bool pause;
};

// Needs no fixture, because the table can be read without a runtime or an open form. Other tests
// here lean on these flags: the schedule board pauses what it covers, the player info does not,
// and the login form may be open twice.
TEST(UITypeTable, MembersCarryTheirAssetGroupAndFlags) {
  const TableCase cases[] = {
      {UIType::None, "None", "Common", true, true},
      {UIType::DialogForm, "DialogForm", "Pop", true, true},
      {UIType::LoadingUI, "LoadingUI", "Top", false, true},
      {UIType::PlayerInfoUI, "PlayerInfoUI", "Common", false, false},
      {UIType::ScheduleUIPanel, "ScheduleUIPanel", "Common", false, true},
      {UIType::TipsUI, "TipsUI", "Top", false, false},
      {UIType::GuideUI, "GuideUI", "AlwaysTop", false, false},
      {UIType::LoginUI, "LoginUI", "Common", true, false},
      {UIType::ShareUI, "ShareUI", "Common", true, false},
      {UIType::OffLineUiPanel, "OffLineUIPanel", "Pop", false, true},
      {UIType::UserTipsUI, "UserTipsUI", "Pop", false, true},
  };
  for (const auto& c : cases) {
    auto a = UIExtension::GetUIDefineAttribute(c.type);
    // Stops at once if a member has no entry, since the checks after it read through the optional.
    ASSERT_TRUE(a.has_value()) << c.asset;
    EXPECT_EQ(a->AssetName, c.asset);
    EXPECT_EQ(a->UIGroupName, c.group) << c.asset;
    EXPECT_EQ(a->AllowMultiInstance, c.multi) << c.asset;
    EXPECT_EQ(a->PauseCoveredUIForm, c.pause) << c.asset;
  }
  // Every value from 0 to 49 is a member; nothing outside.
  for (int v = 0; v < 50; ++v) EXPECT_TRUE(UIExtension::GetUIDefineAttribute(static_cast<UIType>(v))) << v;
  EXPECT_FALSE(UIExtension::GetUIDefineAttribute(static_cast<UIType>(50)));
  EXPECT_FALSE(UIExtension::GetUIDefineAttribute(static_cast<UIType>(-1)));
  // The enum name and the asset name differ in one letter's case, and the layout path must use the
  // asset's spelling to find the file on a case-sensitive disk.
  EXPECT_EQ(game::UITypeName(UIType::OffLineUiPanel), "OffLineUiPanel");
  EXPECT_EQ(UIExtension::AssetPath(*UIExtension::GetUIDefineAttribute(UIType::OffLineUiPanel)),
            "Assets/GameResources/UI/UIPanel/OffLineUIPanel.json");
}

// Goes once through a form's life by type: absent, open with its data, found in its own group
// only, closed.
TEST_F(FormsTest, OpenQueryAndCloseByType) {
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
  auto* main = OpenNow<PlainForm>(UIType::MainUI, std::string("hi"));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(std::any_cast<std::string>(main->lastData), "hi");
  EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::MainUI));
  EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::MainUI, "Common"));
  // A group that exists but does not hold the form and a group that does not exist both answer
  // false, without an error.
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI, "Pop"));
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI, "NoSuchGroup"));
  EXPECT_EQ(UIExtension::GetUIForm(ui, UIType::MainUI), main);
  UIExtension::CloseUIForm(ui, UIType::MainUI);
  // True with no frame in between: closing by type skips the fade that the form's own Close runs.
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
  // Closing what is not open does nothing; an unknown type warns.
  UIExtension::CloseUIForm(ui, UIType::MainUI);
  UIExtension::CloseUIForm(ui, static_cast<UIType>(77));
  // A type outside the table gives no form id, just a logged warning, so callers have to check the
  // result before using it.
  EXPECT_FALSE(UIExtension::OpenUIForm(ui, static_cast<UIType>(77)).has_value());
  EXPECT_TRUE(sl::Log::CapturedContains("Can not load UI form '77' from data table.", sl::LogLevel::Warning));
}

// Loading takes until the next step, so the second request arrives while no form exists yet. It
// must be refused by what is loading, not just by what is open; otherwise two main forms would
// appear one frame later.
TEST_F(FormsTest, SingleInstanceFormsAreRefusedWhileLoadingOrOpenAndMultiInstanceOnesAreNot) {
  EXPECT_TRUE(UIExtension::OpenUIForm(ui, UIType::MainUI).has_value());
  EXPECT_FALSE(UIExtension::OpenUIForm(ui, UIType::MainUI).has_value());  // still loading
  Step();
  EXPECT_FALSE(UIExtension::OpenUIForm(ui, UIType::MainUI).has_value());  // open
  EXPECT_EQ(ui.GetUIForms(UIExtension::AssetPath(*UIExtension::GetUIDefineAttribute(UIType::MainUI))).size(), 1u);

  EXPECT_TRUE(UIExtension::OpenUIForm(ui, UIType::LoginUI).has_value());
  EXPECT_TRUE(UIExtension::OpenUIForm(ui, UIType::LoginUI).has_value());
  Step();
  EXPECT_EQ(ui.GetUIForms(UIExtension::AssetPath(*UIExtension::GetUIDefineAttribute(UIType::LoginUI))).size(), 2u);
}

// Three frames give the cancelled load ample time to finish, so a form that came up late would be
// seen.
TEST_F(FormsTest, ClosingAFormStillLoadingCancelsIt) {
  ASSERT_TRUE(UIExtension::OpenUIForm(ui, UIType::MainUI).has_value());
  UIExtension::CloseUIForm(ui, UIType::MainUI);
  Step(3);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
  // And it can be opened again afterwards.
  EXPECT_NE(OpenNow(UIType::MainUI), nullptr);
}

// Samples the alpha at loose bounds rather than exact values, so the test does not depend on the
// precise fade curve. Both fades are still under way after about 0.15 s and finished after another
// 0.3 s, and the form counts as open until the closing one ends.
TEST_F(FormsTest, FadesInOnOpenAndOutOnCloseThenCloses) {
  auto* f = OpenNow(UIType::MainUI);
  ASSERT_NE(f, nullptr);
  EXPECT_LT(f->Alpha(), 0.5f);
  Run(0.15);
  EXPECT_GT(f->Alpha(), 0.2f);
  EXPECT_LT(f->Alpha(), 0.9f);
  Run(0.3);
  EXPECT_FLOAT_EQ(f->Alpha(), 1.f);

  f->Close();
  Run(0.15);
  EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::MainUI));  // still fading
  EXPECT_LT(f->Alpha(), 0.9f);
  Run(0.3);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
}

// With the time scale at 0 a fade on game time would never move, so a pausing form could neither
// appear fully nor go away.
TEST_F(FormsTest, FadesRunWhileTheGameIsPaused) {
  runtime.clock().SetTimeScale(0.0);
  auto* f = OpenNow(UIType::MainUI);
  ASSERT_NE(f, nullptr);
  Run(0.5);
  EXPECT_FLOAT_EQ(f->Alpha(), 1.f);
  f->Close();
  Run(0.5);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
  runtime.clock().SetTimeScale(1.0);
}

// A hidden form has nothing to fade, so Close must remove it in the same call; no frame is stepped
// before the check.
TEST_F(FormsTest, AFadingCloseOfAHiddenFormClosesAtOnce) {
  auto* main = OpenNow(UIType::MainUI);
  ASSERT_NE(main, nullptr);
  // The schedule board pauses the forms it covers: the main form is hidden.
  ASSERT_NE(OpenNow(UIType::ScheduleUIPanel), nullptr);
  EXPECT_FALSE(main->Visible());
  main->Close();
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
}

// The cover's flag hides the form below instead of closing it. On return it is visible at once but
// starts from a low alpha and fades in as if newly opened.
TEST_F(FormsTest, APausingFormHidesTheOneBelowUntilItClosesThenItFadesInAgain) {
  auto* main = OpenNow(UIType::MainUI);
  Run(0.5);
  ASSERT_NE(OpenNow(UIType::ScheduleUIPanel), nullptr);
  EXPECT_FALSE(main->Visible());
  UIExtension::CloseUIForm(ui, UIType::ScheduleUIPanel);
  EXPECT_TRUE(main->Visible());
  EXPECT_LT(main->Alpha(), 0.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(main->Alpha(), 1.f);
  // A form that does not pause leaves the main form shown.
  ASSERT_NE(OpenNow(UIType::PlayerInfoUI), nullptr);
  EXPECT_TRUE(main->Visible());
}

// Calls Close a second time 0.1 s into the closing fade. The form must survive another 0.1 s, so
// the second call does not end the fade early, and it must be gone 0.3 s later, so the two fades
// do not block each other.
TEST_F(FormsTest, ReopeningDuringTheClosingFadeKeepsTheFormOpen) {
  auto* f = OpenNow(UIType::MainUI);
  Run(0.5);
  f->Close();
  Run(0.1);
  f->Close(false);  // a second close restarts from the alpha reached
  Run(0.1);
  EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::MainUI));
  Run(0.3);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::MainUI));
}

// Depth is group depth times 1000, plus place in the group times 100, plus the layout's own order.
// The main form gets 2000 + 100 + 3 = 2103 and the info form on top of it 2203, which drops to
// 2103 once the main form closes and the places move up.
TEST_F(FormsTest, CanvasOrderFollowsGroupAndPlaceAndNestedCanvasesKeepTheirOffset) {
  auto* main = OpenNow(UIType::MainUI);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->OriginalDepth(), 3);
  // Group "Common" has depth 2; first place.
  EXPECT_EQ(main->Depth(), 2 * 1000 + 1 * 100 + 3);
  auto* inner = main->Owner().Find("Inner")->GetComponent<sl::Canvas>();
  // The layout gives the inner canvas 8 and the form 3. That distance of 5 must be kept when the
  // form is moved, or inner parts would end up behind their own form.
  EXPECT_EQ(inner->SortingOrder() - main->Depth(), 5);
  auto* info = OpenNow(UIType::PlayerInfoUI);
  EXPECT_EQ(info->Depth(), 2 * 1000 + 2 * 100 + 3);
  UIExtension::CloseUIForm(ui, UIType::MainUI);
  EXPECT_EQ(info->Depth(), 2 * 1000 + 1 * 100 + 3);
  EXPECT_EQ(info->Owner().Find("Inner")->GetComponent<sl::Canvas>()->SortingOrder() - info->Depth(), 5);
}

// Calls the trigger directly, with no pointer input. The first click raises both counters to 1;
// after SetClick only the new entry runs, leaving a at 1 and b at 2. Had the entry been added
// instead, a would be 2 and b 3.
TEST_F(FormsTest, ClickEntriesAddUpAndSetClickReplacesThem) {
  sl::GameObject* go = scene.CreateObject("Btn");
  int a = 0, b = 0;
  UIExtension::AddClick(*go, [&] { ++a; });
  UIExtension::AddClick(*go, [&] { ++b; });
  sl::PointerEventData e;
  go->GetComponent<sl::EventTrigger>()->OnPointerClick(e);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  UIExtension::SetClick(*go, [&] { ++b; });
  go->GetComponent<sl::EventTrigger>()->OnPointerClick(e);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
}  // namespace formstest
