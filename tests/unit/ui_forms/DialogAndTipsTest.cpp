// The dialog form in every mode and close type, driven by clicks on its
// buttons and mask; pausing dialogs; the toast form and its queue; the notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/TipUI.h"
#include "game/uikit/TipsUI.h"
#include "game/ui/ObjectPoolExtension.h"
#include "game/uikit/UserTipsUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/unit/ui_forms/FormsTestSupport.h"

namespace formstest {
namespace {

using game::DialogCloseType;
using game::DialogParams;
using game::TipUI;
using game::UIExtension;
using game::UIType;

std::string TextOf(game::UGUIForm& f, const std::string& path) {
  sl::GameObject* go = f.Owner().Find(path);
  auto* t = go ? go->GetComponent<sl::Text>() : nullptr;
  return t ? t->GetText() : "<none>";
}

// Asks for activity in the hierarchy, so an object under a switched-off parent counts as inactive.
// A path that leads nowhere gives false as well, the same answer as a hidden object.
bool ActiveAt(game::UGUIForm& f, const std::string& path) {
  sl::GameObject* go = f.Owner().Find(path);
  return go && go->ActiveInHierarchy();
}

// Shares one log, ran, between the dialog tests. Params fills every action with a recorder that
// appends to it, so a test can tell which button's action ran, how often and with what data. The
// recorders capture the fixture, so they must not be called after the test ends.
class DialogTest : public FormsTest {
 protected:
  // The mask shows around the panel: a click near the screen's corner.
  bool ClickMask() {
    // Returns false when no dialog is open or it has no mask, before any click is sent.
    auto* d = Form<TipUI>(UIType::DialogForm);
    sl::GameObject* m = d ? d->Owner().Find("mask") : nullptr;
    if (!m) return false;
    sl::Rect r = m->Transform().WorldRect();
    // The point lies 5 units inside the corner of the mask's own rectangle, far from the middle,
    // where the panel would take the click instead.
    sl::Vec2 p{r.x + 5.f, r.y + 5.f};
    return driver.ClickAt(p);
  }
  // Records which action ran with which user data.
  std::vector<std::string> ran;
  DialogParams Params(int mode, DialogCloseType closeType) {
    DialogParams p;
    p.Mode = mode;
    p.Title = "提示";
    p.Message = "是否要退出游戏？";
    p.Replenish = "extra";
    p.ConfirmText = "退出";
    p.CancelText = "取消";
    p.OtherText = "其他";
    p.UserData = "ud";
    p.CloseType = closeType;
    // Builds one recorder per action: "confirm" called with "ud" appends "confirm:ud". The
    // any_cast throws unless the action receives a std::string, so a dialog that drops or changes
    // the user data fails the test.
    auto note = [this](const char* what) {
      return [this, what](const std::any& d) { ran.push_back(std::string(what) + ":" + std::any_cast<std::string>(d)); };
    };
    p.OnClickConfirm = note("confirm");
    p.OnClickCancel = note("cancel");
    p.OnClickOther = note("other");
    p.OnClickClose = note("close");
    return p;
  }
  // Takes the parameters by value, so a test can open several dialogs from one set. One frame is
  // enough for the form to load; the lookup afterwards gives null if it did not.
  TipUI* OpenDialogNow(DialogParams p) {
    UIExtension::OpenDialog(ui, std::move(p));
    Step();
    return Form<TipUI>(UIType::DialogForm);
  }
};

struct ButtonCase {
  const char* name;
  int mode;
  const char* button;  // path under the form
  const char* expected;
};

// Walks through the buttons one row at a time with the same form type. In the row "mode2 cancel",
// Mode2 is the one active group, the click lands on its Cancel, and ran must hold exactly
// "cancel:ud": a second action, or the close action on top, would fail the comparison.
TEST_F(DialogTest, EachButtonOfEachModeRunsItsActionWithTheUserDataAndCloses) {
  const ButtonCase cases[] = {
      {"mode1 confirm", 1, "Modes/Mode1/Confirm", "confirm:ud"},
      {"mode2 confirm", 2, "Modes/Mode2/Confirm", "confirm:ud"},
      {"mode2 cancel", 2, "Modes/Mode2/Cancel", "cancel:ud"},
      {"mode3 other", 3, "Modes/Mode3/Other", "other:ud"},
      {"close button", 2, "Back", "close:ud"},
  };
  for (const auto& c : cases) {
    // The log is shared by all rows; without this the second row would still hold the first row's
    // entry.
    ran.clear();
    TipUI* d = OpenDialogNow(Params(c.mode, DialogCloseType::BtnClose));
    ASSERT_NE(d, nullptr) << c.name;
    // Eight frames, which lets the opening fade finish before the dialog is clicked.
    Run(0.4);
    EXPECT_EQ(d->DialogMode(), c.mode);
    for (int n = 1; n <= 3; ++n) {
      // For mode 2 this expects false, true, false: exactly one group of buttons is on.
      EXPECT_EQ(ActiveAt(*d, "Modes/Mode" + std::to_string(n)), n == c.mode) << c.name << " mode " << n;
    }
    EXPECT_EQ(TextOf(*d, "Message"), "是否要退出游戏？");
    EXPECT_EQ(TextOf(*d, "Modes/Mode1/Confirm/Text"), "退出");  // every confirm label, all modes
    EXPECT_EQ(TextOf(*d, "Modes/Mode3/Confirm/Text"), "退出");
    EXPECT_TRUE(ActiveAt(*d, "Back"));
    EXPECT_TRUE(ClickChild(*d, c.button)) << c.name;
    EXPECT_EQ(ran, std::vector<std::string>{c.expected}) << c.name;
    // Looked at with no Run after the click: a button closes the dialog without the fade that a
    // mask close goes through.
    EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::DialogForm)) << c.name;
    // Emptied for the next opening.
    EXPECT_EQ(d->DialogMode(), 1);
    // The form object is still readable after closing because it is kept for reuse, so its old
    // message has to be gone before the next dialog fills it.
    EXPECT_EQ(TextOf(*d, "Message"), "");
    Step();
  }
}

