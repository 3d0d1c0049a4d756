// Pointer dispatch: which object a press, a click and a drag go to.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DragPassThrough.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HitTestFilter.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIRaycaster.h"

namespace uitest_support {
namespace {

using Clicks = std::vector<std::string>;

class Dispatch : public UiTest {};

TEST_F(Dispatch, HigherCanvasOrderWinsWhateverTheHierarchyOrder) {
  Clicks clicks;
  // Created first but drawn above: its order is higher.
  sl::GameObject* top = MakeCanvas("Top", 10);
  sl::GameObject* bottom = MakeCanvas("Bottom", 0);
  MakeButton(top, "TopBtn", 100, 100, 200, 200, &clicks);
  MakeButton(bottom, "BottomBtn", 100, 100, 200, 200, &clicks);

  EXPECT_TRUE(driver.Click("Top/TopBtn"));
  EXPECT_EQ(clicks, (Clicks{"TopBtn"}));

  // Reorder: now the other canvas is on top for the same point.
  top->GetComponent<sl::Canvas>()->SetSortingOrder(-1);
  clicks.clear();
  EXPECT_FALSE(driver.Click("Top/TopBtn")) << "the press lands on the other canvas";
  EXPECT_EQ(clicks, (Clicks{"BottomBtn"}));

  // A canvas whose raycaster is switched off is drawn but never hit.
  top->GetComponent<sl::Canvas>()->SetSortingOrder(10);
  auto* raycaster = top->AddComponent<sl::GraphicRaycaster>();
  clicks.clear();
  driver.ClickAt({200, 200});
  raycaster->SetEnabled(false);
  driver.ClickAt({200, 200});
  EXPECT_EQ(clicks, (Clicks{"TopBtn", "BottomBtn"}));
}

TEST_F(Dispatch, EqualOrdersAndNestedCanvasesFollowTheirSortingRules) {
  Clicks clicks;
  sl::GameObject* a = MakeCanvas("A", 5);
  sl::GameObject* b = MakeCanvas("B", 5);
  MakeButton(a, "Btn", 0, 0, 100, 100, &clicks);
  MakeButton(b, "Btn", 0, 0, 100, 100, &clicks);
  driver.ClickAt({50, 50});
  EXPECT_EQ(clicks, (Clicks{"Btn"}));
  EXPECT_EQ(input.Raycast({50, 50})->Parent(), b) << "equal orders: the later canvas is on top";

  // A nested canvas that overrides the sorting sorts on its own order; one
  // that does not stays part of its parent canvas.
  sl::GameObject* nested = MakeCanvas("Nested", -100, b);
  MakeImage(nested, "Cover", 0, 0, 100, 100);
  EXPECT_EQ(input.Raycast({50, 50})->Parent(), b) << "order -100 lies below both canvases";
  nested->GetComponent<sl::Canvas>()->SetOverrideSorting(false);
  EXPECT_EQ(input.Raycast({50, 50})->Name(), "Cover") << "part of B now, and later in its hierarchy";
}

TEST_F(Dispatch, LaterSiblingsAndChildrenLieOnTopAndClicksBubbleToTheButton) {
  Clicks clicks;
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::Button* first = MakeButton(canvas, "First", 0, 0, 300, 300, &clicks);
  MakeButton(canvas, "Second", 100, 100, 300, 300, &clicks);
  // A label inside the first button: hits on it go to its button.
  sl::GameObject* label = MakeImage(&first->Owner(), "Label", 10, 10, 50, 50);

  driver.ClickAt({150, 150});  // both overlap: the later sibling wins
  driver.ClickAt({50, 50});    // only the first
  driver.ClickAt({30, 30});    // on the label inside the first
  EXPECT_EQ(clicks, (Clicks{"Second", "First", "First"}));
  EXPECT_EQ(input.Raycast({30, 30}), label);

  // Inactive objects and disabled graphics are not hit.
  label->SetActive(false);
  EXPECT_EQ(input.Raycast({30, 30}), &first->Owner());
  first->Owner().GetComponent<sl::Image>()->SetRaycastTarget(false);
  EXPECT_EQ(input.Raycast({30, 30}), nullptr);
  EXPECT_EQ(input.Raycast({999, 999}), nullptr);
}

TEST_F(Dispatch, EventsAreDispatchedAtTheNextStepNotWhenQueued) {
  Clicks clicks;
  MakeButton(MakeCanvas("Root"), "Btn", 0, 0, 100, 100, &clicks);
  input.QueuePointerDown({50, 50});
  input.QueuePointerUp({50, 50});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(input.PendingCount(), 2u);
  Frame();
  EXPECT_EQ(clicks, (Clicks{"Btn"}));
  EXPECT_EQ(input.PendingCount(), 0u);
}

TEST_F(Dispatch, ARefusingFilterPassesTheHitToWhatLiesBelow) {
  Clicks clicks;
  sl::GameObject* below = MakeCanvas("Below", 0);
  MakeButton(below, "Target", 400, 400, 200, 200, &clicks);
  // A full-screen layer above with a hole over the target, like a tutorial.
  sl::GameObject* layer = MakeCanvas("Guide", 100);
  MakeButton(layer, "Dim", 0, 0, 1000, 1000, &clicks);
  auto* filter = layer->AddComponent<sl::HitTestFilter>();
  sl::Rect hole(400, 400, 200, 200);
  filter->SetFilter([hole](sl::Vec2 p) { return !hole.Contains(p); });

  driver.ClickAt({500, 500});  // in the hole: the target below
  driver.ClickAt({100, 100});  // outside: the layer takes it
  EXPECT_EQ(clicks, (Clicks{"Target", "Dim"}));

  // A filter that throws is logged and accepts the hit.
  filter->SetFilter([](sl::Vec2) -> bool { throw std::runtime_error("broken"); });
  clicks.clear();
  driver.ClickAt({500, 500});
  EXPECT_EQ(clicks, (Clicks{"Dim"}));
  EXPECT_TRUE(sl::Log::CapturedContains("broken", sl::LogLevel::Error));
}

TEST_F(Dispatch, CanvasGroupsBlockRaycastsAndInteractionBelowThem) {
  Clicks clicks;
  sl::GameObject* below = MakeCanvas("Below", 0);
  MakeButton(below, "Back", 0, 0, 1000, 1000, &clicks);
  sl::GameObject* form = MakeCanvas("Form", 10);
  sl::GameObject* panel = form->CreateChild("Panel");
  Place(panel, 0, 0, 1000, 1000);
  MakeButton(panel, "Ok", 100, 100, 200, 200, &clicks);
  auto* group = panel->AddComponent<sl::CanvasGroup>();

  driver.Click("Form/Panel/Ok");
  EXPECT_EQ(clicks, (Clicks{"Ok"}));

  // Not interactable: the button is hit but ignores the click.
  group->SetInteractable(false);
  clicks.clear();
  EXPECT_TRUE(driver.Click("Form/Panel/Ok"));
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(panel->Find("Ok")->GetComponent<sl::Button>()->IsInteractable());

  // Not blocking raycasts: the hit passes through to the form below.
  group->SetInteractable(true);
  group->SetBlocksRaycasts(false);
  clicks.clear();
  EXPECT_FALSE(driver.Click("Form/Panel/Ok"));
  EXPECT_EQ(clicks, (Clicks{"Back"}));

  // A nested group that ignores its parents takes the chain afresh.
  sl::GameObject* okObj = panel->Find("Ok");
  auto* own = okObj->AddComponent<sl::CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  clicks.clear();
  driver.Click("Form/Panel/Ok");
  EXPECT_EQ(clicks, (Clicks{"Ok"}));

  // Alpha multiplies down the tree.
  group->SetAlpha(0.5f);
  own->SetIgnoreParentGroups(false);
  own->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(sl::CanvasGroup::EffectiveAlpha(*okObj), 0.25f);
}

TEST_F(Dispatch, MasksClipHitsToTheirRectangle) {
  Clicks clicks;
  sl::GameObject* canvas = MakeCanvas("Root");
  MakeButton(canvas, "Back", 0, 0, 1000, 1000, &clicks);
  sl::GameObject* view = MakeImage(canvas, "View", 100, 100, 200, 200);
  view->GetComponent<sl::Image>()->SetRaycastTarget(false);
  view->AddComponent<sl::RectMask2D>();
  // A button that sticks out of the view on the right.
  MakeButton(view, "Wide", 100, 0, 300, 200, &clicks);

  driver.ClickAt({250, 200});  // inside the view and the button
  driver.ClickAt({350, 200});  // on the button, outside the view
  EXPECT_EQ(clicks, (Clicks{"Wide", "Back"}));

  view->GetComponent<sl::RectMask2D>()->SetEnabled(false);
  clicks.clear();
  driver.ClickAt({350, 200});
  EXPECT_EQ(clicks, (Clicks{"Wide"}));
}

TEST_F(Dispatch, ADisabledButtonSkipsItsClickWhileItsTriggerStillFires) {
  Clicks clicks;
  sl::Button* btn = MakeButton(MakeCanvas("Root"), "Login", 0, 0, 200, 100, &clicks);
  auto* trigger = btn->Owner().AddComponent<sl::EventTrigger>();
  trigger->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { clicks.push_back("trigger"); });

