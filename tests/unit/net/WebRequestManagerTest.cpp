// The request manager over the scripted in-process transport, on a clock the
// test drives.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/FakeWebTransport.h"
#include "platform/net/WebRequestManager.h"

namespace {

// Seconds that one Frame() adds to the clock: 8 frames are 0.8 s.
constexpr double kFrame = 0.1;
// These addresses only select a scripted reply in the fake; no socket is opened for them.
const std::string kTime = "http://127.0.0.1:9901/login/serverTime/";
const std::string kSave = "http://127.0.0.1:9901/login/saveData/";
const std::string kFlag = "http://127.0.0.1:9901/code/codeFlag/";

// Forwards to a fake the test keeps, so the fake can be inspected after the
// manager that owned the transport is gone.
class SharedFakeTransport final : public sl::WebTransport {
 public:
  // The manager owns and destroys this wrapper, while the fixture holds its own reference to the
  // fake and can still ask it what was cancelled.
  explicit SharedFakeTransport(std::shared_ptr<sl::FakeWebTransport> fake) : fake_(std::move(fake)) {}
  bool Start(const sl::WebTransportRequest& r, std::string& error) override { return fake_->Start(r, error); }
  void Poll(std::vector<sl::WebTransportReply>& out) override { fake_->Poll(out); }
  void Cancel(int id) override { fake_->Cancel(id); }

 private:
  std::shared_ptr<sl::FakeWebTransport> fake_;
};

// Time moves only in Frame(), which advances the manual clock and then steps the runtime. During
// that step the manager polls the fake and calls the listener, which notes the result and the
// frame number. Both of the runtime's clocks share one source, so durations and time-outs come out
// the same on every run.
class WebRequests : public ::testing::Test {
 protected:
  WebRequests()
      : time_(std::make_shared<sl::ManualTimeSource>()),
        rt_(sl::RuntimeOptions{.monotonic = time_, .wall = time_}),
        fake_(std::make_shared<sl::FakeWebTransport>()) {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    // The captured log is shared by the whole process. Lines left by an earlier test could
    // otherwise satisfy a CapturedContains check in this one.
    sl::Log::ClearCaptured();
    manager_ = std::make_unique<sl::WebRequestManager>(rt_, std::make_unique<SharedFakeTransport>(fake_));
    manager_->AddListener([this](const sl::WebRequestResult& r) {
      results_.push_back(r);
      frames_.push_back(rt_.clock().FrameCount());
    });
  }
  ~WebRequests() override {
    // Reset before the members are torn down: results_ and frames_, which the listener writes to,
    // are declared after manager_ and would be destroyed before it.
    manager_.reset();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Advanced before the step, so the step already sees the new time. The first frame runs at
      // 0.1 s, not at 0.
      time_->Advance(kFrame);
      rt_.Step();
    }
  }
  std::vector<int> ResultIds() const {
    std::vector<int> ids;
    for (const auto& r : results_) ids.push_back(r.serialId);
    return ids;
  }
  // Gives null for a request that has not ended. Tests use it where replies may come in another
  // order than the requests were added.
  const sl::WebRequestResult* ResultOf(int id) const {
    for (const auto& r : results_) {
      if (r.serialId == id) return &r;
    }
    return nullptr;
  }

  std::shared_ptr<sl::ManualTimeSource> time_;
  sl::Runtime rt_;
  std::shared_ptr<sl::FakeWebTransport> fake_;
  std::unique_ptr<sl::WebRequestManager> manager_;
  std::vector<sl::WebRequestResult> results_;
  // Runs parallel to results_: entry i is the frame in which results_[i] was delivered.
  std::vector<int64_t> frames_;
};

