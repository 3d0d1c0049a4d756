/*
 * Checks when callbacks run and when objects go away: the order within a frame, delayed
 * destruction, deep copies of templates, scene loads, and components made by registered name. The
 * tests attach Probe components that write to the fixture's journal, advance the runtime with
 * Frame(), and compare the entries, often cut down to one kind of callback with Only(). A pointer
 * to a destroyed object is good only until the Destroys phase of the frame, so a test that asks
 * about it later takes a WeakRef beforehand. The fixtures for copies and for the registry add
 * their own set-up or clean-up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneTestSupport.h"

namespace scenetest {
namespace {

using sl::GameObject;
using sl::WeakRef;

class SceneLifecycle : public SceneTest {};

TEST_F(SceneLifecycle, StartComesBeforeTheFirstUpdateAndUpdatesGoInCreationOrder) {
  // Created in the order b, a, c, but a is first in the hierarchy.
  GameObject* root = scene.CreateObject("root");
  GameObject* a = root->CreateChild("a");
  GameObject* b = root->CreateChild("b");
  b->AddComponent<Probe>(&journal, "b");
  a->AddComponent<Probe>(&journal, "a");
  root->AddComponent<Probe>(&journal, "c");
  // Adding the probes has already written their Awake and OnEnable entries; clearing leaves only
  // what the frames add. The order expected below is that of the three AddComponent calls, not
  // that of the objects, which were made root, a, b.
  journal.clear();

  Frame();
  // Each kind of callback runs for all behaviours before the next kind begins, so every Start has
  // run before the first Update.
  EXPECT_EQ(journal, (Journal{"b.Start", "a.Start", "c.Start", "b.Update", "a.Update", "c.Update", "b.LateUpdate",
                              "a.LateUpdate", "c.LateUpdate"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (Journal{"b.Update", "a.Update", "c.Update", "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"}))
      << "Start runs once";
}

TEST_F(SceneLifecycle, BehaviourAddedDuringUpdateStartsInTheNextFrame) {
  GameObject* host = scene.CreateObject("host");
  auto* spawner = host->AddComponent<Probe>(&journal, "spawner");
  spawner->onUpdate = [&](Probe& self) {
    // The probe counts an update before it calls the handler, so 1 means the first update. Later
    // updates add no further probes.
    if (self.updates == 1) self.Owner().AddComponent<Probe>(&journal, "late");
  };
  Frame();
  // The late probe is added when the Start calls of this frame are already over. It must not
  // update without having started, so both wait for the next frame.
  EXPECT_EQ(Only(journal, ".Start"), (Journal{"spawner.Start"}));
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"spawner.Update"}));
  journal.clear();
  Frame();
  EXPECT_EQ(Only(journal, ".Start"), (Journal{"late.Start"}));
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"spawner.Update", "late.Update"}));
}

TEST_F(SceneLifecycle, OnlyEnabledBehavioursOnActiveObjectsUpdate) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  // Both probes are added to active objects, so they wake and are enabled first and are switched
  // off only afterwards. Having woken is therefore not enough to get Start.
  auto* disabled = parent->AddComponent<Probe>(&journal, "disabled");
  disabled->SetEnabled(false);
  auto* inactive = child->AddComponent<Probe>(&journal, "inactive");
  child->SetActive(false);
  Frames(2);
  EXPECT_EQ(disabled->updates, 0);
  EXPECT_EQ(inactive->updates, 0);
  EXPECT_TRUE(Only(journal, ".Start").empty()) << "Start waits until the behaviour can update";

  disabled->SetEnabled(true);
  child->SetActive(true);
  journal.clear();
  Frame();
  EXPECT_EQ(Only(journal, ".Start"), (Journal{"disabled.Start", "inactive.Start"}));
  EXPECT_EQ(disabled->updates, 1);
  EXPECT_EQ(inactive->updates, 1);
}

TEST_F(SceneLifecycle, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  GameObject* host = scene.CreateObject("panel");
  auto* broken = host->AddComponent<Probe>(&journal, "broken");
  broken->onUpdate = [](Probe&) { throw std::runtime_error("bad row"); };
  auto* next = host->AddComponent<Probe>(&journal, "next");
  Frames(2);
  EXPECT_EQ(next->updates, 2);
  // The count goes up before the handler throws, so it counts the calls made, not the ones that
  // finished.
  EXPECT_EQ(broken->updates, 2) << "one failure does not silence a behaviour for good";
  // The message names the callback and the owning object, not the probe's tag, and the text of the
  // exception is logged as well.
  EXPECT_TRUE(sl::Log::CapturedContains("Exception in Update of 'panel'", sl::LogLevel::Error));
  EXPECT_TRUE(sl::Log::CapturedContains("bad row", sl::LogLevel::Error));
}

TEST_F(SceneLifecycle, DestroyedObjectStaysUsableUntilTheDestroysPhaseAndTakesItsChildren) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  parent->AddComponent<Probe>(&journal, "p");
  auto* childProbe = child->AddComponent<Probe>(&journal, "c");
  // The killer's probe is added last, so in the second frame the probes of parent and child have
  // already updated when it destroys them.
  GameObject* killer = scene.CreateObject("killer");
  auto* killerProbe = killer->AddComponent<Probe>(&journal, "k");
  Frame();

  // These handles must be taken while the objects are alive. After the Destroys phase the raw
  // pointers dangle, and only the weak handles can still be asked. The life token is kept as a
  // weak_ptr so that holding it does not prolong anything.
  WeakRef<GameObject> parentRef(parent);
  WeakRef<GameObject> childRef(child);
  WeakRef<Probe> probeRef(childProbe);
  std::weak_ptr<void> token = child->LifeToken();

  // Destroyed in the middle of a frame, by a behaviour created after it.
  bool usableLater = false;
  // Destroy marks the whole subtree, components included, before it returns, which is why all
  // three flags can be read inside the handler.
  killerProbe->onUpdate = [&](Probe&) {
    sl::Destroy(parent);
    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_TRUE(childProbe->IsDestroyed());
  };
  // The hook reads the doomed objects in the same frame, before they are freed. The flag starts as
  // false, so the test also fails if the hook does not run.
  int hook = runtime.AddHook(sl::Phase::Tweens, [&] {
    usableLater = parentRef.Get() == parent && parent->Name() == "parent" && probeRef;
  }, "test.check");
  journal.clear();
  Frame();
  // The hook holds references to locals of this test, so it must be gone before they go out of
  // scope.
  runtime.RemoveHook(hook);

  EXPECT_TRUE(usableLater) << "pointers stay good until the Destroys phase";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_TRUE(token.expired());
  EXPECT_EQ(scene.RootObjects(), (std::vector<GameObject*>{killer}));
  EXPECT_EQ(Only(journal, ".LateUpdate"), (Journal{"k.LateUpdate"})) << "dying behaviours do no more work";
  // Both teardown callbacks visit the parent before the child, as activation does.
  EXPECT_EQ(Only(journal, ".OnDisable"), (Journal{"p.OnDisable", "c.OnDisable"}));
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(SceneLifecycle, DestroyedBehaviourThatComesLaterInTheFrameDoesNotUpdate) {
  GameObject* first = scene.CreateObject("first");
  GameObject* second = scene.CreateObject("second");
  auto* killer = first->AddComponent<Probe>(&journal, "first");
  second->AddComponent<Probe>(&journal, "second");
  Frame();
  // Here the killer updates before its victim. The second probe is marked when its turn comes and
  // is passed over, yet it still gets its OnDestroy in this frame.
  killer->onUpdate = [&](Probe&) { sl::Destroy(second); };
  journal.clear();
  Frame();
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"first.Update"}));
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"second.OnDestroy"}));
}

TEST_F(SceneLifecycle, OnDestroyRunsOnlyForBehavioursThatWokeAndMayDestroyMore) {
  // The sleeper is inactive before its probe is added, so the probe never wakes. OnDestroy is the
  // counterpart of Awake and is left out for it.
  GameObject* sleeper = scene.CreateObject("sleeper");
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>(&journal, "sleeper");
  GameObject* owner = scene.CreateObject("owner");
  GameObject* companion = scene.CreateObject("companion");
  companion->AddComponent<Probe>(&journal, "companion");
  auto* ownerProbe = owner->AddComponent<Probe>(&journal, "owner");
  // This Destroy is called while the Destroys phase is running. The phase has to go on until
  // nothing is pending; a single pass over a list fixed at the start would leave the companion for
  // another frame. The journal shows the owner first although the companion was created earlier
  // and its probe added earlier.
  ownerProbe->onDestroy = [&](Probe&) { sl::Destroy(companion); };
  WeakRef<GameObject> companionRef(companion);
  journal.clear();

  sl::Destroy(sleeper);
  sl::Destroy(owner);
  Frame();
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"owner.OnDestroy", "companion.OnDestroy"}));
  EXPECT_FALSE(companionRef) << "what an OnDestroy destroys goes in the same phase";
  EXPECT_TRUE(scene.RootObjects().empty());
}

TEST_F(SceneLifecycle, DestroyingOneComponentLeavesTheObject) {
  GameObject* host = scene.CreateObject("host");
  auto* gone = host->AddComponent<Probe>(&journal, "gone");
  auto* kept = host->AddComponent<Probe>(&journal, "kept");
  WeakRef<Probe> goneRef(gone);
  Frame();
  journal.clear();

  // Only the component is marked. Its object lives on, and lookups pass straight on to the next
  // probe.
  sl::Destroy(gone);
  EXPECT_TRUE(gone->IsDestroyed());
  EXPECT_FALSE(host->IsDestroyed());
  EXPECT_EQ(host->GetComponent<Probe>(), kept);
  Frame();
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"kept.Update"}));
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"gone.OnDestroy"}));
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(host->Components().size(), 2u) << "the rect transform and the kept probe";

  sl::Destroy(&host->Transform());
  Frame();
  EXPECT_EQ(host->Components().size(), 2u) << "the rect transform goes only with its object";
}

// ---------------------------------------------------------------- copies

// Keeps references into its own tree and one outside it.
class Linker : public sl::Cloneable<Linker, sl::Behaviour> {
 public:
  GameObject* label = nullptr;  // inside the template
  Probe* labelProbe = nullptr;  // inside the template
  GameObject* shared = nullptr;  // outside the template
  WeakRef<GameObject> weakLabel;
  GameObject* dying = nullptr;  // inside, destroyed before the copy
  bool awakeSawLabelProbe = false;

  // Called on the copy, whose fields still hold the pointers of the original. Map gives the copied
  // counterpart for a part inside the tree, the same pointer for something outside, and null for a
  // part that was not copied. A new reference field needs a line here, or copies would keep
  // pointing into the template.
  void RemapReferences(const sl::CloneMap& map) override {
    label = map.Map(label);
    labelProbe = map.Map(labelProbe);
    shared = map.Map(shared);
    weakLabel = map.Map(weakLabel);
    dying = map.Map(dying);
  }

 protected:
  // The linker sits on the root of the copy and the label two levels below. The flag becomes true
  // only if the reference was already remapped and the probe is already attached to its owner, so
  // it shows whether Awake waited for the complete tree.
  void Awake() override { awakeSawLabelProbe = labelProbe && labelProbe->Owner().GetComponent<Probe>() == labelProbe; }
};

// Builds a template "Cell" with the children bg/label, an inactive icon and a destroyed part. The
// linker on its root holds one reference of each kind that a copy has to treat differently:
// inside, outside, weak and dying.
class SceneCopies : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    shared = scene.CreateObject("shared");
    cell = scene.CreateTemplate("Cell");
    GameObject* bg = cell->CreateChild("bg");
    GameObject* label = bg->CreateChild("label");
    GameObject* hiddenIcon = cell->CreateChild("icon");
    hiddenIcon->SetActive(false);
    GameObject* dying = cell->CreateChild("dying");
    label->Transform().SetAnchoredPosition({12, 34});
    labelProbe = label->AddComponent<Probe>(&journal, "label");
    linker = cell->AddComponent<Linker>();
    linker->label = label;
    linker->labelProbe = labelProbe;
    linker->shared = shared;
    linker->weakLabel = label;
    linker->dying = dying;
    // Only marked at this point, since no frame has run: the part is still in the tree and the
    // linker still points to it. A copy made now has to leave it out by looking at the mark.
    sl::Destroy(dying);
  }

  GameObject* shared = nullptr;
  GameObject* cell = nullptr;
  Probe* labelProbe = nullptr;
  Linker* linker = nullptr;
};

TEST_F(SceneCopies, TemplatesNeverWakeOrUpdate) {
  Frames(2);
  EXPECT_TRUE(journal.empty());
  // The template's own flag is on. It is being a template that keeps the tree inactive, so neither
  // SetUp nor the frames above make the label's probe wake.
  EXPECT_FALSE(cell->ActiveInHierarchy());
  EXPECT_TRUE(cell->ActiveSelf());
  EXPECT_TRUE(cell->Find("bg/label")->IsTemplate());
  EXPECT_TRUE(scene.RootObjects() == std::vector<GameObject*>{shared}) << "templates are not scene roots";
}

TEST_F(SceneCopies, InstantiateMakesADeepCopyWithReferencesIntoTheCopy) {
  GameObject* list = scene.CreateObject("list");
  // The list is active, so the copy wakes inside this call, after its references have been
  // remapped.
  GameObject* copy = sl::Instantiate(cell, list);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Cell");
  EXPECT_EQ(copy->Parent(), list);
  EXPECT_FALSE(copy->IsTemplate());

  GameObject* label = copy->Find("bg/label");
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, cell->Find("bg/label"));
  EXPECT_EQ(label->Transform().AnchoredPosition(), sl::Vec2(12, 34));
  EXPECT_FALSE(copy->Find("icon")->ActiveSelf()) << "active flags are copied";
  EXPECT_EQ(copy->Find("dying"), nullptr) << "a destroyed part is not copied";

  auto* copiedLinker = copy->GetComponent<Linker>();
  ASSERT_NE(copiedLinker, nullptr);
  EXPECT_NE(copiedLinker, linker);
  // Comparing addresses matters here: a pointer left on the template's label would lead to an
  // object with the same name and the same values.
  EXPECT_EQ(copiedLinker->label, label);
  EXPECT_EQ(copiedLinker->labelProbe, label->GetComponent<Probe>());
  EXPECT_EQ(copiedLinker->weakLabel.Get(), label);
  EXPECT_EQ(copiedLinker->shared, shared) << "references outside the template stay shared";
  EXPECT_EQ(copiedLinker->dying, nullptr) << "a reference to a part that was not copied is cleared";
  EXPECT_TRUE(copiedLinker->awakeSawLabelProbe) << "Awake runs once the whole copy exists";

  // The probe's tag and journal pointer are copied too, so the copy writes to the same journal as
  // the template's probe would. One pair of entries means that only one of them woke.
  EXPECT_EQ(journal, (Journal{"label.Awake", "label.OnEnable"}));
  Frame();
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"label.Update"})) << "only the copy updates";

  // Changing the copy leaves the template alone.
  label->SetName("renamed");
  label->Transform().SetAnchoredPosition({0, 0});
  EXPECT_NE(cell->Find("bg/label"), nullptr);
  EXPECT_EQ(cell->Find("bg/label")->Transform().AnchoredPosition(), sl::Vec2(12, 34));
  EXPECT_EQ(linker->label, cell->Find("bg/label"));
}

TEST_F(SceneCopies, CopiesAreIndependentOfEachOtherAndOfTheTemplatesLife) {
  GameObject* first = sl::Instantiate(cell);
  GameObject* second = sl::Instantiate(cell);
  // Without a parent a copy becomes a scene root, added after the existing ones.
  EXPECT_EQ(scene.RootObjects(), (std::vector<GameObject*>{shared, first, second}));
  EXPECT_NE(first->GetComponent<Linker>()->label, second->GetComponent<Linker>()->label);

  // The copies must not depend on the template. They still update after it has been removed, once
  // for the single frame run here.
  sl::Destroy(cell);
  Frame();
  EXPECT_TRUE(scene.Templates().empty());
  EXPECT_EQ(first->Find("bg/label")->GetComponent<Probe>()->updates, 1);
  // The cast gives the null a type, so that the GameObject form is chosen. Copying null gives
  // null.
  EXPECT_EQ(sl::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(SceneCopies, InstantiatingAComponentGivesTheMatchingComponentOfTheCopy) {
  // Copying starts at the component's owner, "label", and not at the root of its template, so "bg"
  // and "Cell" are not part of the result.
  Probe* copied = sl::Instantiate(labelProbe);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, labelProbe);
  EXPECT_EQ(copied->Owner().Name(), "label");
  EXPECT_EQ(copied->Owner().Parent(), nullptr) << "the owner alone is copied, as a root";
  EXPECT_EQ(copied->Tag(), "label");
}

TEST_F(SceneCopies, ACopyUnderAnInactiveParentWakesWhenTheParentDoes) {
  GameObject* pool = scene.CreateObject("pool");
  pool->SetActive(false);
  // The pool is inactive, so the copy is complete but asleep. Its references are already remapped
  // and hold when Awake finally runs.
  GameObject* copy = sl::Instantiate(cell, pool);
  EXPECT_TRUE(journal.empty());
  pool->SetActive(true);
  EXPECT_EQ(journal, (Journal{"label.Awake", "label.OnEnable"}));
  EXPECT_TRUE(copy->GetComponent<Linker>()->awakeSawLabelProbe);
}

// ---------------------------------------------------------------- scenes

class SceneLoading : public SceneTest {};

TEST_F(SceneLoading, LoadingASceneCompletesAtALaterStepAndKeepsPersistentObjects) {
  GameObject* keep = scene.CreateObject("MainGame");
  // A kept object moves from the scene's roots to a separate list, so RootObjects no longer shows
  // it, while FindRoot still does.
  scene.DontDestroyOnLoad(keep);
  GameObject* old = scene.CreateObject("OldRoot");
  old->AddComponent<Probe>(&journal, "old");
  GameObject* layout = scene.CreateTemplate("Layout");
  WeakRef<GameObject> oldRef(old);

  std::vector<std::string> loaded;
  // The call only accepts the request; the callback runs during a later frame. By then the old
  // scene has been cleared, so the Canvas created in it belongs to the new scene.
  ASSERT_TRUE(scene.LoadScene("RenWuChangJing", [&](const std::string& name) {
    loaded.push_back(name);
    scene.CreateObject("Canvas");
  }));
  EXPECT_TRUE(loaded.empty()) << "never inside the call";
  EXPECT_FALSE(old->IsDestroyed());

  journal.clear();
  // One frame does the whole change: the old root gets OnDestroy and is freed, the new name is set
  // and the callback runs. All of it comes before the updates, so the old probe has no Update
  // entry.
  Frame();
  EXPECT_EQ(loaded, (std::vector<std::string>{"RenWuChangJing"}));
  EXPECT_EQ(scene.ActiveSceneName(), "RenWuChangJing");
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"old.OnDestroy"}));
  EXPECT_EQ(Only(journal, ".Update"), Journal{}) << "the old scene is gone before behaviours update";
  ASSERT_EQ(scene.RootObjects().size(), 1u);
  EXPECT_EQ(scene.RootObjects()[0]->Name(), "Canvas");
  EXPECT_EQ(scene.FindRoot("MainGame"), keep);
  EXPECT_TRUE(scene.IsPersistent(keep));
  EXPECT_EQ(scene.Templates(), (std::vector<GameObject*>{layout}));
}

TEST_F(SceneLoading, OnlyLiveSceneRootsCanBeKeptAndEmptyNamesAreRefused) {
  GameObject* root = scene.CreateObject("root");
  GameObject* child = root->CreateChild("child");
  // Only a root can be kept, since a child would go with its parent anyway. The call logs a
  // warning and changes nothing.
  scene.DontDestroyOnLoad(child);
  EXPECT_FALSE(scene.IsPersistent(child));
  EXPECT_TRUE(sl::Log::CapturedContains("can be kept across loads", sl::LogLevel::Warning));

  EXPECT_FALSE(scene.LoadScene(""));
  // Unloading marks the objects at once, so the flags can be checked without a frame, and it
  // clears the active scene's name.
  scene.UnloadScene();
  EXPECT_TRUE(root->IsDestroyed());
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_EQ(scene.ActiveSceneName(), "");
}

TEST_F(SceneLoading, ALoadPendingWhenTheSceneGoesAwayDoesNothing) {
  // A second scene on the same runtime, so that it can be deleted while the runtime goes on. The
  // frame below would reach the pending load if the scene did not withdraw it when it is
  // destroyed.
  auto own = std::make_unique<sl::Scene>(runtime);
  bool ran = false;
  own->LoadScene("Later", [&](const std::string&) { ran = true; });
  own.reset();
  Frame();
  EXPECT_FALSE(ran);
}

TEST_F(SceneLoading, ShutdownTearsDownEveryObjectThatWoke) {
  scene.CreateObject("a")->AddComponent<Probe>(&journal, "a");
  GameObject* kept = scene.CreateObject("kept");
  kept->AddComponent<Probe>(&journal, "kept");
  scene.DontDestroyOnLoad(kept);
  scene.CreateTemplate("t")->AddComponent<Probe>(&journal, "template");
  journal.clear();
  // Shutdown does its work inside the call, without a frame. It also takes kept objects and
  // templates, but the template's probe never woke and so gets no OnDestroy.
  scene.Shutdown();
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"a.OnDestroy", "kept.OnDestroy"}));
  EXPECT_TRUE(scene.RootObjects().empty());
  EXPECT_TRUE(scene.PersistentObjects().empty());
  EXPECT_TRUE(scene.Templates().empty());
}

// ---------------------------------------------------------------- registry

// A component with settings, as a layout file would add it.
class Tint : public sl::Cloneable<Tint, sl::Behaviour> {
 public:
  struct Settings {
    float alpha = 1.0f;
    std::string label;
    // One list of names serves both directions: reading fills the members through these references
    // and writing takes their values. A setting added here is both loaded and saved.
    template <class V>
    void Fields(V& v) {
      v("alpha", alpha);
      v("label", label);
    }
  };
  Settings settings;
  // Neither the default 1 nor the 0.25 used below, so a missing Awake can be told from one that
  // ran too early.
  float alphaInAwake = -1.0f;

  // The owner's path goes in front of the member's name in error messages, as in "host.alpha". The
  // component must therefore be attached to its object before its settings are read.
  void ReadSettings(const sl::json::Json& j) override { sl::json::FromJson(j, settings, Owner().Path()); }
  void WriteSettings(sl::json::Json& j) const override { j = sl::json::ToJson(settings); }

 protected:
  void Awake() override { alphaInAwake = settings.alpha; }
};

class SceneRegistry : public SceneTest {
 protected:
  // The registry is static and outlives the scene, and it refuses a name that is taken. A name
  // left behind would make a later Register in the same process fail.
  void TearDown() override {
    for (const char* name : {"TestTint", "TestProbe", "TestBroken"}) sl::ComponentTypeRegistry::Unregister(name);
    SceneTest::TearDown();
  }
};

TEST_F(SceneRegistry, LayoutsAddComponentsByNameWithSettingsReadBeforeAwake) {
  ASSERT_TRUE(sl::ComponentTypeRegistry::Register<Tint>("TestTint"));
  GameObject* host = scene.CreateObject("host");
  // The host is active, so Awake runs within this call. Seeing 0.25 there and not the default 1
  // proves that the settings were read first. The cast is needed because a component made by name
  // comes back as a base pointer.
  auto* tint = dynamic_cast<Tint*>(host->AddComponent("TestTint", sl::json::Parse(R"({"alpha": 0.25, "label": "金币"})")));
  ASSERT_NE(tint, nullptr);
  EXPECT_FLOAT_EQ(tint->alphaInAwake, 0.25f);
  EXPECT_EQ(tint->settings.label, "金币");
  EXPECT_EQ(tint->TypeName(), "TestTint");

  // Written back and read into a fresh one, the settings are the same.
  sl::json::Json written;
  tint->WriteSettings(written);
  auto* again = dynamic_cast<Tint*>(scene.CreateObject("again")->AddComponent(tint->TypeName(), written));
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->settings.alpha, 0.25f);
  EXPECT_EQ(again->settings.label, "金币");

  // A member of the wrong type is logged and keeps its default.
  auto* partial = dynamic_cast<Tint*>(host->AddComponent("TestTint", sl::json::Parse(R"({"alpha": "half"})")));
  ASSERT_NE(partial, nullptr);
  EXPECT_FLOAT_EQ(partial->settings.alpha, 1.0f);
  EXPECT_TRUE(sl::Log::CapturedContains("host.alpha", sl::LogLevel::Error));
}

TEST_F(SceneRegistry, UnknownNamesDuplicatesAndBrokenFactoriesAreRefused) {
  GameObject* host = scene.CreateObject("host");
  EXPECT_EQ(host->AddComponent("NoSuchThing"), nullptr);
  EXPECT_TRUE(sl::Log::CapturedContains("Unknown component type 'NoSuchThing'", sl::LogLevel::Warning));
  // The one component is the rect transform every object has, so the failed call has added
  // nothing.
  EXPECT_EQ(host->Components().size(), 1u);

  // The two factories differ only in the tag they give, which shows below which of them was used.
  ASSERT_TRUE(sl::ComponentTypeRegistry::Register("TestProbe", [] { return std::make_unique<Probe>(nullptr, "first"); }));
  EXPECT_FALSE(sl::ComponentTypeRegistry::Register("TestProbe", [] { return std::make_unique<Probe>(nullptr, "second"); }));
  EXPECT_FALSE(sl::ComponentTypeRegistry::Register("", [] { return std::make_unique<Probe>(); }));
  auto* made = dynamic_cast<Probe*>(host->AddComponent("TestProbe"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Tag(), "first") << "the first registration is kept";
  EXPECT_EQ(made->TypeName(), "TestProbe") << "learnt from the first component made";

  // The return type has to be written out, because a lambda that only throws would be deduced to
  // return void.
  ASSERT_TRUE(sl::ComponentTypeRegistry::Register("TestBroken", []() -> std::unique_ptr<sl::Component> {
    throw std::runtime_error("no sprite");
  }));
  // The exception stops inside AddComponent, which logs it and returns null. The name stays
  // registered, so a later attempt would call the factory again.
  EXPECT_EQ(host->AddComponent("TestBroken"), nullptr);
  EXPECT_TRUE(sl::Log::CapturedContains("no sprite", sl::LogLevel::Error));
  EXPECT_TRUE(sl::ComponentTypeRegistry::Has("TestBroken"));
}

}  // namespace
}  // namespace scenetest
