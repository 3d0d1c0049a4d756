// Red dots: the lit and show-once lists, kept in the real player record on
// disk across a restart, the events that light and clear them, and the
// widgets that show them (leaves that clear on a click, groups over ranges).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/reddot/RedDotEvents.h"
#include "game/reddot/RedDotItem.h"
#include "game/reddot/RedDotManager.h"
#include "game/boot/FormTypes.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"
#include "tests/support/RecordsRig.h"

namespace {

using game::IdType;
using game::PlayerProfile;
using game::RedDotManager;
using recordstest::Rig;
using recordstest::RigOptions;

// The two constants go together: the key is the account number, a dot and the record's name, so
// changing kAccount without kProfileKey would make a restored run and StoredLists read under the
// wrong key.
constexpr int kAccount = 42;
constexpr const char* kProfileKey = "42.PlayerProfile";

// One run of the game over a data folder: the data layer, a scene for the
// widgets and the red-dot component, with the player record either new or
// read back from what the previous run left on disk.
class RedDotRun {
 public:
  // The order matters. The account id is set before a record enters the store, the record is in
  // place before the manager is added, and Init comes last because it fills the lit and show-once
  // lists from that record.
  explicit RedDotRun(const std::string& dataDir, bool restore) : rig(Options(dataDir)) {
    rig.store->AccountId = kAccount;
    if (restore) {
      auto profile = std::make_unique<PlayerProfile>();
      // A missing or unreadable record fails the test here, so a broken save is not mistaken later
      // for a list that was correctly emptied.
      EXPECT_TRUE(profile->FromSaveString(rig.kv->GetString(kProfileKey))) << "no record on disk";
      rig.store->add(std::move(profile));
    } else {
      rig.store->New<PlayerProfile>();
    }
    scene = &rig.runtime->Emplace<sl::Scene>(*rig.runtime);
    dots = &rig.runtime->Get<sl::ComponentRegistry>().Add<RedDotManager>();
    rig.Step();
    dots->Init();
  }
  // Flushing here lets a later run over the same folder find what this one saved. The scene is
  // shut down while the rig is still alive, since the rig is a member and is destroyed after this
  // body, taking the components and then the runtime with it.
  ~RedDotRun() {
    rig.kv->Flush();
    if (scene) scene->Shutdown();
  }

  // Static because it runs in the member initialiser, before the rig exists. Apart from the folder
  // the defaults stay, so the rig loads its PlayerInit row, which is where a new player's
  // show-once ids come from.
  static RigOptions Options(const std::string& dataDir) {
    RigOptions o;
    o.dataDir = dataDir;
    return o;
  }
  PlayerProfile& Profile() { return *rig.store->Get<PlayerProfile>(game::UserDataType::PlayerProfile); }
  // The two stored texts as the record on disk holds them now.
  std::pair<std::string, std::string> StoredLists() {
    // Reads back through a second PlayerProfile instead of Profile(), so a change that reached the
    // live record but was not saved shows up as a mismatch. The pair holds the lit list first and
    // the show-once list second; an empty lit list is stored as "-1".
    rig.kv->Flush();
    PlayerProfile stored;
    EXPECT_TRUE(stored.FromSaveString(rig.kv->GetString(kProfileKey)));
    stored.AfterSerialize();
    return {stored.GetStringValue(IdType::RedDot), stored.GetStringValue(IdType::RedDotOnlyOne)};
  }
  // Open and Close go through the event pool as a game feature would, so callers step a frame
  // before they check the result. CloseRedDot on the manager is the direct way and needs no frame.
  void Open(int id) { rig.Events().Fire(std::make_shared<game::RedDotOpenEventArgs>(id)); }
  void Close(int id) { rig.Events().Fire(std::make_shared<game::RedDotCloseEventArgs>(id)); }

  Rig rig;
  // Both pointers are borrowed from the rig's runtime and must not be used once the run has ended.
  sl::Scene* scene = nullptr;
  RedDotManager* dots = nullptr;
};

// The folder belongs to the fixture and not to a run, so one test can build several runs over it
// in turn to act out restarts. Log capture is on for tests that check a logged error, and the
// widget types are registered before a layout names them.
class RedDotTest : public ::testing::Test {
 protected:
  RedDotTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    sl::RegisterWidgetTypes();
    game::RegisterFormTypes();
  }
  ~RedDotTest() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  recordstest::TempDir dir;
};

