// The real transport against a small HTTP server on loopback, started inside
// the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/CurlWebTransport.h"
#include "platform/net/WebRequestManager.h"

namespace {

// One request as a handler saw it, copied out of httplib's object so the test can read it after
// the handler has returned. The optionals keep a header that was not sent apart from one sent with
// an empty value.
struct Seen {
  std::string method;
  std::string path;
  std::string body;
  std::optional<std::string> contentType;
  std::optional<std::string> token;
  bool hasContentLength = false;
  bool hasExpect = false;
  int remotePort = 0;  // tells one client connection from another
};

// Handlers run on httplib's own threads while the test body asks questions from another, so the
// request log, the counters and the gate are all guarded by mu_. The routes are registered before
// the listening thread starts, and the constructor returns only once the server is running, so a
// test can send at once.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("got:" + req.body, "text/plain");
    });
    server_.Get("/get", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("hello", "text/plain");
    });
    server_.Post(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // The wanted status is taken from the path: a POST to /status/404 captures "404", answers
      // with status 404 and says "body of 404".
      res.status = std::stoi(req.matches[1]);
      res.set_content("body of " + std::string(req.matches[1]), "text/plain");
    });
    server_.Post("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // httplib answers 302 with a Location header unless told otherwise. A client that followed
      // it would leave a second record, for /get.
      res.set_redirect("/get");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 65536 bytes, well above the 1024-byte cap one test sets. Nothing is recorded here, so
      // SeenRequests() does not list these calls.
      res.set_content(std::string(64 * 1024, 'b'), "application/octet-stream");
    });
    // Answers only once the test opens the gate.
    server_.Post("/hold", [this](const httplib::Request& req, httplib::Response& res) {
      // Must come before mu_ is taken below: Record locks the same mutex, which is not recursive.
      Record(req);
      {
        std::unique_lock<std::mutex> lock(mu_);
        ++active_;
        ++arrived_;
        maxActive_ = std::max(maxActive_, active_);
        // Waiting gives up mu_, so several requests can be held here together and the test can
        // still read the counters.
        gateCv_.wait(lock, [this] { return gateOpen_; });
        // Counted out before the reply leaves. A request the client sends into the freed slot
        // therefore cannot overlap in the count with the one it replaces, and maxActive_ stays
        // exact.
        --active_;
      }
      res.set_content("released:" + req.body, "text/plain");
    });
    // The system picks a free port, and binding on this thread means port_ is known before any URL
    // is built.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop() is called, hence a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // The gate opens first because a handler still waiting in /hold would keep the server from
    // winding down, and join() would then hang.
    OpenGate();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void OpenGate() {
    std::lock_guard<std::mutex> lock(mu_);
    // Changed under mu_ so that a handler between testing the flag and going to sleep cannot miss
    // the wake-up. The gate does not close again: later /hold requests are answered at once.
    gateOpen_ = true;
    gateCv_.notify_all();
  }
  std::vector<Seen> SeenRequests() {
    std::lock_guard<std::mutex> lock(mu_);
    // Returns a copy, so the caller can walk it without the lock while more requests arrive.
    return seen_;
  }
  int Arrived() {
    std::lock_guard<std::mutex> lock(mu_);
    return arrived_;
  }
  int MaxActive() {
    std::lock_guard<std::mutex> lock(mu_);
    return maxActive_;
  }

 private:
  void Record(const httplib::Request& req) {
    Seen s;
    s.method = req.method;
    s.path = req.path;
    s.body = req.body;
    if (req.has_header("Content-Type")) s.contentType = req.get_header_value("Content-Type");
    if (req.has_header("X-Session-Token")) s.token = req.get_header_value("X-Session-Token");
    s.hasContentLength = req.has_header("Content-Length");
    s.hasExpect = req.has_header("Expect");
    s.remotePort = req.remote_port;
    // Only the append needs the lock, as the record is local until then. Requests that run in
    // parallel are logged in the order their handlers get here, which need not be the order they
    // were added.
    std::lock_guard<std::mutex> lock(mu_);
    seen_.push_back(std::move(s));
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable gateCv_;
  bool gateOpen_ = false;
  int active_ = 0;
  int arrived_ = 0;
  int maxActive_ = 0;
  std::vector<Seen> seen_;
};

