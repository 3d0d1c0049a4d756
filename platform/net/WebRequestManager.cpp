/*
 * Moves each request through waiting_, inFlight_ and finished_ until its one result goes to the
 * listeners. AddWebRequest sends at once if there is room, while a refused request goes straight
 * to finished_. Once per step the runtime hook calls Update, which collects replies, then expires
 * overdue transfers, then refills the free slots, and delivers last. All failures, whether
 * refusal, failed start, transport error or time-out, take the same road through finished_, so
 * listeners are called only from Update.
 */
#include "platform/net/WebRequestManager.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/CurlWebTransport.h"

namespace sl {

namespace {

// Only `s` is folded to lower case, so `prefix` must already be lower case. The folding covers A
// to Z alone and does not depend on the locale.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// Only plain web addresses: no other scheme, and nothing (spaces, control
// characters) that a transport might read differently from what was meant.
bool IsSendableUrl(std::string_view url) {
  std::size_t schemeLength = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed and
    // would count as control characters. As written they pass.
    return u <= 0x20 || u == 0x7f;
  });
}

std::string Seconds(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

}  // namespace

WebRequestManager::WebRequestManager(Runtime& runtime, std::unique_ptr<WebTransport> transport,
                                     WebRequestSettings settings)
    : runtime_(runtime), transport_(std::move(transport)) {
  if (!transport_) transport_ = std::make_unique<CurlWebTransport>();
  SetSettings(settings);
  hookId_ = runtime_.AddHook(Phase::Web, [this] { Update(); }, "WebRequestManager.Update");
}

WebRequestManager::~WebRequestManager() {
  // The hook captures `this`, so it goes first; the transport goes last because Cancel still needs
  // it.
  runtime_.RemoveHook(hookId_);
  for (const auto& [id, request] : inFlight_) transport_->Cancel(id);
  inFlight_.clear();
  waiting_.clear();
  finished_.clear();
  listeners_.clear();
  transport_.reset();
}

void WebRequestManager::CloseConnections() {
  // Cancelling comes before closing, since a connection can only be idle once no transfer uses it.
  // Listeners, settings and the hook stay, so the manager can still take requests afterwards.
  for (const auto& [id, request] : inFlight_) transport_->Cancel(id);
  inFlight_.clear();
  waiting_.clear();
  finished_.clear();
  transport_->CloseIdleConnections();
}

void WebRequestManager::SetSettings(WebRequestSettings settings) {
  const WebRequestSettings defaults;
  // Written as a negated comparison so that NaN, for which every comparison is false, is replaced
  // too.
  if (!(settings.timeoutSeconds > 0.0)) {
    Log::Warning("Web requests: time-out must be positive, using " + Seconds(defaults.timeoutSeconds) + " s");
    settings.timeoutSeconds = defaults.timeoutSeconds;
  }
  if (settings.maxParallel < 1) {
    Log::Warning("Web requests: at least one request must run at a time, using 1");
    settings.maxParallel = 1;
  }
  if (settings.maxReplyBytes == 0) {
    Log::Warning("Web requests: reply size limit must be positive, using the default");
    settings.maxReplyBytes = defaults.maxReplyBytes;
  }
  settings_ = settings;
}

bool WebRequestManager::SetDefaultHeader(std::string name, std::string value) {
  if (!IsValidWebHeader(name, value)) {
    Log::Error("Web requests: refused malformed default header '" + name + "'");
    return false;
  }
  SetWebHeader(defaultHeaders_, std::move(name), std::move(value));
  return true;
}

void WebRequestManager::RemoveDefaultHeader(const std::string& name) { RemoveWebHeader(defaultHeaders_, name); }

int WebRequestManager::AddWebRequest(std::string url, std::optional<std::string> bytes, std::any userData,
                                     WebHeaders headers) {
  Request r;
  r.id = nextId_++;
  r.frameAdded = runtime_.clock().FrameCount();
  r.userData = std::move(userData);
  r.wire.id = r.id;
  r.wire.method = bytes ? "POST" : "GET";
  r.wire.url = std::move(url);
  r.wire.body = std::move(bytes);
  r.wire.timeoutSeconds = settings_.timeoutSeconds;
  r.wire.maxReplyBytes = settings_.maxReplyBytes;
  if (r.wire.body) SetWebHeader(r.wire.headers, "Content-Type", kJsonContentType);
  // Each set replaces an earlier header of the same name, so the order gives the precedence: JSON
  // content type, then default headers, then the headers of this request.
  for (const auto& h : defaultHeaders_) SetWebHeader(r.wire.headers, h.name, h.value);
  for (auto& h : headers) {
    if (!IsValidWebHeader(h.name, h.value)) {
      r.rejection = "malformed header '" + h.name + "'";
      break;
    }
    SetWebHeader(r.wire.headers, std::move(h.name), std::move(h.value));
  }
  if (r.rejection.empty() && !IsSendableUrl(r.wire.url)) r.rejection = "not an http or https URL";

  const int id = r.id;
  if (!r.rejection.empty()) {
    // Refusal is not reported from here: the caller does not know the id yet and could not match a
    // result to it.
    WebTransportReply reply;
    reply.id = id;
    reply.error = r.rejection;
    finished_.push_back(Finished{std::move(r), std::move(reply), 0.0});
    return id;
  }
  waiting_.push_back(std::move(r));
  SendWaiting();
  return id;
}