// A step of a case: what a feature or a widget does.
struct Action {
  // OpenEvent and CloseEvent fire events, LeafClear calls the manager directly, and Frame steps
  // the rig once. A Frame entry leaves id at 0 unread, and onlyOne matters for LeafClear alone.
  enum Kind { OpenEvent, CloseEvent, LeafClear, Frame } kind;
  int id = 0;
  bool onlyOne = false;
};

// Order counts in the expected lists, because they are compared as whole vectors and as joined
// text. Lighting 2, then 10, then clearing 2 leaves {10} in memory and "10" on disk.
struct ListCase {
  const char* name;
  std::vector<Action> actions;
  std::vector<int> lit;         // RedAllOpenId afterwards
  std::vector<int> seenOnce;    // RedIsOpenedId afterwards
  const char* storedLit;        // RedDot on disk
  const char* storedSeenOnce;   // RedDotOnlyOne on disk
};

// The new player's show-once ids come from PlayerInit: 101|201|501|601.
const std::vector<ListCase> kListCases = {
    {"lit twice is one entry, one clear clears it",
     {{Action::OpenEvent, 4}, {Action::OpenEvent, 4}, {Action::Frame}, {Action::CloseEvent, 4}, {Action::Frame}},
     {}, {101, 201, 501, 601}, "-1", "101|201|501|601"},
    {"2 then 10 are stored in lighting order; clearing 2 keeps 10",
     {{Action::OpenEvent, 2}, {Action::Frame}, {Action::OpenEvent, 10}, {Action::Frame}, {Action::CloseEvent, 2},
      {Action::Frame}},
     {10}, {101, 201, 501, 601}, "10", "101|201|501|601"},
    {"a show-once id from the initial values never lights",
     {{Action::OpenEvent, 201}, {Action::Frame}}, {}, {101, 201, 501, 601}, "-1", "101|201|501|601"},
    {"clearing an id that is not lit records no show-once",
     {{Action::LeafClear, 13, true}}, {}, {101, 201, 501, 601}, "-1", "101|201|501|601"},
    {"a show-once clear keeps the id dark for good",
     {{Action::OpenEvent, 13}, {Action::Frame}, {Action::LeafClear, 13, true}, {Action::OpenEvent, 13},
      {Action::Frame}},
     {}, {101, 201, 501, 601, 13}, "-1", "101|201|501|601|13"},
    {"a plain leaf clear lets the id light again",
     {{Action::OpenEvent, 14}, {Action::Frame}, {Action::LeafClear, 14, false}, {Action::OpenEvent, 14},
      {Action::Frame}},
     {14}, {101, 201, 501, 601}, "14", "101|201|501|601"},
    {"open and close of one id in one frame leave it cleared",
     {{Action::OpenEvent, 11}, {Action::CloseEvent, 11}, {Action::Frame}},
     {}, {101, 201, 501, 601}, "-1", "101|201|501|601"},
    {"close then open in one frame leave it lit",
     {{Action::CloseEvent, 8}, {Action::OpenEvent, 8}, {Action::Frame}},
     {8}, {101, 201, 501, 601}, "8", "101|201|501|601"},
};