// A port on loopback that nothing listens on.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for any free port. getsockname then writes the chosen one back into
  // addr, and since the socket is closed without ever listening, a connection to that port is
  // refused.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Joins a server, a runtime and a manager that is given no transport of its own. The manager works
// through the runtime's steps, so nothing is delivered unless a test steps rt_; the listener added
// here collects each result in results_.
class CurlTransport : public ::testing::Test {
 protected:
  CurlTransport() {
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    sl::Log::SetConsoleEnabled(false);
    manager_ = std::make_unique<sl::WebRequestManager>(rt_);
    manager_->AddListener([this](const sl::WebRequestResult& r) { results_.push_back(r); });
  }
  ~CurlTransport() override {
    // Destroyed by hand because results_ is declared after manager_ and would otherwise go first,
    // while the listener that appends to it was still registered.
    manager_.reset();
    sl::Log::SetConsoleEnabled(true);
  }

  // Steps real frames until `done` holds; gives up after a generous bound so
  // a broken transport fails the test instead of hanging it.
  bool StepUntil(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      rt_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool StepUntilResults(std::size_t n) {
    // Counts results since the start of the test, not since the call, and one step may deliver
    // more than were asked for.
    return StepUntil([&] { return results_.size() >= n; });
  }
  // Null while the request has not ended. The pointer goes into results_, so it may dangle once
  // another result is appended.
  const sl::WebRequestResult* ResultOf(int id) const {
    for (const auto& r : results_) {
      if (r.serialId == id) return &r;
    }
    return nullptr;
  }

  LoopbackServer server_;
  sl::Runtime rt_;
  std::unique_ptr<sl::WebRequestManager> manager_;
  std::vector<sl::WebRequestResult> results_;
};

TEST_F(CurlTransport, PostAndGetReachTheServerExactlyAndTheReplyComesBack) {
  ASSERT_TRUE(manager_->SetDefaultHeader("X-Session-Token", "s3cr3t"));
  // The explicit length 2 keeps the zero byte, at which a plain literal would end. The body so
  // mixes UTF-8 text with raw bytes.
  const std::string record = std::string(R"({"AccountId":5301,"NickName":"小星"})") + std::string("\x00\x01", 2);
  const std::string large(2 << 20, 'L');  // big enough that libcurl would otherwise ask to continue
  int post = manager_->AddWebRequest(server_.Url("/echo"), record);
  int time = manager_->AddWebRequest(server_.Url("/echo"), std::string("getTime"));
  int big = manager_->AddWebRequest(server_.Url("/echo"), large);
  int get = manager_->AddWebRequest(server_.Url("/get"), std::nullopt);
  ASSERT_TRUE(StepUntilResults(4));

  for (int id : {post, time, big, get}) {
    ASSERT_NE(ResultOf(id), nullptr) << id;
    EXPECT_TRUE(ResultOf(id)->success) << id << ": " << ResultOf(id)->error;
    EXPECT_EQ(ResultOf(id)->statusCode, 200) << id;
  }
  EXPECT_EQ(ResultOf(post)->bytes, "got:" + record);
  EXPECT_EQ(ResultOf(time)->bytes, "got:getTime");
  EXPECT_EQ(ResultOf(big)->bytes, "got:" + large);
  EXPECT_EQ(ResultOf(get)->bytes, "hello");

  // The four requests may arrive in any order, so they are told apart by path here and by
  // searching for the body below, not by index.
  auto seen = server_.SeenRequests();
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& s : seen) {
    EXPECT_EQ(s.token, std::optional<std::string>("s3cr3t")) << s.path;
    EXPECT_FALSE(s.hasExpect) << s.path;
    if (s.path == "/get") {
      EXPECT_EQ(s.method, "GET");
      EXPECT_TRUE(s.body.empty());
      EXPECT_FALSE(s.contentType.has_value());
    } else {
      EXPECT_EQ(s.method, "POST");
      EXPECT_EQ(s.contentType, std::optional<std::string>("application/json; charset=UTF-8"));
    }
  }
  std::vector<std::string> bodies;
  for (const auto& s : seen) bodies.push_back(s.body);
  for (const auto& expected : {record, std::string("getTime"), large}) {
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), expected), bodies.end()) << "body of " << expected.size() << " bytes";
  }
}

