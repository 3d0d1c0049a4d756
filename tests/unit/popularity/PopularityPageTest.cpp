// The popularity page (bounds, button state, ladder and its scroll), its
// ladder cells from the shipped cell layout, the level-up button, and the
// level-up notice form.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"

#include <any>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "PopularityRig.h"
#include "game/popularity/RenQiInterface.h"
#include "game/popularity/RenQiLevelUpUI.h"
#include "game/popularity/RenQiTreeCell.h"
#include "game/ui/UGUIForm.h"
#include "platform/framework/Asset.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateCellSource.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIForm.h"

namespace {

using game::IdType;
using game::RenQiInterface;

// Stands in for the player card: sets the page up once and resumes it.
class CardForm : public sl::Cloneable<CardForm, game::UGUIForm> {
 public:
  CardForm() = default;
  CardForm(const CardForm& o) : Cloneable(o) {}
  // The page does not start itself here: the card passes on its own OnInit and OnResume, after the
  // base form has done its part. A card without a page is tolerated.
  void OnInit(const std::any& userData) override {
    UGUIForm::OnInit(userData);
    if (auto* page = Page()) page->OnInit();
  }
  void OnResume() override {
    UGUIForm::OnResume();
    if (auto* page = Page()) page->OnResume();
  }
  RenQiInterface* Page() const {
    sl::GameObject* go = Owner().FindChildRecursive("RenQiInterface");
    return go ? go->GetComponent<RenQiInterface>() : nullptr;
  }
};

// The list is 552 wide, the figure that the expected scroll positions subtract as the visible
// part. The button has a size and an Image, so that a simulated tap has an area to hit.
constexpr const char* kCardLayout = R"({"name": "Card", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
  {"type": "PopCardForm"}], "children": [
  {"name": "RenQiInterface", "rect": {"sizeDelta": [600, 500]}, "components": [{"type": "RenQiInterface"}], "children": [
    {"name": "treeScrollRect", "rect": {"sizeDelta": [552, 100]},
     "components": [{"type": "LoopScrollRect", "direction": "Horizontal", "cellTemplate": "RenQiTreeCell"}],
     "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}}]}]},
    {"name": "expSlider", "components": [{"type": "Slider"}]},
    {"name": "allCount", "components": [{"type": "Text"}]},
    {"name": "lowLine", "components": [{"type": "Text"}]},
    {"name": "upLine", "components": [{"type": "Text"}]},
    {"name": "upBtn", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

class PopularityPageTest : public poptest::PopularityTest {
 protected:
  PopularityPageTest() {
    if (!sl::ComponentTypeRegistry::Has("PopCardForm")) sl::ComponentTypeRegistry::Register<CardForm>("PopCardForm");
    // The cells come from the shipped layout and not from a copy in the test, so a change to that
    // file that breaks the binding shows up here.
    std::ifstream in(std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/UI/UICell/RenQiTreeCell.json");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto desc = sl::LayoutLoader::Parse(text.str(), "RenQiTreeCell.json", error);
    EXPECT_NE(desc, nullptr) << error;
    // The parse failure has already been reported with its error text; the check avoids building
    // from a null description and leaves cellTemplate null.
    if (desc) cellTemplate = sl::LayoutLoader::BuildTemplate(*scene, *desc);
  }

  CardForm* OpenCard() {
    auto asset = std::make_shared<const sl::Asset>("Test/Card.json", kCardLayout);
    auto id = ui->OpenUIFormFromAsset("Test/Card.json", asset, "Common");
    EXPECT_TRUE(id.has_value());
    sl::UIForm* f = id ? ui->GetUIForm(*id) : nullptr;
    card = f ? f->LogicAs<CardForm>() : nullptr;
    if (card) {
      // The source has to be set before RefreshData fills the list, because the cells are
      // instantiated from it. Both happen before the step that lets the opening go on.
      List()->SetCellSource(std::make_shared<sl::TemplateCellSource>(cellTemplate));
      card->Page()->RefreshData();
    }
    rig.Step();
    return card;
  }
  sl::GameObject* Child(const char* name) const { return card->Owner().FindChildRecursive(name); }
  std::string Shown(const char* name) const { return Child(name)->GetComponent<sl::Text>()->GetText(); }
  sl::LoopScrollRect* List() const { return Child("treeScrollRect")->GetComponent<sl::LoopScrollRect>(); }
  std::vector<game::RenQiTreeCell*> BoundCells() const {
    std::vector<game::RenQiTreeCell*> out;
    for (auto* cell : Child("Content")->GetComponentsInChildren<game::RenQiTreeCell>()) {
      // Inactive cells under Content are left out, so the list holds the ones that are really
      // shown.
      if (cell->Owner().ActiveInHierarchy()) out.push_back(cell);
    }
    return out;
  }
  // Gives null when the notice is not open, since a dynamic_cast of null stays null; the tests use
  // this as the sign that nothing was shown or that the notice has closed.
  game::RenQiLevelUpUI* Notice() const {
    return dynamic_cast<game::RenQiLevelUpUI*>(game::UIExtension::GetUIForm(*ui, game::UIType::RenQiLevelUpUI));
  }

  sl::GameObject* cellTemplate = nullptr;
  CardForm* card = nullptr;
};

TEST_F(PopularityPageTest, ThePageShowsTheLevelsBoundsAndTheLadderAroundIt) {
  Set(IdType::PopularityLv, 4);  // 300 to 600, automatic
  Set(IdType::PopularityNum, 420);
  ASSERT_NE(OpenCard(), nullptr);

  EXPECT_EQ(Shown("allCount"), "420");
  EXPECT_EQ(Shown("lowLine"), "300");
  EXPECT_EQ(Shown("upLine"), "600");
  auto* slider = Child("expSlider")->GetComponent<sl::Slider>();
  // The slider works in popularity points, not in a share from 0 to 1: its ends are the level's
  // bounds and its value the plain 420.
  EXPECT_EQ(slider->MinValue(), 300.0f);
  EXPECT_EQ(slider->MaxValue(), 600.0f);
  EXPECT_EQ(slider->Value(), 420.0f);
  // An automatic level: the button does not take taps.
  EXPECT_FALSE(Child("upBtn")->GetComponent<sl::Button>()->Interactable());
  // Taps can arrive through the EventTrigger as well as the Button, so both have to be off at an
  // automatic level.
  EXPECT_FALSE(Child("upBtn")->GetComponent<sl::EventTrigger>()->Enabled());

  const auto& ladder = RenQiInterface::RenQiTreeCellDatas();
  ASSERT_EQ(ladder.size(), 30u);
  // The message is the level's name followed by two flags. The first is 1 on the last rung, which
  // has no link to a next one; the second is 1 on the current level, here index 3 for level 4.
  EXPECT_EQ(ladder[0].Message, "新人一阶|0|0");
  EXPECT_EQ(ladder[3].Message, "新人四阶|0|1");
  EXPECT_EQ(ladder[29].Message, "巨星六阶|1|0");
  EXPECT_EQ(card->Page()->LadderLevel(), 4);
  // Three cells of 196 lie before level 4, and 30 x 196 - 552 = 5328 can be scrolled: 588 / 5328
  // is about 0.11.
  EXPECT_FLOAT_EQ(List()->HorizontalNormalizedPosition(), (4.0f * 196 - 196) / (30.0f * 196 - 552));

  auto cells = BoundCells();
  ASSERT_FALSE(cells.empty());
  for (auto* cell : cells) {
    EXPECT_EQ(cell->Owner().GetComponent<sl::LayoutElement>()->PreferredWidth(), 196.0f);
    EXPECT_TRUE(cell->Owner().Find("RenQiLine")->ActiveSelf());
  }
}

TEST_F(PopularityPageTest, LadderCellsAndScrollPositions) {
  ASSERT_NE(OpenCard(), nullptr);
  // The last badge has no link and is narrower.
  sl::GameObject* cell = scene->Instantiate(cellTemplate, Child("Content"));
  auto* binding = cell->GetComponent<game::RenQiTreeCell>();
  ASSERT_NE(binding, nullptr);
  // Binding by hand reaches any rung without scrolling to it. The index counts from 0, so 29 is
  // the thirtieth and last.
  binding->ScrollCellIndex(29);
  EXPECT_EQ(cell->Find("Message")->GetComponent<sl::Text>()->GetText(), "巨星六阶");
  EXPECT_FALSE(cell->Find("RenQiLine")->ActiveSelf());
  EXPECT_EQ(cell->GetComponent<sl::LayoutElement>()->PreferredWidth(), 160.0f);
  EXPECT_EQ(cell->Transform().SizeDelta().x, 160.0f);
  // The same cell is bound again, as happens when the list recycles it. Link and width must be set
  // on every binding, or the look of the last rung would stick to an ordinary one.
  binding->ScrollCellIndex(2);
  EXPECT_TRUE(cell->Find("RenQiLine")->ActiveSelf());
  EXPECT_EQ(cell->Transform().SizeDelta().x, 196.0f);
  // The badge image is loaded over several frames, so it is looked for after these steps and not
  // right after the binding.
  rig.Step(3);
  // The shipped badge of the cell's level is loaded and shown.
  EXPECT_FALSE(sl::Log::CapturedContains("ChengHaoBg加载失败", sl::LogLevel::Warning));
  bool badgeShown = false;
  for (sl::Image* image : cell->GetComponentsInChildren<sl::Image>(true)) {
    badgeShown = badgeShown || image->Sprite() == "Assets/GameResources/UIAtlas/MainUI/RenQiLevelBg/RenQi_1.png";
  }
  EXPECT_TRUE(badgeShown);

  EXPECT_FLOAT_EQ(RenQiInterface::LadderPosition(4, 10), (784.0f - 196) / (1960.0f - 552));
  EXPECT_EQ(RenQiInterface::LadderPosition(7, 10), (7.0f * 196 - 196) / (1960.0f - 552));
  // The plain formula gives (8 x 196 - 196) / 1408, about 0.97, but near the end the ladder is
  // pushed fully to its edge. For level 10 the formula would even pass 1.
  EXPECT_EQ(RenQiInterface::LadderPosition(8, 10), 1.0f);
  EXPECT_EQ(RenQiInterface::LadderPosition(10, 10), 1.0f);
}

TEST_F(PopularityPageTest, TheButtonGainsAWaitingLevelClearsTheMarkerAndShowsTheNotice) {
  Set(IdType::PopularityLv, 6);
  Set(IdType::LikesNum, 1600);
  // Level 6 does not rise by itself: the likes suffice, but the automatic attempt leaves the level
  // alone and sets RenQiAuto to 1, the marker for a level that waits for the button.
  renqi->RenQiLevelUp(0);  // the automatic attempt raises the marker
  ASSERT_EQ(Attr(IdType::RenQiAuto), 1);
  ASSERT_NE(OpenCard(), nullptr);
  auto* button = Child("upBtn")->GetComponent<sl::Button>();
  ASSERT_TRUE(button->Interactable());
  poptest::Timeline timeline(rig.Events());
  size_t refreshes = 0;
  // The counter's address serves as the owner key, and the handler refers to the same local
  // variable, so it is unsubscribed under that key at the end of the test.
  rig.Events().Subscribe(game::PlayerInfoRefreshDataEventArgs::EventId(), &refreshes,
                         [&refreshes](const sl::GameEventArgs&) { ++refreshes; });

  ASSERT_TRUE(driver->Click(Child("upBtn")));
  rig.Step(3);

  EXPECT_EQ(Attr(IdType::PopularityLv), 7);
  EXPECT_EQ(Attr(IdType::RenQiAuto), 0);
  EXPECT_EQ(refreshes, 1u);
  EXPECT_EQ(Shown("upLine"), "2500");
  // The open page has followed the change without being reopened: the current flag now sits on
  // index 6, the rung of level 7.
  EXPECT_EQ(card->Page()->LadderLevel(), 7);
  EXPECT_EQ(RenQiInterface::RenQiTreeCellDatas()[6].Message, "新星一阶|0|1");
  // Level 7 rises by itself: the button rests again.
  EXPECT_FALSE(button->Interactable());
  game::RenQiLevelUpUI* notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->LevelText()->GetText(), "新星一阶");
  rig.Events().UnsubscribeOwner(&refreshes);
}

TEST_F(PopularityPageTest, TheButtonAtAnAutomaticLevelChangesNothing) {
  Set(IdType::PopularityLv, 5);
  Set(IdType::LikesNum, 100000);
  ASSERT_NE(OpenCard(), nullptr);
  // Calls the handler directly, because a simulated tap would be stopped by the disabled button.
  // The handler itself must refuse an automatic level, however many likes there are.
  card->Page()->OnUpBtnClick();
  rig.Step(3);
  EXPECT_EQ(Attr(IdType::PopularityLv), 5);
  EXPECT_EQ(Notice(), nullptr);
}

TEST_F(PopularityPageTest, TheNoticeShowsItsLevelAndAnyTapClosesIt) {
  // Passed as a std::string and not as a literal, because std::any keeps the exact type and a
  // literal would arrive as a const char pointer.
  auto id = game::UIExtension::OpenUIForm(*ui, game::UIType::RenQiLevelUpUI, std::string("当红一阶"));
  ASSERT_TRUE(id.has_value());
  rig.Step(3);
  game::RenQiLevelUpUI* notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->LevelText()->GetText(), "当红一阶");
  // A tap on the name itself, which takes no taps, falls through to the mask.
  driver->ClickAt(sl::UITestDriver::CentreOf(*notice->Owner().FindChildRecursive("level")));
  // Leaves the closing half a second to finish before the form is looked up again.
  rig.StepFor(0.5);
  EXPECT_EQ(Notice(), nullptr);
}

}  // namespace