// Guards against click entries piling up on a reused form. If each opening added its entry to the
// old ones, the three clicks would run 1 + 2 + 3 = 6 actions instead of 3.
TEST_F(DialogTest, AReopenedDialogRunsOneActionPerClick) {
  for (int i = 0; i < 3; ++i) {
    TipUI* d = OpenDialogNow(Params(1, DialogCloseType::BtnClose));
    ASSERT_NE(d, nullptr);
    Run(0.4);
    ClickChild(*d, "Modes/Mode1/Confirm");
    Step();
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"confirm:ud", "confirm:ud", "confirm:ud"}));
}

struct MaskCase {
  DialogCloseType type;
  bool closes;
  bool backShown;
};

// Runs the same mask click against each close type. The type decides two separate things, whether
// the mask closes the dialog and whether the Back button is shown, and no type in the table has
// both.
TEST_F(DialogTest, OnlyMaskCloseMakesTheMaskCloseTheDialogWithAFade) {
  const MaskCase cases[] = {{DialogCloseType::None, false, false},
                            {DialogCloseType::BtnClose, false, true},
                            {DialogCloseType::MaskClose, true, false},
                            {DialogCloseType::NoneCloseBtn, false, false}};
  for (const auto& c : cases) {
    ran.clear();
    // Mode 7 matches none of the mode groups, so all of them stay off and Back is the one button
    // that could show.
    TipUI* d = OpenDialogNow(Params(7, c.type));  // no mode object: no buttons
    ASSERT_NE(d, nullptr);
    Run(0.4);
    EXPECT_FALSE(ActiveAt(*d, "Modes/Mode1"));
    EXPECT_EQ(ActiveAt(*d, "Back"), c.backShown) << static_cast<int>(c.type);
    // The click is sent in every row, and the result is judged from ran and from whether the form
    // is still there.
    ClickMask();
    if (c.closes) {
      EXPECT_EQ(ran, std::vector<std::string>{"close:ud"});
      EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::DialogForm));  // fading out
      // More clicks while it fades do not run the close again.
      ClickMask();
      // Ten frames, long enough for the closing fade to end. The count after it must still be 1,
      // so neither the second click nor the end of the fade runs the action again.
      Run(0.5);
      EXPECT_EQ(ran.size(), 1u);
      EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::DialogForm));
    } else {
      Run(0.5);
      EXPECT_TRUE(ran.empty()) << static_cast<int>(c.type);
      EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::DialogForm));
      // The mask left this dialog open. The dialog form allows several instances, so without this
      // close it would still be there beside the next row's dialog.
      UIExtension::CloseUIForm(ui, UIType::DialogForm);
    }
    Step();
  }
}

