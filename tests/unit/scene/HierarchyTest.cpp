/*
 * Checks the object tree: the active state of objects and the callbacks it causes, lookups by
 * path, name and type, sibling order, and moves to another parent. The tests build a small tree in
 * the fixture's scene, change it, and compare either the tree or the journal, where Probe
 * components record their callbacks as "tag.Callback". The journal keeps growing within a test, so
 * it is cleared before a step whose callbacks are to be compared alone. Activation callbacks
 * arrive inside the call that causes them, while the removal of destroyed objects needs a Frame().
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace scenetest {
namespace {

using sl::GameObject;

class SceneHierarchy : public SceneTest {};

TEST_F(SceneHierarchy, ActiveInHierarchyFollowsEveryAncestor) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = a->CreateChild("b");
  GameObject* c = b->CreateChild("c");
  EXPECT_TRUE(c->ActiveInHierarchy());

  // An object is active in the hierarchy only if its own flag and those of all its ancestors are
  // on. One switch at the top therefore turns off b and c, whose own flags stay true.
  a->SetActive(false);
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_TRUE(b->ActiveSelf()) << "only the object switched off changes its own flag";

  // Switching a child off under an inactive parent is remembered: it stays off
  // when the parent comes back.
  b->SetActive(false);
  a->SetActive(true);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  // With a on again, b's own flag was the last thing holding c down. The flag of c was never
  // touched, so this one call brings it back.
  b->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST_F(SceneHierarchy, ActivationCallsRunParentFirstAndAwakeOnlyOnce) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  // Both objects are already active, so each AddComponent runs Awake and OnEnable before it
  // returns. The order here comes from the order of these two calls; the toggles below show that a
  // single switch visits the parent before the child.
  parent->AddComponent<Probe>(&journal, "p");
  child->AddComponent<Probe>(&journal, "c");
  EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));

  journal.clear();
  parent->SetActive(false);
  EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));

  journal.clear();
  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable"}));

  // Setting the same state again calls nothing.
  journal.clear();
  parent->SetActive(true);
  child->SetActive(true);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SceneHierarchy, BehaviourOnAnInactiveObjectWakesWhenTheObjectFirstBecomesActive) {
  GameObject* parent = scene.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = parent->CreateChild("child");
  auto* probe = child->AddComponent<Probe>(&journal, "c");
  auto* disabled = child->AddComponent<Probe>(&journal, "d");
  disabled->SetEnabled(false);
  EXPECT_TRUE(journal.empty()) << "nothing wakes under an inactive parent";

  // Each behaviour finishes its own Awake and OnEnable before the next one on the object begins,
  // so c.OnEnable comes before d.Awake.
  parent->SetActive(true);
  // A disabled behaviour still wakes, but is not enabled.
  EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "d.Awake"}));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
  EXPECT_FALSE(disabled->IsActiveAndEnabled());

  journal.clear();
  // On an active object SetEnabled calls back at once. Awake has already run and is not repeated.
  disabled->SetEnabled(true);
  EXPECT_EQ(journal, (Journal{"d.OnEnable"}));
  journal.clear();
  disabled->SetEnabled(false);
  EXPECT_EQ(journal, (Journal{"d.OnDisable"}));
}

TEST_F(SceneHierarchy, ObjectSwitchedOffInsideItsOwnOnEnableEndsUpConsistent) {
  GameObject* parent = scene.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = parent->CreateChild("child");
  auto* first = parent->AddComponent<Probe>(&journal, "p");
  child->AddComponent<Probe>(&journal, "c");
  // The handler switches the object off only on its first call. Without this guard the second
  // activation below would be undone as well and the child could never wake.
  bool once = true;
  first->onEnable = [&](Probe& self) {
    if (once) {
      once = false;
      self.Owner().SetActive(false);
    }
  };

  // The handler calls SetActive(false) while this call is still under way. After p.OnEnable the
  // walk has to look at the active state again before it goes down to the child; if it relied on
  // the state at the start, it would wake c under an inactive parent.
  parent->SetActive(true);
  // The child never came alive: its parent went off before its turn.
  EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  EXPECT_FALSE(parent->ActiveInHierarchy());
  EXPECT_FALSE(child->ActiveInHierarchy());

  journal.clear();
  // The child's Awake was only put off, so it runs now, while p has already woken and gets just
  // OnEnable.
  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.Awake", "c.OnEnable"}));
  EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(SceneHierarchy, FindFollowsPathsOfExactNames) {
  GameObject* form = scene.CreateObject("form");
  GameObject* window = form->CreateChild("window");
  GameObject* title = window->CreateChild("Titile");
  GameObject* hidden = window->CreateChild("hidden");
  hidden->SetActive(false);
  GameObject* deep = hidden->CreateChild("deep");
  // Two rows share a name; only the second one has a cell.
  form->CreateChild("row");
  GameObject* row2 = form->CreateChild("row");
  GameObject* cell = row2->CreateChild("cell");

  // Paths are relative to form, so its own name is not part of them. An empty step, from an empty
  // path or from a leading, trailing or double slash, matches nothing and is not skipped over.
  struct Case {
    const char* path;
    GameObject* expected;
  };
  const Case cases[] = {
      {"window", window},
      {"window/Titile", title},
      {"window/hidden/deep", deep},  // inactive objects are found too
      {"row/cell", cell},            // the search goes on into the next "row"
      {"Titile", nullptr},           // one step looks at children only
      {"Window", nullptr},           // names are exact
      {"window/Missing", nullptr},
      {"", nullptr},
      {"window/", nullptr},
      {"/window", nullptr},
      {"window//Titile", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(form->Find(c.path), c.expected) << "path \"" << c.path << "\"";
  }

  // This search takes a single name and looks at any depth, inactive branches included: "deep"
  // lies under the inactive "hidden".
  EXPECT_EQ(form->FindChildRecursive("deep"), deep);
  EXPECT_EQ(form->FindChildRecursive("cell"), cell);
  EXPECT_EQ(form->FindChildRecursive("form"), nullptr) << "the object itself is not its own descendant";

  // A path given to the scene starts with the name of a root, so "window", which is a child, is
  // not found there.
  EXPECT_EQ(scene.Find("form/window/Titile"), title);
  EXPECT_EQ(scene.FindRoot("form"), form);
  EXPECT_EQ(scene.Find("window"), nullptr);
}

TEST_F(SceneHierarchy, LookupsSkipADestroyedObjectSoItsSameFrameReplacementIsFound) {
  GameObject* form = scene.CreateObject("form");
  GameObject* oldMask = form->CreateChild("mask");
  oldMask->AddComponent<Probe>();
  // Destroy only marks the object here. Lookups by name or type pass over marked objects, but
  // ChildCount still counts them until the frame removes them, so code that walks children by
  // index can meet a dying one.
  sl::Destroy(oldMask);
  GameObject* newMask = form->CreateChild("mask");
  newMask->AddComponent<Probe>();

  EXPECT_EQ(form->Find("mask"), newMask);
  EXPECT_EQ(form->FindChildRecursive("mask"), newMask);
  EXPECT_EQ(form->GetComponentsInChildren<Probe>().size(), 1u);
  // Until the Destroys phase the old one is still a child.
  EXPECT_EQ(form->ChildCount(), 2u);
  Frame();
  EXPECT_EQ(form->ChildCount(), 1u);
  EXPECT_EQ(form->GetChild(0), newMask);
}

TEST_F(SceneHierarchy, SiblingOrderCanBeChanged) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* a = parent->CreateChild("a");
  GameObject* b = parent->CreateChild("b");
  GameObject* c = parent->CreateChild("c");
  // Joins the one-letter names in child order, so that a whole order can be compared as one
  // string.
  auto names = [&] {
    std::string s;
    for (GameObject* o : parent->Children()) s += o->Name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  c->SetAsFirstSibling();
  EXPECT_EQ(names(), "cab");
  EXPECT_EQ(c->SiblingIndex(), 0);
  c->SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  // The index is the place the object has after the move: a goes from 0 to 1 and "abc" becomes
  // "bac". Indexes out of range are clamped, so 99 means last ("bca") and -5 means first ("abc").
  a->SetSiblingIndex(1);
  EXPECT_EQ(names(), "bac");
  a->SetSiblingIndex(99);
  EXPECT_EQ(names(), "bca");
  a->SetSiblingIndex(-5);
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(b->SiblingIndex(), 1);

  // Roots have an order too.
  GameObject* r1 = scene.FindRoot("parent");
  GameObject* r2 = scene.CreateObject("second");
  r2->SetAsFirstSibling();
  EXPECT_EQ(scene.RootObjects(), (std::vector<GameObject*>{r2, r1}));
}

TEST_F(SceneHierarchy, SetParentMovesTheObjectAndFollowsTheNewParentsActiveState) {
  GameObject* shown = scene.CreateObject("shown");
  GameObject* hidden = scene.CreateObject("hidden");
  hidden->SetActive(false);
  GameObject* item = shown->CreateChild("item");
  item->AddComponent<Probe>(&journal, "i");
  journal.clear();

  // The item's own flag does not change. Its state in the hierarchy does, so OnDisable runs inside
  // SetParent.
  EXPECT_TRUE(item->SetParent(hidden));
  EXPECT_EQ(item->Parent(), hidden);
  EXPECT_EQ(shown->ChildCount(), 0u);
  EXPECT_EQ(journal, (Journal{"i.OnDisable"}));

  journal.clear();
  // A null parent makes the object a root. It is active again and gets OnEnable, but no second
  // Awake.
  EXPECT_TRUE(item->SetParent(nullptr));
  EXPECT_EQ(item->Parent(), nullptr);
  EXPECT_EQ(scene.FindRoot("item"), item);
  EXPECT_EQ(journal, (Journal{"i.OnEnable"}));
  EXPECT_EQ(item->Path(), "item");
}

TEST_F(SceneHierarchy, SetParentRefusesCyclesAndDestroyedObjects) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = a->CreateChild("b");
  GameObject* c = b->CreateChild("c");

  // c is two levels below a, so the check has to follow the whole chain of ancestors and not just
  // compare the direct parent. A refused move leaves the tree as it was.
  EXPECT_FALSE(a->SetParent(c));
  EXPECT_FALSE(a->SetParent(a));
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(c->Path(), "a/b/c");
  EXPECT_TRUE(sl::Log::CapturedContains("cannot be moved under itself", sl::LogLevel::Warning));

  sl::Destroy(c);
  EXPECT_FALSE(c->SetParent(a));
  EXPECT_EQ(c->Parent(), b);
}

TEST_F(SceneHierarchy, AnObjectMovedUnderADyingParentGoesWithIt) {
  GameObject* doomed = scene.CreateObject("doomed");
  GameObject* mover = scene.CreateObject("mover");
  sl::WeakRef<GameObject> moverRef(mover);
  sl::Destroy(doomed);
  // Destroy has already marked the subtree of doomed, and mover was not in it then. SetParent
  // itself has to pass the mark on, or a live object would hang under a parent about to be
  // removed.
  mover->SetParent(doomed);
  EXPECT_TRUE(mover->IsDestroyed());
  Frame();
  EXPECT_FALSE(moverRef);
  EXPECT_TRUE(scene.RootObjects().empty());
}

TEST_F(SceneHierarchy, ComponentLookupsByTypeAndActiveState) {
  GameObject* root = scene.CreateObject("root");
  GameObject* on = root->CreateChild("on");
  GameObject* off = root->CreateChild("off");
  off->SetActive(false);
  auto* onProbe = on->AddComponent<Probe>(nullptr, "on");
  auto* offProbe = off->AddComponent<Probe>(nullptr, "off");
  auto* disabledProbe = on->AddComponent<Probe>(nullptr, "disabled");
  disabledProbe->SetEnabled(false);

  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), onProbe);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{onProbe, disabledProbe}))
      << "disabled behaviours on active objects count, inactive objects do not";
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{onProbe, disabledProbe, offProbe}));
  // The starting object is held to the same rule as its descendants: off has a probe of its own,
  // but being inactive it is searched only when inactive objects are asked for.
  EXPECT_EQ(off->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(off->GetComponentInChildren<Probe>(true), offProbe);
  EXPECT_EQ(on->GetComponents<Probe>().size(), 2u);
  // The search upwards starts at the object itself, so it finds the transform of on and not the
  // one of root.
  EXPECT_EQ(on->GetComponentInParent<sl::RectTransform>(), &on->Transform());
  EXPECT_EQ(on->GetComponent<sl::Behaviour>(), onProbe);

  // Every object has exactly one rect transform, which cannot be removed.
  EXPECT_EQ(on->AddComponent<sl::RectTransform>(), &on->Transform());
  EXPECT_FALSE(on->RemoveComponent<sl::RectTransform>());
  EXPECT_EQ(on->GetComponents<sl::RectTransform>().size(), 1u);

  // Removes the first match only, which is onProbe. The lookup then reaches the second probe at
  // once, without a frame in between.
  EXPECT_TRUE(on->RemoveComponent<Probe>());
  EXPECT_EQ(on->GetComponent<Probe>(), disabledProbe) << "a removed component is no longer found";
}

}  // namespace
}  // namespace scenetest
