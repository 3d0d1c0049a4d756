// What every form does on top of fading and sorting: red dots looked at
// again on open, tutorial targets offered to the tutorial module, the shared
// rich-text font put on its texts, the safe area.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "game/ui/MainFonts.h"
#include "game/data/GuideRows.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/RedDotWidget.h"
#include "game/guide/GuideModule.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Text.h"
#include "tests/unit/ui_forms/FormsTestSupport.h"

namespace formstest {
namespace {

// Replaces the real check with a counter, so a test sees how often a form asked this dot without
// needing any red dot data.
class CountingDot : public sl::Cloneable<CountingDot, game::RedDotWidget> {
 public:
  void CheckState() override { ++checks; }
  int checks = 0;
};

// Answers "shown" for the targets it is told to, and records every offer.
class RecordingGuide : public game::GuideModule {
 public:
  // The answer steers the form: false makes it go on to its next target, true ends the round. The
  // default of -1 matches none of the layout's targets, so all would be declined.
  bool ShowGuide(int id) override {
    offered.push_back(id);
    return id == showable;
  }
  // A null result stands for having no current tutorial step. Otherwise it points into this
  // object, which must outlive whoever holds the pointer.
  const game::GuidePrototype* GetGuidePrototype() const override { return hasStep ? &row : nullptr; }
  std::vector<int> offered;
  int showable = -1;
  bool hasStep = true;
  game::GuidePrototype row;
};

// Adds a panel layout, a component registry and a recording tutorial module to the base fixture.
// Forms find the module through the registry under the name "GuideModule", so it has to be
// registered before a form opens.
class FormBaseTest : public FormsTest {
 protected:
  FormBaseTest() {
    // The type registry is shared by all tests in the process while this constructor runs for each
    // one, so the type is registered just the first time.
    if (!sl::ComponentTypeRegistry::Has("CountingDot")) sl::ComponentTypeRegistry::Register<CountingDot>("CountingDot");
    // A form with two red dots (one hidden) and three tutorial targets (one hidden).
    std::ofstream(dir.Path() / "content" / kPanelDir / "TaskPanel.json") << R"({"name": "TaskPanel",
      "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "PlainForm"}],
      "children": [
        {"name": "Dot1", "components": [{"type": "CountingDot"}]},
        {"name": "Dot2", "active": false, "components": [{"type": "CountingDot"}]},
        {"name": "T7", "components": [{"type": "GuideTarget", "TargetId": 7}]},
        {"name": "T9", "active": false, "components": [{"type": "GuideTarget", "TargetId": 9}]},
        {"name": "T8", "components": [{"type": "GuideTarget", "TargetId": 8}]},
        {"name": "Label", "active": false, "components": [{"type": "Text", "text": "任务"}]}]})";
    auto& registry = runtime.Emplace<sl::ComponentRegistry>(runtime);
    modules = &registry.Add<game::ModuleComponent>();
    modules->registerModule("GuideModule", &guide);
  }
  // The recording module is a member of this class and is destroyed before the base fixture shuts
  // the forms down, so it is taken out of the registry first. The main font is global and would
  // otherwise carry over into later tests.
  ~FormBaseTest() override {
    modules->releaseModule("GuideModule", &guide);
    game::MainFonts::SetMainTMPFont(nullptr);
  }
  void ChangeGuideAttribute(game::IdType id) {
    // Firing only queues the event; the step after it is what delivers it to the open form.
    pool.Fire(std::make_shared<game::PlayerAttributeChangeEventArgs>(id, 3, 4));
    Step();
  }
  RecordingGuide guide;
  game::ModuleComponent* modules = nullptr;
};

// The hidden dot must stay at 0: the form asks only the dots that are active when it opens, and
// asks each of them once.
TEST_F(FormBaseTest, OpeningAFormAsksItsActiveRedDotsToCheckTheirState) {
  auto* form = OpenNow<PlainForm>(game::UIType::TaskPanel);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner().Find("Dot1")->GetComponent<CountingDot>()->checks, 1);
  EXPECT_EQ(form->Owner().Find("Dot2")->GetComponent<CountingDot>()->checks, 0);
}