// Every case gets its own folder and run, so an id one case puts on the show-once list cannot keep
// it dark in the next.
TEST_F(RedDotTest, LightClearAndShowOnceCasesAreKeptInThePlayerRecordOnDisk) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.name);
    recordstest::TempDir caseDir;
    RedDotRun run(caseDir.Path(), false);
    run.rig.store->Save(game::UserDataType::PlayerProfile);  // the new record, as start-up keeps it
    for (const Action& a : c.actions) {
      switch (a.kind) {
        case Action::OpenEvent: run.Open(a.id); break;
        case Action::CloseEvent: run.Close(a.id); break;
        // This takes effect within the loop, ahead of events fired after it. In the show-once case
        // 13 is lit by the first frame, cleared here and added to the seen list, so the second
        // open is refused and the stored text ends in "|13".
        case Action::LeafClear: run.dots->CloseRedDot(a.id, a.onlyOne); break;
        case Action::Frame: run.rig.Step(); break;
      }
    }
    EXPECT_EQ(run.dots->RedAllOpenId(), c.lit);
    EXPECT_EQ(run.dots->RedIsOpenedId(), c.seenOnce);
    for (int id : c.lit) EXPECT_TRUE(run.dots->CheckRedDotOpen(id)) << id;
    // The same lists are checked again from disk, since a list that is right in memory could still
    // have been saved wrongly or not at all.
    auto [lit, once] = run.StoredLists();
    EXPECT_EQ(lit, c.storedLit);
    EXPECT_EQ(once, c.storedSeenOnce);
  }
}

TEST_F(RedDotTest, LitAndShowOnceIdsComeBackAfterARestartAndAnEmptiedListStaysEmpty) {
  {
    // The inner braces end each run before the next one starts, so its record is flushed and its
    // store closed before the same folder is opened again.
    RedDotRun first(dir.Path(), false);
    EXPECT_EQ(first.Profile().GetStringValue(IdType::RedDot), "-1") << "a new player has no lit id";
    EXPECT_TRUE(first.dots->RedAllOpenId().empty()) << "the placeholder is no red dot";
    for (int id : {2, 10, 13, 4}) first.Open(id);
    first.rig.Step();
    // The two clears differ: 13 goes on the show-once list while 4 is merely unlit. Of 2, 10, 13
    // and 4 that leaves 2 and 10 for the next run to light.
    first.dots->CloseRedDot(13, true);
    first.Close(4);
    first.rig.Step();
  }
  {
    RedDotRun second(dir.Path(), true);
    EXPECT_EQ(second.dots->RedAllOpenId(), (std::vector<int>{2, 10}));
    EXPECT_TRUE(second.dots->checkIsOpenedId(13));
    EXPECT_FALSE(second.dots->CheckRedDotOpen(4));
    // Clearing the last lit ids must not leave the old text behind.
    second.Close(2);
    second.Close(10);
    second.rig.Step();
    EXPECT_EQ(second.StoredLists().first, "-1");
  }
  // The third run starts from a lit list emptied after a restart, and it still refuses 13, so the
  // show-once list has to survive a session that did not touch it.
  RedDotRun third(dir.Path(), true);
  EXPECT_TRUE(third.dots->RedAllOpenId().empty()) << "cleared dots must not light again at the next start";
  third.Open(13);
  third.rig.Step();
  EXPECT_FALSE(third.dots->CheckRedDotOpen(13));
}

TEST_F(RedDotTest, AStoredListWithANonNumberKeepsTheIdsBeforeItAndLogsTheRule) {
  {
    RedDotRun first(dir.Path(), false);
    // The bad text is written straight into the record, past the manager, and no event follows
    // that could make the manager write its own list over it.
    first.Profile().ChangeStringValue(IdType::RedDot, "3|x|5", true, false);
    first.rig.store->Save(game::UserDataType::PlayerProfile);
  }
  // Dropping the earlier captures ties the error checked below to the second run's reading of the
  // list.
  sl::Log::ClearCaptured();
  RedDotRun second(dir.Path(), true);
  // Reading stops at the first entry that is not a number: from "3|x|5" the 3 is kept, and the 5
  // is lost although it is valid.
  EXPECT_EQ(second.dots->RedAllOpenId(), (std::vector<int>{3}));
  EXPECT_TRUE(sl::Log::CapturedContains("数据3|x|5不符合规则", sl::LogLevel::Error));
}

// ---- widgets ----

class RedDotWidgetTest : public RedDotTest {
 protected:
  // The fixture's folder is a base-class member and so exists before the run is built. The stepper
  // lets the driver advance frames through the rig, which keeps the manual clock and the runtime
  // moving together.
  RedDotWidgetTest() : run(dir.Path(), false) { driver.SetStepper([this] { run.rig.Step(); }); }