  struct Case {
    const char* what;
    bool interactable;
    bool enabled;
    Clicks expected;
  };
  const Case cases[] = {
      {"interactable", true, true, {"Login", "trigger"}},
      {"not interactable", false, true, {"trigger"}},
      {"button switched off", true, false, {"trigger"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    btn->SetInteractable(c.interactable);
    btn->SetEnabled(c.enabled);
    clicks.clear();
    driver.Click("Root/Login");
    EXPECT_EQ(clicks, c.expected);
  }
  // Both off: nothing at all.
  trigger->SetEnabled(false);
  clicks.clear();
  driver.Click("Root/Login");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Dispatch, ClickEntriesAddUpAndCanBeRemovedByKindOrAll) {
  sl::GameObject* o = MakeImage(MakeCanvas("Root"), "Btn", 0, 0, 100, 100);
  auto* t = o->AddComponent<sl::EventTrigger>();
  Clicks got;
  t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { got.push_back("one"); });
  t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { got.push_back("two"); });
  t->AddEntry(sl::EventTriggerType::PointerDown, [&](sl::PointerEventData&) { got.push_back("down"); });
  t->AddEntry(sl::EventTriggerType::PointerUp, [&](sl::PointerEventData&) { got.push_back("up"); });
  EXPECT_EQ(t->AddEntry(sl::EventTriggerType::PointerClick, nullptr), 0) << "an empty callback adds nothing";