TEST_F(WebRequests, RequestsGoOnTheWireWithTheirMethodBodyAndHeaders) {
  ASSERT_TRUE(manager_->SetDefaultHeader("X-Session-Token", "tok-1"));
  struct Case {
    const char* name;
    std::string url;
    std::optional<std::string> body;
    sl::WebHeaders extra;
    const char* method;
    std::optional<std::string> contentType;
  };
  // The body's presence picks the method: an empty string is still a POST with a content type, and
  // only nullopt makes a GET. The binary case gives its length of 7, because the literal starts
  // with a zero byte and would otherwise be read as empty.
  const std::vector<Case> cases = {
      {"json record", kSave, std::string(R"({"Key":"PlayerProfile","Content":"eyJ9","AccountId":5301})"), {}, "POST",
       sl::WebRequestManager::kJsonContentType},
      {"plain text time request", kTime, std::string("getTime"), {}, "POST", sl::WebRequestManager::kJsonContentType},
      {"binary bytes", kSave, std::string("\x00\xff\r\n\xe9\x87\x91", 7), {}, "POST",
       sl::WebRequestManager::kJsonContentType},
      {"empty but present body", kSave, std::string(), {}, "POST", sl::WebRequestManager::kJsonContentType},
      {"no body is a GET", kFlag, std::nullopt, {}, "GET", std::nullopt},
      {"per-request content type", kSave, std::string("x"), {{"content-type", "text/plain"}}, "POST",
       std::string("text/plain")},
  };
  std::vector<int> ids;
  for (const auto& c : cases) ids.push_back(manager_->AddWebRequest(c.url, c.body, {}, c.extra));

  // No frame has run yet. With a slot free, AddWebRequest hands the request to the transport
  // before it returns.
  ASSERT_EQ(fake_->Requests().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const sl::FakeWebRecord* rec = fake_->Find(ids[i]);
    ASSERT_NE(rec, nullptr) << c.name;
    EXPECT_EQ(rec->method, c.method) << c.name;
    EXPECT_EQ(rec->url, c.url) << c.name;
    EXPECT_EQ(rec->body, c.body) << c.name;
    EXPECT_EQ(sl::FindWebHeader(rec->headers, "Content-Type"), c.contentType) << c.name;
    // Looked up in another case than it was set, since header names are compared without regard to
    // case.
    EXPECT_EQ(sl::FindWebHeader(rec->headers, "x-session-token"), std::optional<std::string>("tok-1")) << c.name;
    int contentTypes = 0;
    // Each lookup gets a list of one header, so the sum is the number of headers with that name in
    // any spelling. It may be 0, because the GET sends none.
    for (const auto& h : rec->headers) contentTypes += sl::FindWebHeader({h}, "content-type") ? 1 : 0;
    EXPECT_LE(contentTypes, 1) << c.name << ": a replaced header is not sent twice";
    EXPECT_DOUBLE_EQ(rec->timeoutSeconds, 30.0) << c.name;
  }

  // Removal ignores case as well: the header was set as "X-Session-Token".
  manager_->RemoveDefaultHeader("x-session-token");
  int later = manager_->AddWebRequest(kFlag, std::nullopt);
  EXPECT_FALSE(sl::FindWebHeader(fake_->Find(later)->headers, "X-Session-Token"));
}