  // A canvas with the widgets of `nodes` (layout JSON of the children).
  sl::GameObject* Build(const std::string& nodes) {
    // `nodes` is pasted inside the children array, so several widgets must be joined with commas
    // and none may trail.
    std::string text = R"({"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [)" + nodes + "]}";
    std::string error;
    auto desc = sl::LayoutLoader::Parse(text, "test", error);
    EXPECT_NE(desc, nullptr) << error;
    sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(*run.scene, *desc);
    // The caller gets an instance of the template, not the template itself, and one frame passes
    // before it is used.
    sl::GameObject* panel = run.scene->Instantiate(tmpl);
    run.rig.Step();
    return panel;
  }
  static std::string Widget(const std::string& name, const std::string& settings, float x = 0) {
    // `settings` is pasted after a comma as further members of the RedDotItem, so it must hold at
    // least one member and end without a comma. Dot starts inactive, so seeing it active means the
    // widget turned it on, and it takes no raycasts, leaving clicks to the widget beneath.
    return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) +
           R"(, 0], "sizeDelta": [100, 60]}, "components": [{"type": "Image"}, {"type": "RedDotItem", )" + settings +
           R"(}], "children": [{"name": "Dot", "active": false, "components": [{"type": "Image", "raycastTarget": false}]}]})";
  }
  static bool Shown(sl::GameObject* panel, const std::string& name) { return panel->Find(name + "/Dot")->ActiveSelf(); }

  RedDotRun run;
  sl::UITestDriver driver{*run.scene};
};

// `lit` needs at least one id, because the trace message reads its first element.
struct GroupCase {
  int id;
  const char* layoutLeaves;  // JSON array
  std::vector<int> lit;
  bool shown;
};

// A group's ids come from a built-in range, from the layout's list, or from both. Id 6 with "[3]"
// shows for 3 and for 100 and 199 but not for 200, while id 4 has no range and shows for 8 only
// because its list names it.
TEST_F(RedDotWidgetTest, GroupWidgetsShowWhileAnyIdOfTheirRangesOrListIsLit) {
  const std::vector<GroupCase> cases = {
      {5, "[]", {150}, true},   {5, "[]", {950}, false},  {5, "[]", {899}, true},  {5, "[]", {99}, false},
      {6, "[3]", {3}, true},    {6, "[3]", {100}, true},  {6, "[3]", {199}, true}, {6, "[3]", {200}, false},
      {7, "[]", {250}, true},   {7, "[]", {199}, false},  {17, "[]", {300}, true}, {18, "[]", {499}, true},
      {19, "[]", {600}, false}, {20, "[]", {650}, true},  {21, "[]", {700}, true}, {22, "[]", {899}, true},
      {22, "[]", {900}, false}, {4, "[]", {150}, false},  {4, "[1, 8]", {8}, true},
      // 501 is show-once for a new player: lit or not, it never shows.
      {19, "[]", {501}, false},
  };
  std::string nodes;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i) nodes += ",";
    // All widgets share the default position and overlap, which is harmless here because nothing
    // is clicked.
    nodes += Widget("G" + std::to_string(i), R"("redDotType": "Middle", "RedDot": "Dot", "Id": )" +
                                                 std::to_string(cases[i].id) + R"(, "LeavesNodeId": )" +
                                                 cases[i].layoutLeaves);
  }
  sl::GameObject* panel = Build(nodes);
  for (size_t i = 0; i < cases.size(); ++i) {
    const GroupCase& c = cases[i];
    SCOPED_TRACE("Id " + std::to_string(c.id) + " lit " + std::to_string(c.lit[0]));
    // The previous case's ids are cleared as plain ones. Clearing them as show-once would keep
    // them dark later: 899 is lit for Id 5 and again for Id 22.
    for (int id : run.dots->RedAllOpenId()) run.dots->CloseRedDot(id, false);
    for (int id : c.lit) run.Open(id);
    run.rig.Step(2);  // the light, then the widgets' redraw
    EXPECT_EQ(Shown(panel, "G" + std::to_string(i)), c.shown);
  }
}