TEST_F(CurlTransport, RequestsInTurnShareOneConnectionUntilTheGameClosesIt) {
  // Each round waits for its own result before the next request is added. Requests that overlapped
  // could rightly use separate connections.
  for (int i = 0; i < 3; ++i) {
    manager_->AddWebRequest(server_.Url("/get"), std::nullopt);
    ASSERT_TRUE(StepUntilResults(static_cast<std::size_t>(i) + 1));
  }
  // Closing abandons what is still under way: nobody hears of it.
  manager_->AddWebRequest(server_.Url("/hold"), std::string("late"));
  // Once the server has counted it, the POST is known to be held there, so CloseConnections meets
  // a transfer that is really under way.
  ASSERT_TRUE(StepUntil([&] { return server_.Arrived() == 1; }));
  manager_->CloseConnections();
  EXPECT_EQ(manager_->InFlightCount(), 0u);
  server_.OpenGate();
  manager_->AddWebRequest(server_.Url("/get"), std::nullopt);
  // Three GETs from the loop and the one just added make four; the abandoned POST gives no result.
  ASSERT_TRUE(StepUntilResults(4));
  for (const auto& r : results_) EXPECT_TRUE(r.success) << r.error;

  auto seen = server_.SeenRequests();
  // The server saw the abandoned POST too, at index 3, which puts the last GET at index 4.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].remotePort, seen[0].remotePort) << "the second request opened a connection of its own";
  EXPECT_EQ(seen[2].remotePort, seen[0].remotePort);
  EXPECT_NE(seen[4].remotePort, seen[0].remotePort) << "the connection outlived CloseConnections";
}

