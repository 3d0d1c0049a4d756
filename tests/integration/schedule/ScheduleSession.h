/*
 * Runs the whole game against a local server and lets a test act on it as a player would, by
 * clicking objects and stepping frames until a state is reached. The fixture prepares one player
 * per suite and gives each test its own copy of that folder; Boot starts a game on it and brings
 * it to the main form. From there tests go through the form helpers, which look forms up afresh on
 * each call, and the record helpers, which reach the game's live data. To test a restart, flush
 * and destroy the first game, then boot again.
 */
#pragma once
// A returning player on the main form, against the real local game server
// with the shipped content, with helpers to reach the schedule forms and
// their records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/reddot/RedDotManager.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleEndUI.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/SchedulePlayUIPanel.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/schedule/ScheduleUIPanel.h"
#include "game/social/FriendCircleProfile.h"
#include "game/story/PlotPropsBPProfile.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace scheduletest {

namespace fs = std::filesystem;
using mainscreentest::Session;
using mainscreentest::TempDir;

// The record and module helpers go through game::MainGame's static accessors, so they speak for
// the game now running and not for a particular Game object.
class Game : public Session {
 public:
  using Session::Session;
  // From start-up to the main form, faded in, with the offline-income panel
  // claimed when it comes.
  // Lets the saves reach the disk and the server before the game stops.
  void Flush() {
    auto* store = game::MainGame::GetSvrData();
    store->Upload();
    // Both conditions are needed: an upload may still be under way with no change left in the
    // list, and a new change may be listed with no upload in flight. After 5000 frames the wait
    // ends without reporting a failure.
    StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000);
    Step(5);
  }
  // The checks are EXPECTs, so a failed start is reported but the method still returns to its
  // caller.
  void ToMainForm() {
    EXPECT_TRUE(ReachMainGame()) << "stopped at " << Procedure();
    // The form must have finished fading in and the loading screen must be gone before anything is
    // clicked.
    EXPECT_TRUE(StepUntil([&] {
      game::MainUI* m = Main();
      return m && m->Visible() && m->Alpha() >= 1.f && !LoadingUp();
    }, 3000)) << "the main form did not come up";
    // The panel does not have to come. Without it the wait runs out after 300 frames and the boot
    // simply goes on.
    if (WaitUp(game::UIType::OffLineUiPanel, 300)) {
      ClickIn(game::UIType::OffLineUiPanel, "GetBtn");
      WaitGone(game::UIType::OffLineUiPanel, 600);
    }
  }

  // The enum value selects the record and T is the class it is read as, so the two must belong
  // together. Null while there is no data store.
  template <class T>
  T* Record(game::UserDataType type) const {
    auto* store = game::MainGame::GetSvrData();
    return store ? store->Get<T>(type) : nullptr;
  }
  game::ScheduleProfile* Schedules() const { return Record<game::ScheduleProfile>(game::UserDataType::ScheduleProfile); }
  game::NPCFavorProfile* Favor() const { return Record<game::NPCFavorProfile>(game::UserDataType::NPCFavorProfile); }
  game::FriendCircleProfile* Feed() const {
    return Record<game::FriendCircleProfile>(game::UserDataType::FriendCircleProfile);
  }
  game::ScheduleModule* Module() const { return game::MainGame::Module()->GetModule<game::ScheduleModule>(); }
  game::UGUIForm* Form(game::UIType type) const { return game::UIExtension::GetUIForm(UI(), type); }
  template <class T>
  T* FormAs(game::UIType type) const {
    // Null both when the form is not there and when it is of another class.
    return dynamic_cast<T*>(Form(type));
  }
  // Stricter than Form() being non-null: a form at alpha 0.5 exists but is not yet up.
  bool Up(game::UIType type) const {
    game::UGUIForm* f = Form(type);
    return f && f->Available() && f->Visible() && f->Alpha() >= 1.f;
  }
  bool WaitUp(game::UIType type, long frames = 900) {
    return StepUntil([&] { return Up(type); }, frames);
  }
  bool WaitGone(game::UIType type, long frames = 900) {
    // Waits for the form to be removed, not just hidden. One that is fading out is neither up nor
    // gone.
    return StepUntil([&] { return Form(type) == nullptr; }, frames);
  }
  sl::GameObject* In(game::UIType type, const std::string& path) const {
    game::UGUIForm* f = Form(type);
    return f ? f->Owner().Find(path) : nullptr;
  }
  std::string TextIn(game::UIType type, const std::string& path) const {
    sl::GameObject* go = In(type, path);
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    // A button carries its label on a child, so the path of the button itself is enough. When
    // nothing is found, the returned text names the path, which then shows in the failed
    // comparison; a missing label is thus not an empty string.
    if (!t && go) t = go->GetComponentInChildren<sl::Text>();
    return t ? t->GetText() : "<no text at " + path + ">";
  }
  bool ClickIn(game::UIType type, const std::string& path) {
    sl::GameObject* go = In(type, path);
    if (!go) return false;
    const bool ok = driver->Click(go);
    // Two frames let the click take effect before the caller looks at the result.
    Step(2);
    return ok;
  }
  int Attr(game::IdType id) const { return Profile()->GetIntValue(id); }
  bool RedDot(int id) const {
    auto* dots = game::MainGame::RedDot();
    return dots && dots->CheckRedDotOpen(id);
  }
  // Confirms the one-button dialogs that come up on the way (title unlocks
  // and the like pause the forms under them); true when one was closed.
  bool ConfirmDialogs() {
    // Closes at most one dialog per call and returns at once, because the click may change the set
    // of loaded forms. Callers come back for the next one.
    for (sl::UIForm* f : UI().GetAllLoadedUIForms()) {
      if (f->UIFormAssetName().find("DialogForm") == std::string::npos || !f->Logic()) continue;
      // Only Mode1, the one-button layout, is handled. Dialogs with a real choice are left to the
      // test.
      sl::GameObject* ok = f->Logic()->Owner().Find("Modes/Mode1/Confirm");
      if (ok && ok->ActiveInHierarchy()) {
        // The text is collected before the click, while the dialog is still there. Parts are
        // joined with "|".
        lastDialog.clear();
        for (sl::Text* t : f->Logic()->Owner().GetComponentsInChildren<sl::Text>()) lastDialog += t->GetText() + "|";
        driver->Click(ok);
        Step(2);
        return true;
      }
    }
    return false;
  }
  std::string lastDialog;
  // Taps through the play form: options by the given indices in turn, the
  // continue button otherwise, until the play form is gone or a rollback
  // ending's form is up.
  bool PlayUntilEnd(std::vector<int> choices, long budget = 6000) {
    // The budget counts passes, not frames: a pass with a tap steps three frames or more. The
    // order of the checks matters, with end forms first, then dialogs, then the play form.
    for (long i = 0; i < budget; ++i) {
      if (Up(game::UIType::ScheduleEndUI) || Up(game::UIType::ScheduleDefaultEndUI)) return true;
      if (ConfirmDialogs()) continue;
      auto* play = FormAs<game::SchedulePlayUIPanel>(game::UIType::SchedulePlayUIPanel);
      // The play form may be missing for a while, before it opens or between its closing and the
      // end form's arrival, so this is a reason to wait and not a failure.
      if (!play || !play->Available()) {
        Step();
        continue;
      }
      if (play->Alpha() < 1.f) {
        Step();
        continue;
      }
      sl::GameObject* next = In(game::UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/NextBtn");
      // The continue button goes before the options, so a choice is used up only when no line is
      // waiting for a tap.
      if (next && next->ActiveInHierarchy()) {
        driver->Click(next);
        Step(3);
        continue;
      }
      sl::GameObject* wgt = In(game::UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/choicWgt");
      // With no choices left, an open option list is not touched: the loop idles until the budget
      // is spent and then reports the failure below.
      if (wgt && wgt->ActiveInHierarchy() && !choices.empty()) {
        const int k = choices.front();
        choices.erase(choices.begin());
        // Choices count from 0 and the buttons from 1, so choice 1 clicks ChoicBtn2.
        sl::GameObject* button = wgt->Find("ChoicBtn" + std::to_string(k + 1));
        EXPECT_TRUE(button && button->ActiveInHierarchy()) << "option " << k << " is not offered";
        driver->Click(button);
        Step(3);
        continue;
      }
      Step();
    }
    auto* play = FormAs<game::SchedulePlayUIPanel>(game::UIType::SchedulePlayUIPanel);
    sl::GameObject* next = In(game::UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/NextBtn");
    sl::GameObject* wgt = In(game::UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/choicWgt");
    std::string open;
    for (sl::UIForm* f : UI().GetAllLoadedUIForms()) {
      open += f->UIFormAssetName() + " ";
      if (f->UIFormAssetName().find("Dialog") != std::string::npos && f->Logic()) {
        for (sl::Text* t : f->Logic()->Owner().GetComponentsInChildren<sl::Text>()) open += "[" + t->GetText() + "]";
      }
    }
    // Reports everything that could have held the run up. An alpha of -1 stands for a form that
    // does not exist.
    ADD_FAILURE() << "open forms: " << open << "; the run did not end: play form " << (play ? "open" : "gone") << ", alpha "
                  << (play ? play->Alpha() : -1.f) << ", continue " << (next && next->ActiveInHierarchy())
                  << ", options " << (wgt && wgt->ActiveInHierarchy()) << ", point " << Module()->curSchedulePointId
                  << " line " << Module()->CurTalkIndex << ", ended " << Module()->SectionEnded() << "; end form "
                  << (Form(game::UIType::ScheduleEndUI) ? "there" : "missing") << " available "
                  << (Form(game::UIType::ScheduleEndUI) && Form(game::UIType::ScheduleEndUI)->Available()) << " visible "
                  << (Form(game::UIType::ScheduleEndUI) && Form(game::UIType::ScheduleEndUI)->Visible()) << " alpha "
                  << (Form(game::UIType::ScheduleEndUI) ? Form(game::UIType::ScheduleEndUI)->Alpha() : -1.f);
    return false;
  }
  // Waits for the end form's buttons.
  bool EndButtonsUp() {
    return StepUntil([&] {
      // Dialogs are confirmed on every pass, since one may come up at any moment of the wait and
      // pause the form under it.
      ConfirmDialogs();
      sl::GameObject* back = In(game::UIType::ScheduleEndUI, "panel/returnBtn");
      return back && back->ActiveInHierarchy();
    }, 900);
  }
};

// Suites derive from this class and use Boot. The server is shared by a whole suite, while the
// player's folder is separate for each test.
class Fixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(mainscreentest::StartSuite(suiteDir, server, port));
    fs::path player = suiteDir->path / "player";
    fs::create_directories(player);
    // This first start creates the player that every test copies. The game is local to this
    // function, so it is destroyed before any test's SetUp copies the folder.
    Game first(suiteDir->path / "content", player, Url());
    ASSERT_TRUE(first.ReachMainGame()) << "stopped at " << first.Procedure();
    first.Step(5);
    auto* store = game::MainGame::GetSvrData();
    auto* profile = first.Profile();
    ASSERT_NE(profile, nullptr);
    // Marks the player as one who has been in the game and is past the guide, so tests start on a
    // free main form. Both values must be uploaded before this game ends.
    profile->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
    profile->ChangeIntValue(game::IdType::CurrentGuideId, 100, true, false);
    store->Upload();
    ASSERT_TRUE(first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000));
    first.Step(5);
  }
  static void TearDownTestSuite() {
    mainscreentest::StopSuite(suiteDir, server);
  }
  // Valid only once StartSuite has filled in the port.
  static std::string Url() { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  void SetUp() override { fs::copy(suiteDir->path / "player", dir.path / "player", fs::copy_options::recursive); }

  // Boots the player to the main form, with the offline-income panel claimed.
  std::unique_ptr<Game> Boot(sl::render::Renderer* renderer = nullptr) {
    // Calling this twice in one test uses the same folder again, which is what makes the second
    // call a restart.
    auto g = std::make_unique<Game>(suiteDir->path / "content", dir.path / "player", Url(), renderer);
    g->ToMainForm();
    g->Step(5);
    return g;
  }

  // The test framework creates a new fixture object for each test, and with it a new directory.
  TempDir dir;
  // Static because the suite-level set-up and tear-down have no fixture object; inline lets the
  // header define them itself.
  static inline std::unique_ptr<TempDir> suiteDir;
  static inline std::unique_ptr<gameserver::GameServer> server;
  static inline int port = 0;
};

}  // namespace scheduletest