// Follows the offers by changing what the module accepts. Accepting 7 stops the round at {7};
// accepting 8 gives {7, 8}, because 7 is offered first and declined. The offers are cleared
// between rounds, since the list would otherwise keep growing.
TEST_F(FormBaseTest, ATutorialStepChangeOffersTheFormsTargetsInOrderUntilOneIsShown) {
  auto* form = OpenNow<PlainForm>(game::UIType::TaskPanel);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->GuideTargets().size(), 2u);  // the hidden one is not kept
  // No player record: still in the first story scene, nothing offered on open.
  EXPECT_TRUE(guide.offered.empty());

  // The form hears about every attribute change, so it has to sort out the one that concerns the
  // tutorial.
  ChangeGuideAttribute(game::IdType::Name);
  EXPECT_TRUE(guide.offered.empty()) << "only the tutorial step attribute counts";

  guide.showable = 7;
  ChangeGuideAttribute(game::IdType::CurrentGuideId);
  EXPECT_EQ(guide.offered, std::vector<int>({7}));
  EXPECT_TRUE(sl::Log::CapturedContains("CurrentGuideId", sl::LogLevel::Info));

  guide.offered.clear();
  guide.showable = 8;
  ChangeGuideAttribute(game::IdType::CurrentGuideId);
  EXPECT_EQ(guide.offered, std::vector<int>({7, 8}));

  guide.offered.clear();
  guide.hasStep = false;
  ChangeGuideAttribute(game::IdType::CurrentGuideId);
  EXPECT_TRUE(guide.offered.empty()) << "no current step, nothing to show";

  // A closed form no longer listens.
  guide.hasStep = true;
  // The module has a step again and would accept 8, so a form that still listened would record 7
  // and 8 here.
  form->Close(true);
  Step();
  ChangeGuideAttribute(game::IdType::CurrentGuideId);
  EXPECT_TRUE(guide.offered.empty());
}

// The order matters: the font is set before the form is made, and the refused null comes in
// between, so the label also proves that the refusal did not disturb the font in use.
TEST_F(FormBaseTest, TheSharedRichTextFontGoesOnFormsMadeAfterItIsSetAndAnEmptyOneIsRefused) {
  auto font = std::make_shared<game::FontAsset>();
  font->Name = "MainFont_TMP";
  font->Face = "WenQuanYi Micro Hei";
  game::UGUIForm::SetMainTMPFont(font);
  game::UGUIForm::SetMainTMPFont(nullptr);
  EXPECT_TRUE(sl::Log::CapturedContains("Main font is invalid.", sl::LogLevel::Error));
  ASSERT_EQ(game::MainFonts::MainTMPFont(), font) << "the earlier font is kept";

  auto* form = OpenNow<PlainForm>(game::UIType::TaskPanel);
  ASSERT_NE(form, nullptr);
  // The label takes the font's Face, not its Name, as the font to draw with.
  EXPECT_EQ(form->Owner().Find("Label")->GetComponent<sl::Text>()->Font(), "WenQuanYi Micro Hei")
      << "inactive texts get the font too";
}

// The safe area is given as x, y, width and height in pixels and becomes anchors as fractions of
// the screen. The bottom is 64 / 1280 = 0.05 and the top (64 + 1152) / 1280 = 0.95, while the full
// width keeps 0 and 1.
TEST_F(FormBaseTest, APanelMadeSafeFollowsTheScreensSafeArea) {
  auto* form = OpenNow<PlainForm>(game::UIType::TaskPanel);
  ASSERT_NE(form, nullptr);
  sl::Screen& screen = scene.GetScreen();
  screen.SetSize(720, 1280);
  screen.SetSafeArea({0, 64, 720, 1152});  // a notch above, a bar below
  // The dot's rectangle merely serves as a panel to resize; any child of the form would do.
  sl::RectTransform& rt = form->Owner().Find("Dot1")->Transform();
  game::UGUIForm::MakePanelSafe(rt);
  EXPECT_FLOAT_EQ(rt.AnchorMin().y, 64.f / 1280.f);
  EXPECT_FLOAT_EQ(rt.AnchorMax().y, (64.f + 1152.f) / 1280.f);
  EXPECT_FLOAT_EQ(rt.AnchorMin().x, 0.f);
  EXPECT_FLOAT_EQ(rt.AnchorMax().x, 1.f);
}

}  // namespace
}  // namespace formstest