TEST_F(WebRequests, SerialIdsCountFromOneAndEachRequestEndsOnceAtALaterStep) {
  fake_->SetReply(kTime, sl::FakeWebReply::Answer(200, "1767225600000"));
  int a = manager_->AddWebRequest(kTime, std::string("getTime"), std::string("time component"));
  // The user data can be of any type, here an int, and comes back with the result untouched.
  int b = manager_->AddWebRequest(kTime, std::string("getTime"), 42);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(results_.empty()) << "nothing completes inside AddWebRequest";

  // Added during a step, before the Web phase, with an instant reply: the
  // result still waits for the next step.
  int c = 0;
  // The hook runs on every step, so the test on c limits it to a single request.
  int hook = rt_.AddHook(sl::Phase::Input, [&] {
    if (c == 0) c = manager_->AddWebRequest(kTime, std::string("getTime"));
  }, "adder");
  Frame();
  rt_.RemoveHook(hook);
  EXPECT_EQ(c, 3);
  // Requests 1 and 2 were added before the step and end in it. Request 3 was added during the
  // step, and its reply must wait although it was ready at once.
  EXPECT_EQ(ResultIds(), (std::vector<int>{1, 2}));
  Frame();
  EXPECT_EQ(ResultIds(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(frames_, (std::vector<int64_t>{1, 1, 2}));
  Frame(5);
  EXPECT_EQ(results_.size(), 3u) << "exactly one result per request";

  ASSERT_NE(ResultOf(a), nullptr);
  EXPECT_TRUE(ResultOf(a)->success);
  EXPECT_EQ(ResultOf(a)->bytes, "1767225600000");
  // any_cast throws unless the stored type matches exactly, which is why the request was given a
  // std::string and not a bare literal.
  EXPECT_EQ(std::any_cast<std::string>(ResultOf(a)->userData), "time component");
  EXPECT_EQ(std::any_cast<int>(ResultOf(b)->userData), 42);
  EXPECT_FALSE(ResultOf(c)->userData.has_value());
  EXPECT_FALSE(manager_->IsPending(a));
}

TEST_F(WebRequests, OutcomesFollowTheStatusAndKeepTheReplyBody) {
  struct Case {
    const char* name;
    sl::FakeWebReply reply;
    bool success;
    long status;
    std::string errorHas;
  };
  const std::vector<Case> cases = {
      {"ok", sl::FakeWebReply::Answer(200, R"({"Code":1})").AfterFrames(2), true, 200, ""},
      {"no content", sl::FakeWebReply::Answer(204), true, 204, ""},
      {"edge of 2xx", sl::FakeWebReply::Answer(299, "x"), true, 299, ""},
      {"redirect is not followed", sl::FakeWebReply::Answer(302, "moved"), false, 302, "HTTP status 302"},
      {"not found", sl::FakeWebReply::Answer(404, "no such endpoint").AfterFrames(1), false, 404, "HTTP status 404"},
      {"server error", sl::FakeWebReply::Answer(500, "stack trace"), false, 500, "HTTP status 500"},
      {"transport error", sl::FakeWebReply::Unreachable("Connection refused").AfterFrames(3), false, 0, "Connection refused"},
  };
  std::vector<int> ids;
  for (const auto& c : cases) {
    // ids.size() is read before the new id is appended, so the cases get case0, case1 and so on.
    // Each has its own URL and with it its own scripted reply.
    std::string url = "http://127.0.0.1:9901/login/case" + std::to_string(ids.size()) + "/";
    fake_->SetReply(url, c.reply);
    ids.push_back(manager_->AddWebRequest(url, std::string("{}")));
  }
  // The longest delay is 3 frames, reported on the 4th, so 6 frames are enough for every case.
  Frame(6);
  ASSERT_EQ(results_.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    // The delays differ, so results do not arrive in the order of the table and have to be found
    // by id.
    const sl::WebRequestResult* r = ResultOf(ids[i]);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->success, c.success) << c.name;
    EXPECT_EQ(r->statusCode, c.status) << c.name;
    // A failed status keeps its body too; "no such endpoint" comes through with the 404.
    EXPECT_EQ(r->bytes, c.reply.body) << c.name;
    if (c.success) {
      EXPECT_TRUE(r->error.empty()) << c.name;
    } else {
      EXPECT_NE(r->error.find(c.errorHas), std::string::npos) << c.name << ": " << r->error;
    }
    // Sent at once, so it waited its scripted frames plus the poll that
    // reported it.
    EXPECT_NEAR(r->duration, kFrame * (c.reply.delayFrames + 1), 1e-9) << c.name;
  }
  EXPECT_TRUE(sl::Log::CapturedContains("failed: HTTP status 404", sl::LogLevel::Warning));
}

TEST_F(WebRequests, ASlowReplyTimesOutOnceAndItsTransferIsCancelled) {
  manager_->SetSettings({.timeoutSeconds = 5.0, .maxParallel = 8});
  // A held reply does not arrive until the test releases it, so only the time-out can end this
  // request.
  fake_->SetReply(kSave, sl::FakeWebReply::Answer(200, "late").Holding());
  int id = manager_->AddWebRequest(kSave, std::string("{}"));
  Frame(49);  // 4.9 s
  EXPECT_TRUE(results_.empty());
  EXPECT_TRUE(manager_->IsPending(id));
  // Two frames take the clock to about 5.1 s. Stopping at the 50th would leave the outcome to
  // rounding, as fifty additions of 0.1 need not give exactly 5.
  Frame(2);
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_FALSE(results_[0].success);
  EXPECT_EQ(results_[0].statusCode, 0);
  EXPECT_EQ(results_[0].error, "timed out after 5 s");
  // One cancel for one time-out: the manager has to tell the transport to drop the transfer, not
  // just stop waiting for it.
  EXPECT_EQ(fake_->Cancelled(), (std::vector<int>{id}));
  EXPECT_FALSE(fake_->Release(id)) << "the transfer is gone";
  Frame(3);
  EXPECT_EQ(results_.size(), 1u);
  EXPECT_TRUE(sl::Log::CapturedContains("Web request 1 POST " + kSave + " failed: timed out", sl::LogLevel::Warning));
}

TEST_F(WebRequests, RequestsBeyondTheParallelLimitWaitInOrderAndTheirTimeOutStartsWhenSent) {
  manager_->SetSettings({.timeoutSeconds = 1.0, .maxParallel = 2});
  fake_->SetReply(kSave, sl::FakeWebReply::Answer(200, "ok").Holding());
  std::vector<int> ids;
  // r0 and r1 fill the two slots at once; r2, r3 and r4 wait inside the manager, and the fake does
  // not know of them yet.
  for (int i = 0; i < 5; ++i) ids.push_back(manager_->AddWebRequest(kSave, std::string("r" + std::to_string(i))));
  EXPECT_EQ(manager_->InFlightCount(), 2u);
  EXPECT_EQ(manager_->WaitingCount(), 3u);
  ASSERT_EQ(fake_->Requests().size(), 2u);

  Frame(8);  // 0.8 s: the waiting ones have not been sent, so they cannot time out
  EXPECT_TRUE(fake_->Release(ids[1]));
  EXPECT_TRUE(fake_->Release(ids[0]));
  Frame();
  EXPECT_EQ(ResultIds(), (std::vector<int>{ids[1], ids[0]})) << "results come in the order released";
  // The step that delivers r1 and r0 at 0.9 s also sends r2 and r3 into the freed slots, which
  // makes 4.
  EXPECT_EQ(fake_->Requests().size(), 4u);
  fake_->ReleaseAll();
  Frame();
  EXPECT_EQ(fake_->Requests().size(), 5u);
  fake_->ReleaseAll();
  // r4 was sent at 1.0 s and ends here at 1.1 s. Had its second been counted from when it was
  // added, it would have timed out instead of succeeding.
  Frame();

  EXPECT_EQ(results_.size(), 5u);
  for (const auto& r : results_) EXPECT_TRUE(r.success) << r.serialId << " " << r.error;
  EXPECT_EQ(fake_->MaxInFlight(), 2u);
  std::vector<std::string> bodies;
  for (const auto& rec : fake_->Requests()) bodies.push_back(*rec.body);
  // The fake lists requests as they were sent, so the waiting ones left in the order they were
  // added, even though r1 ended before r0.
  EXPECT_EQ(bodies, (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));
}

TEST_F(WebRequests, HeldRepliesArriveInTheOrderTheTestReleasesThem) {
  fake_->SetReply(kSave, sl::FakeWebReply::Answer(200).Holding());
  int a = manager_->AddWebRequest(kSave, std::string("a"));
  int b = manager_->AddWebRequest(kSave, std::string("b"));
  int c = manager_->AddWebRequest(kSave, std::string("c"));
  Frame(2);
  EXPECT_TRUE(results_.empty());
  EXPECT_EQ(fake_->Held(), (std::vector<int>{a, b, c}));
  // A reply given to Release takes the place of the scripted one for this request alone; a and b
  // still get their 200.
  fake_->Release(c, sl::FakeWebReply::Answer(500, "overridden"));
  fake_->Release(a);
  fake_->Release(b);
  Frame();
  EXPECT_EQ(ResultIds(), (std::vector<int>{c, a, b}));
  EXPECT_EQ(results_[0].statusCode, 500);
  EXPECT_EQ(results_[0].bytes, "overridden");
}

TEST_F(WebRequests, RequestsThatMustNotBeSentStillGetAnIdAndFailLater) {
  struct Case {
    const char* name;
    std::string url;
    sl::WebHeaders headers;
    const char* errorHas;
  };
  // Each URL needs an http or https scheme, something after it, and no space or line break. A line
  // break in a header value would end that header and start another, so such a request is turned
  // down whole, not sent without the header.
  const std::vector<Case> cases = {
      {"file scheme", "file:///etc/passwd", {}, "not an http or https URL"},
      {"other scheme", "gopher://127.0.0.1/", {}, "not an http or https URL"},
      {"empty", "", {}, "not an http or https URL"},
      {"scheme only", "https://", {}, "not an http or https URL"},
      {"space in url", "http://127.0.0.1/a b", {}, "not an http or https URL"},
      {"line break in url", "http://127.0.0.1/\r\nX-Evil: 1", {}, "not an http or https URL"},
      {"header injection", kSave, {{"X-Token", "abc\r\nX-Admin: 1"}}, "malformed header 'X-Token'"},
      {"bad header name", kSave, {{"Bad Name", "v"}}, "malformed header"},
  };
  std::vector<int> ids;
  for (const auto& c : cases) ids.push_back(manager_->AddWebRequest(c.url, std::string("{}"), {}, c.headers));
  EXPECT_TRUE(fake_->Requests().empty()) << "none of them reaches the transport";
  EXPECT_TRUE(results_.empty());
  Frame();
  ASSERT_EQ(results_.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // All of these fail in the same step and in the order they were added, so results can be
    // matched by index here.
    EXPECT_EQ(results_[i].serialId, ids[i]) << cases[i].name;
    EXPECT_FALSE(results_[i].success) << cases[i].name;
    EXPECT_NE(results_[i].error.find(cases[i].errorHas), std::string::npos) << cases[i].name << ": " << results_[i].error;
  }
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), static_cast<int>(cases.size()));

  // There is no request to fail here, so a malformed default header is reported by the return
  // value and the list stays as it was.
  EXPECT_FALSE(manager_->SetDefaultHeader("X-Token", "a\nb"));
  EXPECT_FALSE(manager_->SetDefaultHeader("", "v"));
  EXPECT_TRUE(manager_->DefaultHeaders().empty());

  // A transport that cannot begin a transfer fails the request the same way.
  fake_->SetStartError("no network");
  // The URL and headers are well formed, so the refusal comes from Start(). Its error text becomes
  // the result's error, and the request takes up no slot.
  int refused = manager_->AddWebRequest(kSave, std::string("{}"));
  EXPECT_EQ(manager_->InFlightCount(), 0u);
  Frame();
  ASSERT_NE(ResultOf(refused), nullptr);
  EXPECT_EQ(ResultOf(refused)->error, "no network");
}