void WebRequestManager::SendWaiting() {
  // A request whose start fails takes no slot, so the loop goes on to the next one. SetSettings
  // keeps maxParallel at 1 or more; a negative value would turn into a huge limit in the cast.
  while (!waiting_.empty() && inFlight_.size() < static_cast<std::size_t>(settings_.maxParallel)) {
    Request r = std::move(waiting_.front());
    waiting_.pop_front();
    Send(std::move(r));
  }
}

void WebRequestManager::Send(Request request) {
  request.sentAt = Now();
  std::string error;
  if (!transport_->Start(request.wire, error)) {
    WebTransportReply reply;
    reply.id = request.id;
    reply.error = error.empty() ? "the transfer could not start" : error;
    finished_.push_back(Finished{std::move(request), std::move(reply), 0.0});
    return;
  }
  const int id = request.id;
  // Entering the request after Start is early enough, because a transport reports completions only
  // from Poll.
  inFlight_.emplace(id, std::move(request));
}

void WebRequestManager::Finish(Request request, WebTransportReply reply) {
  double duration = Now() - request.sentAt;
  finished_.push_back(Finished{std::move(request), std::move(reply), duration < 0 ? 0.0 : duration});
}

double WebRequestManager::Now() const { return runtime_.clock().RealtimeSinceStartup(); }

void WebRequestManager::Update() {
  pollBuffer_.clear();
  // Polling before the time-out check lets a reply that has arrived win over a deadline passed in
  // the same step.
  transport_->Poll(pollBuffer_);
  for (auto& reply : pollBuffer_) {
    auto it = inFlight_.find(reply.id);
    if (it == inFlight_.end()) continue;  // cancelled or unknown: never reported
    Request request = std::move(it->second);
    inFlight_.erase(it);
    Finish(std::move(request), std::move(reply));
  }
  pollBuffer_.clear();

  const double now = Now();
  for (auto it = inFlight_.begin(); it != inFlight_.end();) {
    // Sent at 10.0 with a time-out of 30, a request stays at 39.9 and expires at 40.0. Time spent
    // in waiting_ does not count, as sentAt is set on sending.
    if (now - it->second.sentAt < it->second.wire.timeoutSeconds) {
      ++it;
      continue;
    }
    transport_->Cancel(it->first);
    WebTransportReply reply;
    reply.id = it->first;
    reply.timedOut = true;
    Request request = std::move(it->second);
    it = inFlight_.erase(it);
    Finish(std::move(request), std::move(reply));
  }

  // Both loops above may have freed slots. Sending before delivery means waiting requests need not
  // wait for the listeners to finish.
  SendWaiting();

  // Results of requests added in this very step wait for the next one.
  const int64_t frame = runtime_.clock().FrameCount();
  std::vector<Finished> due;
  std::vector<Finished> later;
  // Both halves keep the order of finished_. A request added in frame 7 and refused there goes to
  // `later` during frame 7 and is due from frame 8.
  for (auto& f : finished_) (f.request.frameAdded < frame ? due : later).push_back(std::move(f));
  // finished_ is settled before any listener runs, because a listener may add a request that is
  // refused and so append to it. Results in `due` are no longer pending, and CloseConnections
  // called by a listener does not stop them.
  finished_ = std::move(later);
  for (const auto& f : due) Deliver(f);
}

void WebRequestManager::Deliver(const Finished& f) {
  WebRequestResult result;
  result.serialId = f.request.id;
  result.url = f.request.wire.url;
  result.userData = f.request.userData;
  result.duration = f.duration;
  result.statusCode = f.reply.answered ? f.reply.status : 0;
  result.bytes = f.reply.body;
  if (f.reply.answered) {
    result.success = f.reply.status >= 200 && f.reply.status < 300;
    if (!result.success) result.error = "HTTP status " + std::to_string(f.reply.status);
  } else if (f.reply.timedOut) {
    result.error = "timed out after " + Seconds(f.request.wire.timeoutSeconds) + " s";
  } else {
    result.error = f.reply.error.empty() ? "transport error" : f.reply.error;
  }
  if (!result.success) {
    Log::Warning("Web request " + std::to_string(result.serialId) + " " + f.request.wire.method + " " + result.url +
                 " failed: " + result.error);
  }

  // Copied so listeners may add or remove listeners; a removed one is skipped.
  auto snapshot = listeners_;
  // The snapshot shares ownership of each function, so a listener that removes itself is not
  // destroyed while running. One added during this delivery misses this result but hears the next.
  for (const auto& entry : snapshot) {
    bool live = std::any_of(listeners_.begin(), listeners_.end(), [&](const ListenerEntry& e) { return e.id == entry.id; });
    if (!live) continue;
    Runtime::Guard("WebRequestManager listener", [&] { (*entry.fn)(result); });
  }
}

int WebRequestManager::AddListener(Listener listener) {
  int id = nextListenerId_++;
  listeners_.push_back(ListenerEntry{id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void WebRequestManager::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const ListenerEntry& e) { return e.id == id; }),
                   listeners_.end());
}

// A request sits in exactly one of the three containers until its delivery, so an id is pending if
// any of them holds it.
bool WebRequestManager::IsPending(int serialId) const {
  if (inFlight_.count(serialId)) return true;
  if (std::any_of(waiting_.begin(), waiting_.end(), [&](const Request& r) { return r.id == serialId; })) return true;
  return std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.request.id == serialId; });
}

}  // namespace sl
