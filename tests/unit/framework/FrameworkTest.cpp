/*
 * Installs the whole framework into a manual runtime and plays through start-up and shutdown. A
 * preload procedure asks for two tables, marks each as loaded when its success event arrives, and
 * changes to the next procedure on an update that finds every mark set. A listening component
 * hears the same events and gives up its subscription when it is shut down. Both write to a shared
 * trace as they stop, which shows the order of the teardown.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/framework/Framework.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

class NameRow : public sl::IDataRow {
 public:
  int Id() const override { return id_; }
  // The id lies between the first two tabs and the name is all that follows, further tabs
  // included. In "\t1\tabc" the tabs are at 0 and 2, so the id is "1" and the name "abc".
  bool ParseDataRow(std::string_view line, std::string& error) override {
    size_t a = line.find('\t');
    // Without a first tab the second is marked as missing too, so the single check below covers
    // both.
    size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
    if (b == std::string_view::npos) {
      error = "missing name";
      return false;
    }
    try {
      // stoi throws when the text has no number at its start or the value does not fit an int;
      // both end as "bad id".
      id_ = std::stoi(std::string(line.substr(a + 1, b - a - 1)));
    } catch (const std::exception&) {
      error = "bad id";
      return false;
    }
    name = std::string(line.substr(b + 1));
    return true;
  }
  std::string name;

 private:
  int id_ = 0;
};
// Two distinct row classes let both tables exist side by side, since the manager keeps one table
// per class.
struct FirstNameRow : NameRow {};
struct LastNameRow : NameRow {};

std::vector<std::string>* g_trace = nullptr;

// A game-side component that listens while it lives.
struct Listener : sl::FrameworkComponent {
  int heard = 0;
  void OnInit() override {
    // The handler captures this, so Shutdown has to unsubscribe with the same id and owner before
    // the component is freed.
    GetRuntime()->Get<sl::EventPool>().Subscribe(sl::LoadDataTableSuccessEventArgs::EventId(), this,
                                                 [this](const sl::GameEventArgs&) { ++heard; });
  }
  void Shutdown() override {
    g_trace->push_back("listener.shutdown");
    GetRuntime()->Get<sl::EventPool>().Unsubscribe(sl::LoadDataTableSuccessEventArgs::EventId(), this);
  }
};

struct Done : sl::ProcedureBase {};

// Loads its tables and moves on once every one has reported, as start-up does.
struct Preload : sl::ProcedureBase {
  std::map<std::string, bool> loaded;
  sl::Runtime* rt = nullptr;
  void OnEnter() override {
    auto& events = rt->Get<sl::EventPool>();
    // Marks the table by its asset name, the same key under which OnEnter enters it as not yet
    // loaded.
    events.Subscribe(sl::LoadDataTableSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      loaded[static_cast<const sl::LoadDataTableSuccessEventArgs&>(e).DataTableAssetName] = true;
    });
    events.Subscribe(sl::LoadDataTableFailureEventArgs::EventId(), this, [](const sl::GameEventArgs& e) {
      sl::Log::Error("preload failed: " + static_cast<const sl::LoadDataTableFailureEventArgs&>(e).ErrorMessage);
    });
    auto& tables = rt->Get<sl::DataTableManager>();
    for (const char* name : {"FakeUserFirstName", "FakeUserLastName"}) {
      std::string asset = std::string("Assets/GameResources/DataTables/") + name + ".txt";
      // Entered as false before the load, so OnUpdate waits for this table; an empty map would let
      // it move on at once.
      loaded[asset] = false;
      if (std::string(name) == "FakeUserFirstName") {
        tables.LoadDataTable<FirstNameRow>(name, asset, {}, 100);
      } else {
        tables.LoadDataTable<LastNameRow>(name, asset, {}, 100);
      }
    }
  }
  // Leaves as soon as one table is still missing. A failed load only logs and never sets its flag,
  // so the procedure then stays here.
  void OnUpdate(double, double) override {
    for (const auto& [asset, ok] : loaded) {
      if (!ok) return;
    }
    ChangeState<Done>();
  }
  void OnLeave(bool isShutdown) override {
    g_trace->push_back(isShutdown ? "preload.leave(shutdown)" : "preload.leave");
    auto& events = rt->Get<sl::EventPool>();
    // Both handlers capture this, so they must be gone once the procedure has been left, at
    // shutdown as well.
    events.Unsubscribe(sl::LoadDataTableSuccessEventArgs::EventId(), this);
    events.Unsubscribe(sl::LoadDataTableFailureEventArgs::EventId(), this);
  }
};

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    dir.Write("content/Assets/GameResources/DataTables/FakeUserFirstName.txt", "#\tId\tName\n\t1\t\xE6\x9E\x97\n");
    dir.Write("content/Assets/GameResources/DataTables/FakeUserLastName.txt", "#\tId\tName\n\t1\t\xE5\xB0\x8F\n");
    options.resources.contentRoot = dir.File("content");
    options.settingsPath = dir.File("data/settings.json");
  }
  std::vector<std::string> trace;
  fwtest::TempDir dir;
  sl::FrameworkOptions options;
};

TEST_F(FrameworkTest, PackagedStartUpInitialisesLoadsTablesByEventsAndMovesOn) {
  fwtest::ManualRuntime mr;
  sl::InstallFramework(mr.rt(), options);
  auto& rt = mr.rt();
  auto& listener = rt.Get<sl::ComponentRegistry>().Add<Listener>();
  auto& procs = rt.Get<sl::ProcedureManager>();
  // The pointer is set before StartProcedure because OnEnter dereferences it.
  procs.AddProcedure<Preload>().rt = &rt;
  procs.AddProcedure<Done>();

  bool ready = false;
  rt.Get<sl::ResourceManager>().InitResources([&] { ready = true; });
  mr.Step();
  ASSERT_TRUE(ready);
  procs.StartProcedure<Preload>();
  mr.Step();  // tables read, events delivered in the same step
  // The flags turn true only when the events are delivered, and no update has seen them both set
  // yet.
  EXPECT_EQ(procs.CurrentProcedure(), procs.GetProcedure<Preload>());
  // One success event for each of the two tables.
  EXPECT_EQ(listener.heard, 2);
  mr.Step();  // the procedure sees every flag set
  EXPECT_EQ(procs.CurrentProcedure(), procs.GetProcedure<Done>());
  const auto* first = rt.Get<sl::DataTableManager>().GetDataTable<FirstNameRow>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDataRow(1)->name, "\xE6\x9E\x97");
}

TEST_F(FrameworkTest, AtShutdownTheProcedureLeavesAndComponentsStopWhileEventsStillExist) {
  {
    fwtest::ManualRuntime mr;
    options.resources.mode = sl::ResourceMode::Editor;
    sl::InstallFramework(mr.rt(), options);
    mr.rt().Get<sl::ComponentRegistry>().Add<Listener>();
    auto& procs = mr.rt().Get<sl::ProcedureManager>();
    procs.AddProcedure<Preload>().rt = &mr.rt();
    procs.AddProcedure<Done>();
    procs.StartProcedure<Preload>();
    // A single step leaves Preload as the current procedure, so it is the one told to leave when
    // the scope ends and the runtime is destroyed.
    mr.Step();
  }
  // Both ran against a live event pool (the sanitizer build would catch the rest).
  EXPECT_EQ(trace, (std::vector<std::string>{"preload.leave(shutdown)", "listener.shutdown"}));
}

TEST_F(FrameworkTest, SettingsAreLoadedAtInstall) {
  // The file has to be there before InstallFramework, as the value is expected without a step or a
  // separate load call.
  dir.Write("data/settings.json", R"({"Setting.Language": "English"})");
  fwtest::ManualRuntime mr;
  sl::InstallFramework(mr.rt(), options);
  EXPECT_EQ(mr.rt().Get<sl::Settings>().GetString("Setting.Language"), "English");
  EXPECT_NE(mr.rt().Find<sl::Localization>(), nullptr);
  EXPECT_NE(mr.rt().Find<sl::ObjectPoolManager>(), nullptr);
  EXPECT_NE(mr.rt().Find<sl::Base>(), nullptr);
}

}  // namespace