TEST_F(WebRequests, ListenersAreIsolatedAndMayChangeTheListOrSendAgainWhileHearing) {
  // Every time request fails here, including those sent again, so the resend limit below is what
  // ends the chain.
  fake_->SetReply(kTime, sl::FakeWebReply::Unreachable("Connection refused"));
  std::vector<int> heardBySecond;
  int resent = 0;
  int second = 0;
  // Stands between the fixture's listener and the next two. That those still hear the result shows
  // that an exception stops only the listener that threw it.
  manager_->AddListener([](const sl::WebRequestResult&) { throw std::runtime_error("broken handler"); });
  // The lambda captures second by reference because the id is known only once AddListener returns.
  // No delivery happens before the first Frame(), so it is set by the time it is used.
  second = manager_->AddListener([&](const sl::WebRequestResult& r) {
    heardBySecond.push_back(r.serialId);
    manager_->RemoveListener(second);
  });
  // The time request is sent again at once on failure, from inside the delivery.
  manager_->AddListener([&](const sl::WebRequestResult& r) {
    // Two resends after the first request make three in all. Without the limit, each failure would
    // send another.
    if (!r.success && resent < 2) {
      ++resent;
      manager_->AddWebRequest(kTime, std::string("getTime"));
    }
  });
  manager_->AddWebRequest(kTime, std::string("getTime"));
  Frame();
  EXPECT_EQ(ResultIds(), (std::vector<int>{1}));
  Frame();
  EXPECT_EQ(ResultIds(), (std::vector<int>{1, 2})) << "a request sent while hearing ends at a later step";
  Frame(3);
  // Request 1 fails and sends 2, then 2 fails and sends 3, then 3 fails with resent already at 2.
  // The remaining frames add nothing.
  EXPECT_EQ(ResultIds(), (std::vector<int>{1, 2, 3}));
  // Removed itself while hearing request 1, so 2 and 3 did not reach it.
  EXPECT_EQ(heardBySecond, (std::vector<int>{1}));
  EXPECT_TRUE(sl::Log::CapturedContains("WebRequestManager listener: broken handler", sl::LogLevel::Error));
}