// The number of open pausing dialogs goes 0, 1, 2, 1, 0, and the time scale must be 0 for as long
// as it is above zero. A plain on/off flag would let the game run again when the second dialog
// closes.
TEST_F(DialogTest, APausingDialogPausesUntilItClosesAndPausesAreCounted) {
  DialogParams p = Params(1, DialogCloseType::MaskClose);
  p.PauseGame = true;
  TipUI* first = OpenDialogNow(p);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(runtime.clock().TimeScale(), 0.0);
  // It fades in although the game is paused.
  Run(0.4);
  EXPECT_FLOAT_EQ(first->Alpha(), 1.f);
  TipUI* second = OpenDialogNow(p);
  ASSERT_NE(second, nullptr);
  // The lookup by type now has to give the newer dialog; if it gave the first, the confirm click
  // below would close the wrong one.
  ASSERT_NE(second, first);
  Run(0.4);
  ClickChild(*second, "Modes/Mode1/Confirm");
  EXPECT_EQ(runtime.clock().TimeScale(), 0.0);  // the first still holds the pause
  // The first closes by its mask, with a fade that ends although paused.
  ClickMask();
  Run(0.5);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::DialogForm));
  EXPECT_EQ(runtime.clock().TimeScale(), 1.0);
}

// With the native switch on, a question must reach the native handler and wait there: no action
// may run until the handler's side calls one.
TEST_F(DialogTest, ANativeDialogIsShownAndAnsweredNotConfirmedUnseen) {
  UIExtension::SetUseNativeDialog([] { return true; });
  std::vector<DialogParams> shown;
  // The handler refers to the local vector, so it has to be unset before the vector goes. That
  // happens further down, and the fixture's destructor clears it too if an assertion ends the test
  // early.
  UIExtension::SetNativeDialogHandler([&](DialogParams p) { shown.push_back(std::move(p)); });
  UIExtension::OpenDialog(ui, Params(2, DialogCloseType::BtnClose));
  Step();
  EXPECT_TRUE(ran.empty());
  ASSERT_EQ(shown.size(), 1u);
  // Plays the part of the native layer: it answers by calling the chosen action with the user data
  // it was handed.
  shown[0].OnClickCancel(shown[0].UserData);
  EXPECT_EQ(ran, std::vector<std::string>{"cancel:ud"});
  // Without a native layer the question comes up as the dialog form.
  UIExtension::SetNativeDialogHandler({});
  UIExtension::OpenDialog(ui, Params(2, DialogCloseType::BtnClose));
  Step();
  EXPECT_TRUE(UIExtension::HasUIForm(ui, UIType::DialogForm));
  // Still the one earlier answer: falling back to the form asks the question again without
  // answering it.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(FormsTest, NoticeClosesOnOk) {
  auto* n = OpenNow(UIType::UserTipsUI);
  ASSERT_NE(n, nullptr);
  Run(0.4);
  EXPECT_TRUE(ClickChild(*n, "BtnOk"));
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::UserTipsUI));
}

class TipsTest : public FormsTest {
 protected:
  void Tip(const std::string& text) { UIExtension::OpenTips(ui, {std::any(text)}); }
  game::TipsUI* Tips() { return Form<game::TipsUI>(UIType::TipsUI); }
  // Reads the toasts in child order, which is the order they were added. Each child of TipsRoot is
  // one toast, and its text sits on that toast's first child. With no form open the list is empty.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    if (auto* t = Tips()) {
      sl::GameObject* root = t->Owner().Find("TipsRoot");
      for (size_t i = 0; i < root->ChildCount(); ++i) {
        out.push_back(root->GetChild(i)->GetChild(0)->GetComponent<sl::Text>()->GetText());
      }
    }
    return out;
  }
};

