// Loading and cancelling, opening from memory, failures, per-frame updates,
// the instance pool and shutdown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/unit/uimanager/UIManagerTestSupport.h"

namespace uitest {
namespace {

using J = Journal;

// A refusal shows in the empty return value and, for the unknown group, in the log. It raises no
// failure event, so failures stays empty after two steps. The last line proves the serial id rule:
// three openings were refused, yet the first accepted one still gets 1.
TEST_F(UIManagerTest, AnUnknownGroupOrAnEmptyAssetNameOpensNothingAndTakesNoSerialId) {
  EXPECT_FALSE(ui.OpenUIForm(FormPath("A"), "Nope").has_value());
  EXPECT_TRUE(sl::Log::CapturedContains("UI group 'Nope' is not exist.", sl::LogLevel::Error));
  EXPECT_FALSE(ui.OpenUIForm("", "Common").has_value());
  EXPECT_FALSE(ui.OpenUIFormFromAsset("LoadingUI", std::make_shared<sl::Asset>("LoadingUI", "form"), "Nope"));
  Step(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(ui.GetAllLoadedUIForms().empty());
  EXPECT_TRUE(ui.GetAllLoadingUIFormSerialIds().empty());
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(ui.OpenUIForm(FormPath("A"), "Common"), 1);
}

// Cancelling counts as neither success nor failure: the close returns true, and afterwards no
// callback, no success event and no failure event arrives.
TEST_F(UIManagerTest, ClosingAFormStillLoadingCancelsItForGood) {
  auto loading = ui.OpenUIForm(FormPath("A"), "Common");
  EXPECT_TRUE(ui.CloseUIForm(*loading));
  EXPECT_FALSE(ui.IsLoadingUIForm(*loading));
  // A load is done after one step in these tests, so three steps leave room for a late result to
  // show up if the cancel had not held.
  Step(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(ui.HasUIForm(FormPath("A")));
  EXPECT_TRUE(successes.empty());
  EXPECT_TRUE(failures.empty());
}

// A kept instance is taken when the opening is asked for, not when it completes, so a cancel in
// between has to return it or the pool would lose it.
TEST_F(UIManagerTest, CancellingAnOpeningThatTookAKeptInstanceGivesTheInstanceBack) {
  ui.CloseUIForm(OpenNow("A", "Common"));
  Step();
  Take();
  auto reopening = ui.OpenUIForm(FormPath("A"), "Common");
  EXPECT_EQ(ui.IdleInstanceCount(), 0);  // taken for this opening
  EXPECT_TRUE(ui.IsLoadingUIForm(*reopening));
  EXPECT_TRUE(ui.CloseUIForm(*reopening));
  Step(2);
  // The instance goes back without a single callback: it was never opened this time, so there is
  // no OnClose and no second OnRecycle.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(ui.IdleInstanceCount(FormPath("A")), 1);
  // And it serves the next opening.
  int again = OpenNow("A", "Common");
  EXPECT_EQ(Probe(again)->Tag(), "A#1");
}

// The two pending openings are in different groups, so this also shows that the cancel is not
// limited to one group.
TEST_F(UIManagerTest, CloseAllLoadingCancelsEveryPendingOpening) {
  ui.OpenUIForm(FormPath("A"), "Common");
  ui.OpenUIForm(FormPath("B"), "Pop");
  ui.CloseAllLoadingUIForms();
  Step(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(ui.GetAllLoadedUIForms().empty());
}

// This path skips both the load and the pool. The caller's asset is turned into a form within the
// call, so OnInit appears for each opening, unlike a reopened form that came from a path.
TEST_F(UIManagerTest, OpeningFromAnAssetInMemoryMakesANewInstanceAtOnceEveryTime) {
  int below = OpenNow("A", "Top", /*pauseCovered=*/false);
  Take();
  auto asset = std::make_shared<sl::Asset>("LoadingUI", "form");
  // The form joins Top above A, so it reports (4,2): group depth 4 from the fixture, second place
  // in the group. A is told only that it is covered.
  auto first = ui.OpenUIFormFromAsset("LoadingUI", asset, "Top");
  ASSERT_TRUE(first.has_value());
  // Inside the call, no step needed.
  EXPECT_EQ(Take(), (J{"LoadingUI#1.OnInit", "LoadingUI#1.OnOpen", "LoadingUI#1.OnDepthChanged(4,2)",
                       "LoadingUI#1.OnResume", "LoadingUI#1.OnReveal", "A#1.OnCover"}));
  EXPECT_FALSE(ui.GetUIForm(below)->IsPaused());  // pauses no covered form

  auto second = ui.OpenUIFormFromAsset("LoadingUI", asset, "Top");
  // The ids are consecutive, which shows that openings of this kind draw one serial id each.
  EXPECT_EQ(*second, *first + 1);
  EXPECT_EQ(ui.GetUIForms("LoadingUI").size(), 2u);
  EXPECT_EQ(Probe(*second)->Tag(), "LoadingUI#2");

  // Closed ones are freed, never kept, so the next one is new again.
  ui.CloseUIForm(*first);
  ui.CloseUIForm(*second);
  // The step lets both closed forms be recycled first. Counting before it would give 0 even if the
  // instances were going to be kept.
  Step();
  EXPECT_EQ(ui.IdleInstanceCount(), 0);
  auto third = ui.OpenUIFormFromAsset("LoadingUI", asset, "Top");
  EXPECT_EQ(Probe(*third)->Tag(), "LoadingUI#3");
}

// The fixture writes no file called Missing, so the request is accepted and gets an id, and only
// the load fails. The same failure must then reach three places: the callback, the log and the
// event.
TEST_F(UIManagerTest, AFailedLoadIsReportedByCallbackEventAndLogWithTheAssetName) {
  std::string callbackSaw;
  sl::OpenUIFormCallbacks cb;
  cb.Failure = [&](int serial, const std::string& asset, const std::string& group, bool pause,
                   const std::string& error, const std::any& data) {
    callbackSaw = asset + "|" + group + "|" + std::to_string(serial) + "|" + (pause ? "p" : "-") + "|" +
                  UserText(data) + "|" + error;
  };
  auto id = ui.OpenUIForm(FormPath("Missing"), "Pop", 0, true, std::string("ctx"), cb);
  Step();
  EXPECT_FALSE(ui.IsLoadingUIForm(*id));
  EXPECT_FALSE(ui.HasUIForm(*id));
  // rfind with position 0 is a prefix test: the result is 0 only if the text starts that way. The
  // detail that follows the fixed message is left open and printed if the check fails.
  EXPECT_EQ(callbackSaw.rfind(FormPath("Missing") + "|Pop|1|p|ctx|Load UI form failure", 0), 0u) << callbackSaw;
  EXPECT_TRUE(sl::Log::CapturedContains("Can not open UI form '" + FormPath("Missing") + "'", sl::LogLevel::Warning));
  Step();
  EXPECT_EQ(failures, std::vector<std::string>{FormPath("Missing") + ":1:ctx"});
}

// The two assets fail at different points. Broken is turned down by the template factory because
// of its text, so no instance exists. NoLogic has good text and gets an instance, but no logic is
// registered under its name, so that instance has to be cleaned up.
TEST_F(UIManagerTest, AnAssetThatIsNoFormOrHasNoLogicFailsAndLeavesNothingBehind) {
  auto broken = ui.OpenUIForm(FormPath("Broken"), "Common");
  dir.Write("content/" + FormPath("NoLogic"), "form");
  auto noLogic = ui.OpenUIForm(FormPath("NoLogic"), "Common");
  Step(2);
  EXPECT_FALSE(ui.HasUIForm(*broken));
  EXPECT_FALSE(ui.HasUIForm(*noLogic));
  EXPECT_TRUE(sl::Log::CapturedContains("not a form layout"));
  EXPECT_TRUE(sl::Log::CapturedContains("no UI form logic is registered"));
  EXPECT_EQ(failures.size(), 2u);
  // The instance made for the logic-less asset is destroyed again.
  EXPECT_EQ(ui.GetUIGroup("Common")->Helper()->GroupRoot()->ChildCount(), 0u);
}

TEST_F(UIManagerTest, SuccessCallbackGetsTheOpenFormAndItsUserData) {
  std::string saw;
  sl::OpenUIFormCallbacks cb;
  // The form is already valid for the manager when this runs, so a callback may use it at once. It
  // runs inside Step(), while saw is still in scope.
  cb.Success = [&](sl::UIForm& form, double duration, const std::any& data) {
    saw = form.UIFormAssetName() + "|" + UserText(data) + "|" + std::to_string(form.SerialId());
    EXPECT_TRUE(ui.IsValidUIForm(&form));
    EXPECT_GE(duration, 0.0);
  };
  ui.OpenUIForm(FormPath("A"), "Common", 0, false, std::string("d"), cb);
  Step();
  EXPECT_EQ(saw, FormPath("A") + "|d|1");
}

// A caller that wants one form per asset has to ask both questions: before the step only
// IsLoadingUIForm is true, after it only HasUIForm is.
TEST_F(UIManagerTest, SingleInstanceChecksSeeLoadingAndOpenFormsByAsset) {
  auto a = ui.OpenUIForm(FormPath("A"), "Common");
  EXPECT_TRUE(ui.IsLoadingUIForm(FormPath("A")));
  EXPECT_FALSE(ui.HasUIForm(FormPath("A")));
  Step();
  EXPECT_FALSE(ui.IsLoadingUIForm(FormPath("A")));
  EXPECT_TRUE(ui.HasUIForm(FormPath("A")));
  EXPECT_EQ(ui.GetUIForm(FormPath("A")), ui.GetUIForm(*a));
  auto second = ui.OpenUIForm(FormPath("A"), "Pop");
  Step();
  ASSERT_EQ(ui.GetUIForms(FormPath("A")).size(), 2u);
  EXPECT_EQ(ui.GetUIForms(FormPath("A"))[1]->SerialId(), *second);
  // A group's own look-up sees just the forms in that group: Pop finds the second form although
  // the first has the same asset, and Top finds none.
  EXPECT_EQ(ui.GetUIGroup("Pop")->GetUIForm(FormPath("A"))->SerialId(), *second);
  EXPECT_FALSE(ui.GetUIGroup("Top")->HasUIForm(FormPath("A")));
}

TEST_F(UIManagerTest, EveryOpenFormIsUpdatedEachFramePausedOrNotOnScaledAndRealTime) {
  int a = OpenNow("A", "Common");
  int b = OpenNow("B", "Common", /*pauseCovered=*/true);
  // The opening steps have already updated A, so the test compares with a count taken here instead
  // of with a fixed number.
  int before = Probe(a)->updates;
  // With a time scale of 0 the frame still runs: the scaled time is exactly 0, while the real time
  // is the 0.1 s that Step() moved the clock.
  runtime.clock().SetTimeScale(0.0);
  Step();
  EXPECT_EQ(Probe(a)->updates, before + 1);  // paused under B, still updated
  EXPECT_EQ(Probe(b)->lastElapsed, 0.0);
  EXPECT_DOUBLE_EQ(Probe(b)->lastRealElapsed, 0.1);
}

TEST_F(UIManagerTest, AFormClosedDuringTheUpdatePassIsNotUpdatedAgain) {
  int a = OpenNow("A", "Common");
  int b = OpenNow("B", "Common");
  // The probes are fetched while both forms are open. Probe() looks a form up by serial id, which
  // no longer works once the form is closed.
  ProbeForm* pa = Probe(a);
  ProbeForm* pb = Probe(b);
  // B (the top, updated first) closes A; A must not be updated in that pass.
  int aUpdates = pa->updates;
  pb->onUpdate = [&](ProbeForm&) { ui.CloseUIForm(a); };
  Step();
  EXPECT_EQ(pa->updates, aUpdates);
  pb->onUpdate = nullptr;
  // A form closing itself from its own update stays closed.
  pb->onUpdate = [&](ProbeForm& self) { ui.CloseUIForm(self.GetUIForm()); };
  Step();
  EXPECT_FALSE(ui.HasUIForm(b));
  // Read after the closing step, so the update that did the closing is already counted and any
  // later one would show.
  int bUpdates = pb->updates;
  Step(2);
  EXPECT_EQ(pb->updates, bUpdates);
}

TEST_F(UIManagerTest, ACallbackThatThrowsIsLoggedAndTheFormStillOpensAndOthersCarryOn) {
  int a = OpenNow("A", "Common");
  // The probe runs this hook last, after the base class call and the journal entry, so the throw
  // leaves the form's logic already paused. The manager must still finish opening B and keep A
  // marked as paused.
  Probe(a)->onPause = [](ProbeForm&) { throw std::runtime_error("pause broke"); };
  int b = OpenNow("B", "Common", /*pauseCovered=*/true);
  EXPECT_TRUE(sl::Log::CapturedContains("pause broke", sl::LogLevel::Error));
  EXPECT_TRUE(ui.HasUIForm(b));
  EXPECT_TRUE(ui.GetUIForm(a)->IsPaused());
  ui.CloseUIForm(b);
  EXPECT_FALSE(ui.GetUIForm(a)->IsPaused());
}

TEST_F(UIManagerTest, ClosingTwiceOrClosingAnUnknownFormIsRefused) {
  int a = OpenNow("A", "Common");
  sl::UIForm* form = ui.GetUIForm(a);
  EXPECT_TRUE(ui.CloseUIForm(a));
  EXPECT_FALSE(ui.CloseUIForm(a));
  // No step has run since the close, so the form has not been recycled yet, and it is still
  // refused when asked for by pointer.
  EXPECT_FALSE(ui.CloseUIForm(form));
  EXPECT_FALSE(ui.CloseUIForm(999));
  EXPECT_TRUE(sl::Log::CapturedContains("Can not find UI form '999'."));
  // A close asked for from inside the form's own OnClose does nothing more.
  int b = OpenNow("B", "Common");
  Probe(b)->onClose = [&](ProbeForm& self) { EXPECT_FALSE(ui.CloseUIForm(self.GetUIForm())); };
  Take();
  EXPECT_TRUE(ui.CloseUIForm(b, std::string("why")));
  // One cover, one pause and one close: the nested request neither restarted the sequence nor cut
  // it short.
  EXPECT_EQ(Take(), (J{"B#1.OnCover", "B#1.OnPause", "B#1.OnClose"}));
}

TEST_F(UIManagerTest, AFormWhoseObjectIsDestroyedWhileOpenIsDroppedAndTheFormBelowComesBack) {
  int a = OpenNow("A", "Common");
  int b = OpenNow("B", "Common", /*pauseCovered=*/true);
  Take();
  // This goes around the manager, which is not asked to close anything. It has to notice the
  // missing object during the following steps and then settle the group as after a close.
  sl::Destroy(ui.GetUIForm(b)->Handle());
  Step(2);
  EXPECT_FALSE(ui.HasUIForm(b));
  EXPECT_TRUE(sl::Log::CapturedContains("was destroyed while open", sl::LogLevel::Warning));
  EXPECT_FALSE(ui.GetUIForm(a)->IsPaused());
  EXPECT_FALSE(ui.GetUIForm(a)->IsCovered());
}

TEST_F(UIManagerTest, ThePoolKeepsAtMostItsCapacityAndFreesInstancesIdleTooLong) {
  ui.SetInstanceCapacity(1);
  int a1 = OpenNow("A", "Common");
  int a2 = OpenNow("A", "Common");
  // The weak reference turns false once the object is destroyed, so the test can tell which of the
  // two instances was freed. The first form is closed first, which makes its instance the older
  // idle one.
  sl::WeakRef<sl::GameObject> first = ui.GetUIForm(a1)->Handle();
  ui.CloseUIForm(a1);
  ui.CloseUIForm(a2);
  Step(2);
  EXPECT_EQ(ui.IdleInstanceCount(), 1);
  EXPECT_FALSE(first);  // the older idle one went

  ui.SetInstanceExpireTime(1.0);
  ui.SetInstanceAutoReleaseInterval(0.5);
  Step(12);  // 1.2 s of real time
  EXPECT_EQ(ui.IdleInstanceCount(), 0);
  int a3 = OpenNow("A", "Common");
  // A#1 went when the capacity was exceeded and A#2 when it had been idle too long, so this
  // opening needs a third instance.
  EXPECT_EQ(Probe(a3)->Tag(), "A#3");

  ui.CloseUIForm(a3);
  Step();
  // The return value is the number freed. The step before it matters: until the form is recycled,
  // its instance is not idle.
  EXPECT_EQ(ui.ReleaseUnusedInstances(), 1);
}

// The set-up puts a form in each state at once: open in two groups, closed but not yet recycled,
// and still loading. Only the open ones get callbacks, group by group.
TEST_F(UIManagerTest, ShutdownClosesEveryFormWithTheShutdownFlagAndRefusesLaterOpenings) {
  int a = OpenNow("A", "Common");
  OpenNow("B", "Pop");
  ui.CloseUIForm(OpenNow("C", "Common"));  // waiting for its recycle
  auto loading = ui.OpenUIForm(FormPath("D"), "Common");
  Take();
  sl::WeakRef<sl::GameObject> instance = ui.GetUIForm(a)->Handle();
  ui.Shutdown();
  J got = Take();
  // C had covered A, but closing C revealed A again, which is why A's shutdown begins with
  // OnCover. C adds nothing here because Take() has already removed its close.
  EXPECT_EQ(got, (J{"A#1.OnCover", "A#1.OnPause", "A#1.OnClose(shutdown)", "B#1.OnCover", "B#1.OnPause",
                    "B#1.OnClose(shutdown)"}));
  EXPECT_TRUE(ui.GetAllLoadedUIForms().empty());
  EXPECT_FALSE(ui.IsLoadingUIForm(*loading));
  EXPECT_FALSE(ui.OpenUIForm(FormPath("A"), "Common").has_value());
  Step(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(instance);  // instances are freed
}

TEST_F(UIManagerTest, OpensInOneFrameStackInRequestOrder) {
  auto a = ui.OpenUIForm(FormPath("A"), "Common");
  auto b = ui.OpenUIForm(FormPath("B"), "Common");
  auto c = ui.OpenUIForm(FormPath("C"), "Common");
  Step();
  std::vector<int> order;
  for (sl::UIForm* f : ui.GetUIGroup("Common")->GetAllUIForms()) order.push_back(f->SerialId());
  // GetAllUIForms lists the top form first, so the last request comes first and the ids run
  // backwards.
  EXPECT_EQ(order, (std::vector<int>{*c, *b, *a}));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UIManagerTest, TheDefaultHelperBuildsFormsFromLayoutFilesAndPutsTheRegisteredLogicOnThem) {
  // Without a template function as second argument, the helper reads the asset's text as a JSON
  // layout. The fixture passes its own function instead, so this test swaps the helper.
  auto helper = std::make_unique<sl::SceneUIFormHelper>(scene);
  helper->RegisterFormLogic("MainUI", [this] { return std::make_unique<ProbeForm>(&journal, "MainUI", 1); });
  ui.SetUIFormHelper(std::move(helper));
  dir.Write("content/" + FormPath("MainUI"),
            R"({"name": "MainUI", "children": [{"name": "StartBtn", "active": false},
                {"name": "window", "children": [{"name": "Titile"}]}]})");
  dir.Write("content/" + FormPath("NotJson"), "{ nope");
  int id = OpenNow("MainUI", "Common");
  sl::GameObject* instance = ui.GetUIForm(id)->Handle();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Name(), "MainUI");
  ASSERT_NE(instance->Find("StartBtn"), nullptr);
  EXPECT_FALSE(instance->Find("StartBtn")->ActiveSelf());
  // Find takes a path with slashes, so this checks the nesting as well as the name.
  EXPECT_NE(instance->Find("window/Titile"), nullptr);
  EXPECT_EQ(Take().front(), "MainUI#1.OnInit");

  auto bad = ui.OpenUIForm(FormPath("NotJson"), "Common");
  Step();
  EXPECT_FALSE(ui.HasUIForm(*bad));
  EXPECT_TRUE(sl::Log::CapturedContains("Can not open UI form '" + FormPath("NotJson") + "'", sl::LogLevel::Warning));
}

// Idle instances are found by asset, whatever group they were in. The tag A#1 proves the reuse,
// and the parent has to be changed or the form would be drawn under its old group.
TEST_F(UIManagerTest, AKeptInstanceReopenedInAnotherGroupMovesUnderThatGroup) {
  int a = OpenNow("A", "Common");
  ui.CloseUIForm(a);
  Step();
  int again = OpenNow("A", "Pop");
  EXPECT_EQ(Probe(again)->Tag(), "A#1");
  EXPECT_EQ(ui.GetUIForm(again)->Handle()->Parent()->Name(), "UI Group - Pop");
  EXPECT_EQ(ui.GetUIForm(again)->GetUIGroup()->Name(), "Pop");
}

}  // namespace
}  // namespace uitest