TEST_F(RedDotWidgetTest, ALeafClearsItsIdWhenItsButtonIsClickedAndAGroupClearsNothing) {
  // The widgets are 100 wide and 200 apart, so a click lands on one of them. The type may be given
  // by name or by number: "Once" uses 2 and behaves as a leaf.
  sl::GameObject* panel = Build(
      Widget("Leaf", R"("redDotType": "Leaves", "Id": 11, "RedDot": "Dot", "m_Button": ".")", -200) + "," +
      Widget("Once", R"("redDotType": 2, "Id": 14, "RedDot": "Dot", "m_Button": ".", "OnlyOneTime": true)", 0) + "," +
      Widget("Root", R"("redDotType": "Root", "Id": 11, "RedDot": "Dot", "m_Button": ".", "LeavesNodeId": [11, 14])", 200));
  for (int id : {11, 14}) run.Open(id);
  run.rig.Step(2);
  EXPECT_TRUE(Shown(panel, "Leaf"));
  EXPECT_TRUE(Shown(panel, "Once"));
  EXPECT_TRUE(Shown(panel, "Root"));

  ASSERT_TRUE(driver.Click(panel->Find("Root")));
  EXPECT_TRUE(run.dots->CheckRedDotOpen(11)) << "a group widget's click clears nothing";

  ASSERT_TRUE(driver.Click(panel->Find("Leaf")));
  EXPECT_FALSE(run.dots->CheckRedDotOpen(11)) << "the click clears at once";
  // The id is already cleared, but the dot is redrawn through an event, so the widget needs this
  // frame before it can be checked.
  run.rig.Step();
  EXPECT_FALSE(Shown(panel, "Leaf"));
  EXPECT_TRUE(Shown(panel, "Root")) << "14 is still lit";

  // With 11 gone, 14 was the last id holding Root lit, so this click also darkens the group.
  ASSERT_TRUE(driver.Click(panel->Find("Once")));
  run.rig.Step();
  EXPECT_FALSE(Shown(panel, "Root"));
  run.Open(14);
  run.Open(11);
  run.rig.Step(2);
  EXPECT_FALSE(Shown(panel, "Once")) << "a show-once leaf never lights again";
  EXPECT_TRUE(Shown(panel, "Leaf")) << "a plain leaf lights again";
  // 14 was cleared through the OnlyOneTime leaf and is appended to the four initial ids; 11 was
  // cleared through a plain leaf and is absent.
  EXPECT_EQ(run.StoredLists().second, "101|201|501|601|14");
}

TEST_F(RedDotWidgetTest, AWidgetWithoutDotOrButtonWorksAndAGoneWidgetNoLongerListens) {
  // "Bare" sets neither RedDot nor m_Button, and shares id 1 with a complete leaf whose dot proves
  // that the light event was still handled.
  sl::GameObject* panel = Build(R"({"name": "Bare", "components": [{"type": "RedDotItem", "redDotType": "Leaves", "Id": 1}]},)" +
                                Widget("Leaf", R"("redDotType": "Leaves", "Id": 1, "RedDot": "Dot")"));
  auto& pool = run.rig.Events();
  int listening = pool.Count(game::RedDotItemCheckEventArgs::EventId());
  // One handler per widget is the baseline that gives the zero after the destroy its meaning.
  EXPECT_EQ(listening, 2);
  run.Open(1);
  run.rig.Step(2);
  EXPECT_TRUE(Shown(panel, "Leaf"));
  panel->Find("Bare")->GetComponent<game::RedDotItem>()->Click();  // no dot, no button: just clears
  EXPECT_FALSE(run.dots->CheckRedDotOpen(1));
  // The handlers are counted after a frame has followed the destroy.
  run.scene->Destroy(panel);
  run.rig.Step();
  EXPECT_EQ(pool.Count(game::RedDotItemCheckEventArgs::EventId()), 0);
  run.Open(1);
  run.rig.Step(2);  // a redraw reaching a destroyed widget would crash here
  EXPECT_TRUE(run.dots->CheckRedDotOpen(1));
}

}  // namespace
