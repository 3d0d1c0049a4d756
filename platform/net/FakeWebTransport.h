#pragma once
// An in-process transport for tests: replies are scripted per URL, every
// request is recorded as it would have gone on the wire, and a test decides
// when each reply arrives (after some frames, or when it releases a held one).
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/WebTransport.h"

namespace sl {

struct FakeWebReply {
  long status = 200;
  std::string body;
  std::string transportError;  // set: no HTTP answer, the transfer fails with this text
  int delayFrames = 0;         // polls that pass before the reply is reported
  bool hold = false;           // stays in flight until released

  static FakeWebReply Answer(long status, std::string body = {}) {
    FakeWebReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  static FakeWebReply Unreachable(std::string error) {
    FakeWebReply r;
    r.status = 0;
    r.transportError = std::move(error);
    return r;
  }
  FakeWebReply AfterFrames(int frames) const {
    FakeWebReply r = *this;
    r.delayFrames = frames;
    return r;
  }
  FakeWebReply Holding() const {
    FakeWebReply r = *this;
    r.hold = true;
    return r;
  }
};

struct FakeWebRecord {
  int id = 0;
  std::string method;
  std::string url;
  WebHeaders headers;
  std::optional<std::string> body;
  double timeoutSeconds = 0.0;
};

class FakeWebTransport final : public WebTransport {
 public:
  // The reply for every request to `url` not served by a queued one.
  void SetReply(std::string url, FakeWebReply reply);
  // One-time replies for `url`, used in the order queued.
  void QueueReply(std::string url, FakeWebReply reply);
  // For URLs without a script; a 404 with no body unless set.
  void SetDefaultReply(FakeWebReply reply) { defaultReply_ = std::move(reply); }
  // Non-empty: every Start refuses with this error, as if no transfer could begin.
  void SetStartError(std::string error) { startError_ = std::move(error); }

  // A held request is reported at the next poll, with its scripted reply or
  // the one given here; several released ones come in the order released.
  bool Release(int id, std::optional<FakeWebReply> reply = std::nullopt);
  int ReleaseAll();

  bool Start(const WebTransportRequest& request, std::string& error) override;
  void Poll(std::vector<WebTransportReply>& finished) override;
  void Cancel(int id) override;

  const std::vector<FakeWebRecord>& Requests() const { return records_; }
  const FakeWebRecord* Find(int id) const;
  std::vector<int> Held() const;
  const std::vector<int>& Cancelled() const { return cancelled_; }
  std::size_t InFlight() const { return flights_.size(); }
  // The most requests that were ever in flight at once.
  std::size_t MaxInFlight() const { return maxInFlight_; }

 private:
  struct Flight {
    int id = 0;
    FakeWebReply reply;
    int framesLeft = 0;
    bool released = false;
    long releaseSeq = 0;
  };
  static WebTransportReply ToReply(const Flight& f);

  std::map<std::string, FakeWebReply> standing_;
  std::map<std::string, std::deque<FakeWebReply>> queued_;
  FakeWebReply defaultReply_ = FakeWebReply::Answer(404);
  std::string startError_;
  std::vector<Flight> flights_;  // in start order
  std::vector<FakeWebRecord> records_;
  std::vector<int> cancelled_;
  std::size_t maxInFlight_ = 0;
  long nextReleaseSeq_ = 0;
};

}  // namespace sl