TEST_F(CurlTransport, StatusesOutside2xxFailButCarryTheirBody) {
  // An empty body here means that the reply body is not compared, as for the redirect.
  struct Case {
    std::string path;
    long status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/status/404", 404, "body of 404"},
      {"/status/500", 500, "body of 500"},
      {"/status/201", 201, "body of 201"},
      {"/redirect", 302, ""},
  };
  std::vector<int> ids;
  for (const auto& c : cases) ids.push_back(manager_->AddWebRequest(server_.Url(c.path), std::string("{}")));
  ASSERT_TRUE(StepUntilResults(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto* r = ResultOf(ids[i]);
    ASSERT_NE(r, nullptr) << cases[i].path;
    EXPECT_EQ(r->statusCode, cases[i].status) << cases[i].path;
    // Integer division keeps the first digit: 201 / 100 is 2, a success, while 302 / 100 is 3.
    EXPECT_EQ(r->success, cases[i].status / 100 == 2) << cases[i].path;
    if (!cases[i].body.empty()) {
      EXPECT_EQ(r->bytes, cases[i].body) << cases[i].path;
    }
  }
  for (const auto& s : server_.SeenRequests()) EXPECT_NE(s.path, "/get") << "a redirect is never followed";
}

TEST_F(CurlTransport, NoAnswerInTimeRefusedConnectionsAndOversizedRepliesFail) {
  // Settings are taken when a request is added: only the held one gets the
  // short time-out.
  manager_->SetSettings({.timeoutSeconds = 20.0, .maxParallel = 8, .maxReplyBytes = 1024});
  int refused = manager_->AddWebRequest("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/login/", std::string("{}"));
  int big = manager_->AddWebRequest(server_.Url("/big"), std::nullopt);
  // Leaves maxReplyBytes at its default. The GET for /big keeps the cap of 1024 that was in force
  // when it was added.
  manager_->SetSettings({.timeoutSeconds = 0.3, .maxParallel = 8});
  // The gate stays shut for the whole test body, so only the time-out can end this request.
  int slow = manager_->AddWebRequest(server_.Url("/hold"), std::string("{}"));
  ASSERT_TRUE(StepUntilResults(3));

  ASSERT_NE(ResultOf(slow), nullptr);
  EXPECT_FALSE(ResultOf(slow)->success);
  // No HTTP answer was received, so there is no status to report and the code stays 0.
  EXPECT_EQ(ResultOf(slow)->statusCode, 0);
  EXPECT_EQ(ResultOf(slow)->error, "timed out after 0.3 s");
  ASSERT_NE(ResultOf(refused), nullptr);
  EXPECT_FALSE(ResultOf(refused)->success);
  EXPECT_EQ(ResultOf(refused)->statusCode, 0);
  EXPECT_FALSE(ResultOf(refused)->error.empty());
  ASSERT_NE(ResultOf(big), nullptr);
  EXPECT_FALSE(ResultOf(big)->success);
  EXPECT_NE(ResultOf(big)->error.find("reply larger than 1024 bytes"), std::string::npos) << ResultOf(big)->error;
  // Steps on to catch a second result for a request that has already ended.
  rt_.StepFrames(5);
  EXPECT_EQ(results_.size(), 3u);
}

TEST_F(CurlTransport, NoMoreThanTheParallelLimitIsEverOnTheWire) {
  // The time-out is longer than the 20 seconds StepUntil allows, so the held requests do not
  // expire while the test waits.
  manager_->SetSettings({.timeoutSeconds = 30.0, .maxParallel = 2});
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(manager_->AddWebRequest(server_.Url("/hold"), std::to_string(i)));
  ASSERT_TRUE(StepUntil([&] { return server_.Arrived() >= 2; }));
  for (int i = 0; i < 200; ++i) {  // give a third transfer every chance to slip through
    rt_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(server_.Arrived(), 2);
  EXPECT_EQ(manager_->WaitingCount(), 3u);
  server_.OpenGate();
  ASSERT_TRUE(StepUntilResults(5));
  EXPECT_EQ(server_.MaxActive(), 2);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_NE(ResultOf(ids[i]), nullptr);
    EXPECT_TRUE(ResultOf(ids[i])->success) << ResultOf(ids[i])->error;
    // Each request carries its index as its body, so a reply handed to the wrong id would show.
    EXPECT_EQ(ResultOf(ids[i])->bytes, "released:" + std::to_string(i));
  }
}

TEST_F(CurlTransport, DestroyedWithTransfersInFlightItCallsNobodyAndLeaksNothing) {
  int heard = 0;
  manager_->AddListener([&](const sl::WebRequestResult&) { ++heard; });
  for (int i = 0; i < 3; ++i) manager_->AddWebRequest(server_.Url("/hold"), std::string("{}"));
  manager_->AddWebRequest(server_.Url("/get"), std::nullopt);
  ASSERT_TRUE(StepUntil([&] { return server_.Arrived() >= 3; }));
  // The gate is still shut, so none of the three held requests can have been answered before the
  // manager goes.
  manager_.reset();
  server_.OpenGate();
  // Replies now leave the server with no manager to take them, and the runtime has to keep
  // stepping without its hook.
  for (int i = 0; i < 20; ++i) {
    rt_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Both listeners hear the same deliveries, so the counts must agree. They are 0 or 1, depending
  // on whether the GET finished before the reset.
  EXPECT_EQ(heard, static_cast<int>(results_.size()));
  for (const auto& r : results_) EXPECT_EQ(r.serialId, 4) << "only the quick GET may have been delivered before";
}

}  // namespace