TEST_F(WebRequests, DestroyingTheManagerCancelsEverythingAndNobodyHearsOfIt) {
  manager_->SetSettings({.timeoutSeconds = 30.0, .maxParallel = 2});
  fake_->SetReply(kSave, sl::FakeWebReply::Answer(200).Holding());
  fake_->SetReply(kTime, sl::FakeWebReply::Answer(200, "1"));
  // Ids 1 and 2 take both slots and are held there; 3 and 4 wait.
  for (int i = 0; i < 4; ++i) manager_->AddWebRequest(kSave, std::string("{}"));
  Frame();
  manager_->AddWebRequest(kTime, std::string("getTime"));  // waiting behind the limit
  manager_->AddWebRequest("file:///x", std::string("{}"));  // refused, its failure not yet delivered
  // Still 0: the held replies have not been released, and the refused request fails only at a
  // later step, which the manager does not live to see.
  const std::size_t before = results_.size();
  manager_.reset();
  // Cancel is called just for the two transfers the transport had begun. The waiting requests and
  // the undelivered failure are dropped inside the manager.
  EXPECT_EQ(fake_->Cancelled(), (std::vector<int>{1, 2}));
  EXPECT_EQ(fake_->InFlight(), 0u);
  Frame(3);  // the runtime goes on without the manager's hook
  EXPECT_EQ(results_.size(), before);
  EXPECT_TRUE(results_.empty());
}

}  // namespace