// The toast form is single-instance, so the second request cannot open a form of its own while the
// first loads. Its text has to be held back and delivered together with the first once the form
// opens.
TEST_F(TipsTest, ToastsAskedForWhileTheFormLoadsAreAllShown) {
  Tip("金币不足");
  Tip("您当前体力不够");  // the form is still loading
  Step(2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"金币不足", "您当前体力不够"}));
}

// Each toast needs about 2.3 s. The first has had roughly 2.5 s at the middle check while the
// second has had 1.5 s, so only the second remains; one more second takes that past 2.3 s too and
// the empty form closes.
TEST_F(TipsTest, EachToastLivesOnItsOwnClockAndTheFormClosesAfterTheLast) {
  Tip("一");
  Step();
  ASSERT_NE(Tips(), nullptr);
  Run(1.0);
  // The text holds a backslash followed by the letter n, two characters, and the toast must show
  // them as one real line break.
  Tip("二\\n行");  // arrives as an event at the next update
  Step();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"一", "二\n行"}));
  Run(1.5);  // the first has gone (2 s + 0.3 s), the second has not
  EXPECT_EQ(Texts(), std::vector<std::string>{"二\n行"});
  Run(1.0);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::TipsUI));
  // The next toast opens it again, reusing the kept toast objects.
  Tip("三");
  Step();
  EXPECT_EQ(Texts(), std::vector<std::string>{"三"});
}

TEST_F(TipsTest, AToastThatHasGoneWaitsUnderTheRecycleRootAndServesTheNextOne) {
  Tip("一");
  Step();
  ASSERT_NE(Tips(), nullptr);
  // This pointer is used again after the form has closed, which works only because a finished
  // toast is parked rather than destroyed.
  sl::GameObject* toast = Tips()->Owner().Find("TipsRoot")->GetChild(0);
  ASSERT_NE(toast, nullptr);
  const sl::Vec2 shownAt = toast->Transform().WorldPosition();
  Run(2.5);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::TipsUI));
  sl::GameObject* root = scene.FindRoot(game::ObjectPoolExtension::kUIRecyleRootName);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(toast->Parent(), root);
  EXPECT_FALSE(toast->ActiveSelf());
  EXPECT_FALSE(root->ActiveSelf()) << "parked items are neither drawn nor hit";
  EXPECT_EQ(toast->Transform().WorldPosition(), shownAt) << "it keeps its place on screen";
  Tip("二");
  Step();
  ASSERT_NE(Tips(), nullptr);
  EXPECT_EQ(Tips()->Owner().Find("TipsRoot")->GetChild(0), toast) << "the parked toast is taken back";
  // The toast was the one parked item, so taking it back leaves the recycle root empty. A leftover
  // child would mean that a new toast had been made or a copy kept.
  EXPECT_EQ(root->ChildCount(), 0u);
}

// Closes the form from outside while six toasts are running, then waits 3 s, longer than a toast
// lives. Timers left behind would run out in that time, and stale toasts or texts would turn up
// beside "again" at the next opening.
TEST_F(TipsTest, ToastsGoWithTheFormWhenItIsClosedAnotherWay) {
  for (int i = 0; i < 6; ++i) Tip("t" + std::to_string(i));
  Step(2);
  EXPECT_EQ(Texts().size(), 6u);
  UIExtension::CloseUIForm(ui, UIType::TipsUI);
  Run(3.0);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::TipsUI));
  Tip("again");
  Step(2);
  EXPECT_EQ(Texts(), std::vector<std::string>{"again"});
  Run(2.5);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::TipsUI));
}

// At time scale 0 scaled time stands still, so toasts counted on it would never expire. The form
// must still be gone after 2.5 s of real frames.
TEST_F(TipsTest, ToastsRunOnRealTimeWhileTheGameIsPaused) {
  runtime.clock().SetTimeScale(0.0);
  Tip("暂停");
  Step();
  Run(2.5);
  EXPECT_FALSE(UIExtension::HasUIForm(ui, UIType::TipsUI));
  runtime.clock().SetTimeScale(1.0);
}

}  // namespace
}  // namespace formstest