  driver.Click("Root/Btn");
  EXPECT_EQ(got, (Clicks{"down", "up", "one", "two"}));

  EXPECT_EQ(t->RemoveEntries(sl::EventTriggerType::PointerClick), 2);
  got.clear();
  driver.Click("Root/Btn");
  EXPECT_EQ(got, (Clicks{"down", "up"}));

  t->Clear();
  EXPECT_EQ(t->EntryCount(), 0u);
  got.clear();
  driver.Click("Root/Btn");
  EXPECT_TRUE(got.empty());

  // A throwing entry is logged and the next still runs; one that clears the
  // trigger while it runs stops the entries it removed.
  t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { throw std::runtime_error("oops"); });
  t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) {
    got.push_back("clearing");
    t->Clear();
    t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { got.push_back("new"); });
  });
  t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { got.push_back("cleared"); });
  driver.Click("Root/Btn");
  EXPECT_EQ(got, (Clicks{"clearing"})) << "removed entries are skipped, added ones wait";
  EXPECT_TRUE(sl::Log::CapturedContains("oops", sl::LogLevel::Error));
  got.clear();
  driver.Click("Root/Btn");
  EXPECT_EQ(got, (Clicks{"new"}));
}

TEST_F(Dispatch, AClickNeedsTheReleaseOverThePressedObject) {
  Clicks clicks;
  sl::GameObject* canvas = MakeCanvas("Root");
  MakeButton(canvas, "A", 0, 0, 100, 100, &clicks);
  MakeButton(canvas, "B", 200, 0, 100, 100, &clicks);
  input.QueuePointerDown({50, 50});
  input.QueuePointerUp({250, 50});
  Frame();
  input.QueuePointerDown({50, 50});
  input.QueuePointerUp({500, 500});
  Frame();
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(canvas->Find("A")->GetComponent<sl::Button>()->IsPressed()) << "the press ended anyway";
}

