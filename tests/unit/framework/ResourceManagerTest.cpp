/*
 * Checks how assets are queued, loaded, cached, decoded and refused by the resource manager. The
 * fixture writes a small content folder, places the manager in a runtime on a manual clock, and
 * turns callbacks into a list of Result records. LoadAsset only queues a request; a later Step
 * answers it through the success or failure callback, so tests compare the list before and after
 * steps. Built-in templates are the exception, as they are returned directly from the call.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/framework/ResourceManager.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

using sl::LoadResourceStatus;

// One answer as a callback delivered it. A failure carries no duration, so the field keeps its -1
// there, while frame tells in which step the answer came.
struct Result {
  std::string asset;
  bool ok = false;
  LoadResourceStatus status = LoadResourceStatus::Success;
  std::string error;
  std::string bytes;
  double duration = -1;
  std::any user;
  long long frame = -1;
};

class ResourceManagerTest : public ::testing::Test {
 protected:
  // secret.txt lies beside the content folder, one level above the root, so a path that climbs out
  // would find a real file.
  ResourceManagerTest() {
    dir.Write("content/Assets/GameResources/DataTables/Task.txt", "task table");
    dir.Write("content/Assets/a.txt", "A");
    dir.Write("content/Assets/b.txt", "B");
    dir.Write("content/Assets/c.txt", "C");
    dir.Write("secret.txt", "outside the root");
  }
  sl::ResourceOptions Options(sl::ResourceMode mode = sl::ResourceMode::Editor) {
    sl::ResourceOptions o;
    o.contentRoot = dir.File("content");
    o.mode = mode;
    return o;
  }
  // The runtime owns the manager, and the options are passed at this point, so a test has to
  // finish changing them before it calls this.
  sl::ResourceManager& Make(sl::ResourceOptions o) { return mr.rt().Emplace<sl::ResourceManager>(mr.rt(), o); }
  // Builds callbacks that append to out. They keep a reference to the vector, so it must live
  // until the last step that can still answer. The bytes are copied into the Result, which keeps
  // it readable after the asset is unloaded.
  sl::LoadAssetCallbacks Into(std::vector<Result>& out) {
    sl::LoadAssetCallbacks cb;
    cb.Success = [this, &out](const std::string& name, std::shared_ptr<const sl::Asset> asset, double d,
                              const std::any& user) {
      out.push_back(
          Result{name, true, LoadResourceStatus::Success, "", asset->Bytes(), d, user, mr.rt().clock().FrameCount()});
    };
    cb.Failure = [this, &out](const std::string& name, LoadResourceStatus status, const std::string& error,
                              const std::any& user) {
      out.push_back(Result{name, false, status, error, "", -1, user, mr.rt().clock().FrameCount()});
    };
    return cb;
  }
  static std::vector<std::string> Names(const std::vector<Result>& rs) {
    std::vector<std::string> out;
    for (const auto& r : rs) out.push_back(r.asset);
    return out;
  }

  fwtest::TempDir dir;
  fwtest::ManualRuntime mr{0.1};
};

TEST_F(ResourceManagerTest, ALoadIsAnsweredAtALaterStepInTheLoadersPhaseNeverInsideTheCall) {
  auto& res = Make(Options());
  std::vector<Result> got;
  // Starts as a value other than Loaders, so the check below cannot pass unless the callback has
  // run.
  sl::Phase phaseSeen = sl::Phase::Count;
  auto cb = Into(got);
  // Copied before the replacement: a wrapper that called cb.Success itself would end up calling
  // itself without end.
  auto inner = cb.Success;
  cb.Success = [&, inner](const std::string& n, std::shared_ptr<const sl::Asset> a, double d, const std::any& u) {
    phaseSeen = mr.rt().CurrentPhase();
    inner(n, std::move(a), d, u);
  };
  res.LoadAsset("Assets/GameResources/DataTables/Task.txt", 100, cb, std::string("ctx"));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(res.PendingCount(), 1u);
  mr.Step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(phaseSeen, sl::Phase::Loaders);
  EXPECT_EQ(got[0].bytes, "task table");
  EXPECT_EQ(std::any_cast<std::string>(got[0].user), "ctx");
  EXPECT_NEAR(got[0].duration, 0.1, 1e-9);  // one step of the manual clock
  EXPECT_TRUE(res.IsCached("Assets/GameResources/DataTables/Task.txt"));
}

TEST_F(ResourceManagerTest, ALoadStartedDuringAStepWaitsForTheNextStepEvenFromACallback) {
  auto& res = Make(Options());
  std::vector<Result> got;
  auto cb = Into(got);
  sl::LoadAssetCallbacks chain = cb;
  // Records the first answer, then asks for b.txt with the plain callbacks, so the chain stops
  // after one link.
  chain.Success = [&](const std::string& n, std::shared_ptr<const sl::Asset> a, double d, const std::any& u) {
    cb.Success(n, a, d, u);
    res.LoadAsset("Assets/b.txt", 0, cb);
  };
  mr.rt().AddHook(
      sl::Phase::Input,
      [&] {
        // Started in frame 1, a.txt is answered in frame 2. The load its callback starts there is
        // answered in frame 3, not in the same step.
        if (mr.rt().clock().FrameCount() == 1) res.LoadAsset("Assets/a.txt", 0, chain);
      },
      "early");
  mr.Step();
  EXPECT_TRUE(got.empty());
  mr.Step();
  EXPECT_EQ(Names(got), (std::vector<std::string>{"Assets/a.txt"}));
  mr.Step();
  EXPECT_EQ(Names(got), (std::vector<std::string>{"Assets/a.txt", "Assets/b.txt"}));
}

TEST_F(ResourceManagerTest, CallbacksOfAnExpiredOwnerAreDroppedAndLoadsWithoutOwnerAlwaysAnswer) {
  auto& res = Make(Options());
  std::vector<Result> got;
  auto alive = std::make_shared<int>(1);
  auto dying = std::make_shared<int>(2);
  res.LoadAsset("Assets/a.txt", 0, Into(got), {}, alive);
  res.LoadAsset("Assets/b.txt", 0, Into(got), {}, dying);
  res.LoadAsset("Assets/missing.txt", 0, Into(got), {}, dying);  // failures too
  res.LoadAsset("Assets/c.txt", 0, Into(got));                   // no owner given
  // Drops the only strong reference the test holds. A manager that kept the owner alive would
  // still answer these two loads, and one that mistook "no owner" for "expired" would lose c.txt.
  dying.reset();
  mr.Step();
  EXPECT_EQ(Names(got), (std::vector<std::string>{"Assets/a.txt", "Assets/c.txt"}));
  EXPECT_FALSE(res.IsCached("Assets/b.txt"));  // nothing was read for it
}

TEST_F(ResourceManagerTest, HigherPriorityFirstThenFirstComeAndAtMostTheLimitPerStep) {
  auto o = Options();
  o.maxLoadsPerFrame = 2;
  auto& res = Make(o);
  std::vector<Result> got;
  // The tags join the first letter of the file and the priority, because a.txt is queued twice and
  // its path alone would not tell the two requests apart.
  res.LoadAsset("Assets/a.txt", 0, Into(got), std::string("a0"));
  res.LoadAsset("Assets/b.txt", 50, Into(got), std::string("b50"));
  res.LoadAsset("Assets/c.txt", 100, Into(got), std::string("c100"));
  res.LoadAsset("Assets/a.txt", 50, Into(got), std::string("a50"));
  res.LoadAsset("Assets/missing.txt", 100, Into(got), std::string("m100"));
  mr.Step();
  ASSERT_EQ(got.size(), 2u);
  mr.Step();
  mr.Step();
  std::vector<std::string> order;
  std::vector<long long> frames;
  for (const auto& r : got) {
    order.push_back(std::any_cast<std::string>(r.user));
    frames.push_back(r.frame);
  }
  // Priority 100 comes first, with c before m as they were queued, then b50 before a50, then a0.
  // With two answers a step that makes frames 1, 1, 2, 2, 3, and the missing file uses up a place
  // like a good one.
  EXPECT_EQ(order, (std::vector<std::string>{"c100", "m100", "b50", "a50", "a0"}));
  EXPECT_EQ(frames, (std::vector<long long>{1, 1, 2, 2, 3}));
}

TEST_F(ResourceManagerTest, PathsThatWouldLeaveTheContentRootFailWithoutBeingRead) {
  fwtest::LogCapture log;
  auto& res = Make(Options());
  // Some of these, such as "Assets//a.txt" and "./Assets/a.txt", would reach an existing file if
  // handed to the file system, so their refusal depends on how the path is written and not on a
  // missing file.
  const std::vector<std::string> unsafe = {
      "../secret.txt",
      "Assets/../../secret.txt",
      dir.File("secret.txt"),
      "/etc/passwd",
      "Assets//a.txt",
      "Assets\\a.txt",
      "",
      "./Assets/a.txt",
  };
  std::vector<Result> got;
  for (const auto& p : unsafe) res.LoadAsset(p, 0, Into(got));
  // Even a path that is refused outright is answered at a step, not inside LoadAsset.
  EXPECT_TRUE(got.empty());
  mr.Step();
  ASSERT_EQ(got.size(), unsafe.size());
  // With equal priorities the answers keep the order of the requests, so index i matches in both
  // lists.
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(unsafe[i]);
    EXPECT_EQ(got[i].asset, unsafe[i]);
    EXPECT_FALSE(got[i].ok);
    EXPECT_EQ(got[i].status, LoadResourceStatus::NotExist);
    EXPECT_NE(got[i].error.find("not a safe path under the content root"), std::string::npos);
    EXPECT_FALSE(res.ResolvePath(unsafe[i]).has_value());
  }
  EXPECT_EQ(res.CachedCount(), 0u);
  EXPECT_TRUE(log.Has("not a safe path", sl::LogLevel::Warning));
}

TEST_F(ResourceManagerTest, MissingFilesAndFoldersFailAsNotExist) {
  auto& res = Make(Options());
  std::vector<Result> got;
  res.LoadAsset("Assets/none.txt", 0, Into(got));
  // This path exists, but as a folder, and must get the same status as a file that is not there.
  res.LoadAsset("Assets/GameResources", 0, Into(got));
  mr.Step();
  ASSERT_EQ(got.size(), 2u);
  for (const auto& r : got) {
    EXPECT_EQ(r.status, LoadResourceStatus::NotExist);
    EXPECT_NE(r.error.find(r.asset), std::string::npos);
  }
}

TEST_F(ResourceManagerTest, AssetsAreCachedByPathUntilUnloaded) {
  auto& res = Make(Options());
  std::vector<Result> got;
  res.LoadAsset("Assets/a.txt", 0, Into(got));
  mr.Step();
  // The file changes on disk while its old content is cached: the second load still gives "A", and
  // only the load after UnloadAsset reads "A2".
  dir.Write("content/Assets/a.txt", "A2");
  res.LoadAsset("Assets/a.txt", 0, Into(got));
  mr.Step();
  EXPECT_TRUE(res.UnloadAsset("Assets/a.txt"));
  EXPECT_FALSE(res.UnloadAsset("Assets/a.txt"));
  res.LoadAsset("Assets/a.txt", 0, Into(got));
  mr.Step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].bytes, "A");
  EXPECT_EQ(got[1].bytes, "A");
  EXPECT_EQ(got[2].bytes, "A2");
}

TEST_F(ResourceManagerTest, InjectedFailuresAndHeldPathsForTests) {
  auto& res = Make(Options());
  std::vector<Result> got;
  res.InjectFailure("Assets/a.txt", LoadResourceStatus::AssetError, "disk on fire");
  res.HoldPath("Assets/b.txt");
  res.LoadAsset("Assets/a.txt", 0, Into(got));
  res.LoadAsset("Assets/b.txt", 0, Into(got));
  // The first step answers a.txt with the injected error; b.txt stays pending through the three
  // steps because its path is held.
  mr.Step(3);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, LoadResourceStatus::AssetError);
  EXPECT_EQ(got[0].error, "disk on fire");
  EXPECT_EQ(res.PendingCount(), 1u);
  res.ReleasePath("Assets/b.txt");
  res.ClearInjectedFailure("Assets/a.txt");
  res.LoadAsset("Assets/a.txt", 0, Into(got));
  // The released b.txt was queued first, so it is got[1], and a.txt follows as got[2]. Its wait is
  // three held steps plus this one, 4 x 0.1 = 0.4.
  mr.Step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[1].ok);
  EXPECT_TRUE(got[2].ok);
  EXPECT_NEAR(got[1].duration, 0.4, 1e-9);  // the held load waited four steps

  res.HoldAllLoads(true);
  res.LoadAsset("Assets/c.txt", 0, Into(got));
  // Two steps pass without an answer while the general hold is on; lifting it lets the next step
  // answer.
  mr.Step(2);
  EXPECT_EQ(got.size(), 3u);
  res.HoldAllLoads(false);
  mr.Step();
  EXPECT_EQ(got.size(), 4u);
}

TEST_F(ResourceManagerTest, PackagedModeNeedsInitialisationWhichCompletesAtALaterStep) {
  auto& res = Make(Options(sl::ResourceMode::Package));
  std::vector<Result> got;
  // Before InitResources, a load in package mode is not kept waiting: the next step fails it with
  // NotReady.
  res.LoadAsset("Assets/a.txt", 0, Into(got));
  mr.Step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, LoadResourceStatus::NotReady);

  bool done = false;
  res.InitResources([&] { done = true; });
  EXPECT_FALSE(done);
  // The initialisation has to complete before the loads within one step, or this request would
  // fail with NotReady too.
  res.LoadAsset("Assets/a.txt", 0, Into(got));  // queued in the same step as the init
  mr.Step();
  EXPECT_TRUE(done);
  EXPECT_TRUE(res.ResourcesReady());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[1].ok);

  res.SetCurrentVariant("zh-cn");
  EXPECT_EQ(res.CurrentVariant(), "zh-cn");
}

TEST_F(ResourceManagerTest, InitialisationFailsWhenTheContentRootIsMissing) {
  fwtest::LogCapture log;
  auto o = Options(sl::ResourceMode::Package);
  // This folder is never created. The failure callback must run in place of the success one, with
  // the path in its text.
  o.contentRoot = dir.File("nowhere");
  auto& res = Make(o);
  bool done = false;
  std::string failure;
  res.InitResources([&] { done = true; }, [&](const std::string& e) { failure = e; });
  mr.Step();
  EXPECT_FALSE(done);
  EXPECT_NE(failure.find("nowhere"), std::string::npos);
  EXPECT_FALSE(res.ResourcesReady());
}

struct Layout {
  std::vector<std::string> lines;
};
// Serves as the wrong type when a decoded Layout is asked for, and as a form attached by hand.
struct Other {};

TEST_F(ResourceManagerTest, DecodedFormsAreMadeOnceSharedAndTypeChecked) {
  fwtest::LogCapture log;
  dir.Write("content/Assets/layout.txt", "a\nb\nc");
  dir.Write("content/Assets/bad.txt", "");
  auto& res = Make(Options());
  int decodes = 0;
  // A decoder reports failure by returning null and filling error; the text then turns up in the
  // error given to the failure callback.
  res.RegisterDecoder<Layout>("layout", [&](const sl::Asset& a, std::string& error) -> std::shared_ptr<const Layout> {
    ++decodes;
    if (a.Bytes().empty()) {
      error = "empty layout";
      return nullptr;
    }
    auto l = std::make_shared<Layout>();
    std::string cur;
    for (char c : a.Bytes()) {
      if (c == '\n') {
        l->lines.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // The last line has no line end after it, so the loop leaves it in cur: for "a\nb\nc" the loop
    // stores a and b, and this adds c.
    l->lines.push_back(cur);
    return l;
  });
  std::vector<Result> got;
  std::shared_ptr<const sl::Asset> asset;
  auto cb = Into(got);
  auto inner = cb.Success;
  cb.Success = [&, inner](const std::string& n, std::shared_ptr<const sl::Asset> a, double d, const std::any& u) {
    // Keeps the asset so that its decoded form can be asked for directly after the loads are done.
    if (n == "Assets/layout.txt") asset = a;
    inner(n, a, d, u);
  };
  res.LoadAsset("Assets/layout.txt", 0, cb, {}, {}, "layout");
  res.LoadAsset("Assets/bad.txt", 0, cb, {}, {}, "layout");
  // No decoder is registered under this name, so a file that reads well still fails, with
  // TypeError. A decoder that ran and failed gives AssetError instead.
  res.LoadAsset("Assets/a.txt", 0, cb, {}, {}, "skeleton");
  mr.Step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].ok);
  EXPECT_EQ(got[1].status, LoadResourceStatus::AssetError);
  EXPECT_NE(got[1].error.find("empty layout"), std::string::npos);
  EXPECT_EQ(got[2].status, LoadResourceStatus::TypeError);

  ASSERT_TRUE(asset);
  auto first = asset->Decoded<Layout>("layout");
  auto second = asset->Decoded<Layout>("layout");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->lines, (std::vector<std::string>{"a", "b", "c"}));
  // One run for layout.txt and one for bad.txt. The two Decoded calls above share the stored
  // object and must not raise the count.
  EXPECT_EQ(decodes, 2);  // once per asset, the failed one not retried
  // The stored form remembers its type: the right name with the wrong type gives null and an error
  // in the log, not a miscast pointer.
  EXPECT_EQ(asset->Decoded<Other>("layout"), nullptr);
  EXPECT_TRUE(log.Has("not a", sl::LogLevel::Error));

  // Attach stores a finished object under a name that has no decoder, and Decoded finds it like
  // any other form.
  asset->Attach<Other>("other", std::make_shared<const Other>());
  EXPECT_TRUE(asset->HasDecoded("other"));
  EXPECT_NE(asset->Decoded<Other>("other"), nullptr);
}

TEST_F(ResourceManagerTest, BuiltInTemplatesLoadAtOnceFromCodeOrAFolder) {
  fwtest::LogCapture log;
  dir.Write("builtin/LoadingUI.json", "{\"name\":\"LoadingUI\"}");
  // Placed next to the builtin folder, so "../secret" with the added ".json" would name a real
  // file if the name were not refused.
  dir.Write("secret.json", "{}");
  auto& res = Make(Options());
  res.RegisterBuiltIn("DialogForm", "{\"name\":\"DialogForm\"}");
  res.AddBuiltInFolder(dir.File("builtin"), ".json");

  // No Step comes before the result is used, because built-ins do not go through the load queue.
  auto dialog = res.LoadBuiltIn("DialogForm");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Bytes(), "{\"name\":\"DialogForm\"}");
  auto loading = res.LoadBuiltIn("LoadingUI");
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->Text(), "{\"name\":\"LoadingUI\"}");
  // A second request returns the same object, not a fresh copy of the file.
  EXPECT_EQ(res.LoadBuiltIn("LoadingUI").get(), loading.get());
  EXPECT_EQ(res.LoadBuiltIn("Nope"), nullptr);
  EXPECT_TRUE(log.Has("'Nope' does not exist", sl::LogLevel::Warning));
  EXPECT_EQ(res.LoadBuiltIn("../secret"), nullptr);
  EXPECT_TRUE(log.Has("not a safe relative name", sl::LogLevel::Error));
}

}  // namespace