// Writes what a drag handler receives.
class DragProbe : public sl::Cloneable<DragProbe, sl::Behaviour>,
                  public sl::IBeginDragHandler,
                  public sl::IDragHandler,
                  public sl::IEndDragHandler {
 public:
  explicit DragProbe(Clicks* log = nullptr) : log_(log) {}
  void OnBeginDrag(sl::PointerEventData& e) override { Note("begin", e); }
  void OnDrag(sl::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(sl::PointerEventData& e) override { Note("end", e); }
  sl::Vec2 last;

 private:
  void Note(const char* what, sl::PointerEventData& e) {
    if (log_) log_->push_back(std::string(what) + "@" + Owner().Name());
    last = e.position;
  }
  Clicks* log_;
};

TEST_F(Dispatch, ADragBeginsAtTheThresholdAndThenNoClickFollows) {
  Clicks log;
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::GameObject* list = MakeImage(canvas, "List", 0, 0, 500, 500);
  list->AddComponent<DragProbe>(&log);
  sl::GameObject* cell = MakeImage(list, "Cell", 0, 0, 200, 100);
  auto* trigger = cell->AddComponent<sl::EventTrigger>();
  trigger->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { log.push_back("click@Cell"); });
  input.SetDragThreshold(10);

  // Below the threshold: no drag, and the release still clicks.
  driver.DragAt({100, 50}, {6, 6}, 2);
  EXPECT_EQ(log, (Clicks{"click@Cell"}));

  // Beyond it: the drag goes to the nearest drag handler (the list, above
  // the cell whose trigger has click entries only) and the click is dropped.
  log.clear();
  driver.DragAt({100, 50}, {0, 40}, 4);
  EXPECT_EQ(log, (Clicks{"begin@List", "drag@List", "drag@List", "drag@List", "drag@List", "end@List"}))
      << "the first move (10 px) reaches the threshold and drags at once";

  // A trigger with drag entries of its own takes the drag; with a
  // pass-through the list still gets it too.
  trigger->AddEntry(sl::EventTriggerType::Drag, [&](sl::PointerEventData&) { log.push_back("drag@Cell"); });
  log.clear();
  driver.DragAt({100, 50}, {0, 20}, 2);
  EXPECT_EQ(log, (Clicks{"drag@Cell", "drag@Cell"}));
  auto* pass = cell->AddComponent<sl::DragPassThrough>();
  log.clear();
  input.QueuePointerDown({100, 50});
  input.QueuePointerMove({100, 70});
  Frame();
  EXPECT_TRUE(pass->IsDragging());
  input.QueuePointerUp({100, 80});
  Frame();
  EXPECT_FALSE(pass->IsDragging());
  EXPECT_EQ(log, (Clicks{"begin@List", "drag@Cell", "drag@List", "drag@Cell", "drag@List", "end@List"}));
}

TEST_F(Dispatch, TheBackKeyIsLatchedForOneFrame) {
  EXPECT_FALSE(input.BackKeyDown());
  input.QueueKey(sl::Key::Escape);
  EXPECT_FALSE(input.BackKeyDown()) << "not before the step that handles it";
  Frame();
  EXPECT_TRUE(input.BackKeyDown());
  EXPECT_TRUE(input.GetKeyDown(sl::Key::Escape));
  EXPECT_FALSE(input.GetKeyDown(sl::Key::Enter));
  Frame();
  EXPECT_FALSE(input.BackKeyDown());
}

TEST_F(Dispatch, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
  Clicks clicks;
  sl::Button* b = MakeButton(MakeCanvas("Root"), "Btn", 0, 0, 100, 100, &clicks);
  b->onClick.AddListener([] { throw std::runtime_error("listener broke"); });
  b->onClick.AddListener([&] { clicks.push_back("after"); });
  driver.Click("Root/Btn");
  EXPECT_EQ(clicks, (Clicks{"Btn", "after"}));
  EXPECT_TRUE(sl::Log::CapturedContains("listener broke", sl::LogLevel::Error));
}

TEST_F(Dispatch, AHandlerThatDestroysItsOwnObjectEndsThePressCleanly) {
  Clicks clicks;
  sl::Button* b = MakeButton(MakeCanvas("Root"), "Btn", 0, 0, 100, 100, &clicks);
  b->onClick.AddListener([b] { sl::Destroy(&b->Owner()); });
  auto* t = b->Owner().AddComponent<sl::EventTrigger>();
  t->AddEntry(sl::EventTriggerType::PointerClick, [&](sl::PointerEventData&) { clicks.push_back("trigger"); });
  driver.Click("Root/Btn");
  EXPECT_EQ(clicks, (Clicks{"Btn"})) << "components of a destroyed object take no more events";
  Frame();
  EXPECT_EQ(scene.Find("Root/Btn"), nullptr);
  driver.ClickAt({50, 50});
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
}  // namespace uitest_support
