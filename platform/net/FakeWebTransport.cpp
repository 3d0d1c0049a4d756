/*
 * Plays back scripted replies in place of a network. Start records the request, picks its reply
 * and adds a flight; Poll sorts the flights into released, due and staying ones and reports the
 * first two groups. A held flight leaves only through Release and the Poll after it, or through
 * Cancel. Nothing here reads a clock: delays count calls to Poll, so the outcome depends only on
 * the order of calls.
 */
#include "platform/net/FakeWebTransport.h"

#include <algorithm>

namespace sl {

void FakeWebTransport::SetReply(std::string url, FakeWebReply reply) { standing_[std::move(url)] = std::move(reply); }

void FakeWebTransport::QueueReply(std::string url, FakeWebReply reply) {
  queued_[std::move(url)].push_back(std::move(reply));
}

bool FakeWebTransport::Start(const WebTransportRequest& request, std::string& error) {
  records_.push_back(FakeWebRecord{request.id, request.method, request.url, request.headers, request.body,
                                   request.timeoutSeconds});
  // The record is already made, so a refused request still shows up in Requests, but it never
  // counts as in flight.
  if (!startError_.empty()) {
    error = startError_;
    return false;
  }
  Flight f;
  f.id = request.id;
  auto q = queued_.find(request.url);
  // The last pop leaves an empty queue under its URL, so finding the key is not enough; an emptied
  // queue falls through to the standing reply.
  if (q != queued_.end() && !q->second.empty()) {
    f.reply = std::move(q->second.front());
    q->second.pop_front();
  } else if (auto s = standing_.find(request.url); s != standing_.end()) {
    f.reply = s->second;
  } else {
    f.reply = defaultReply_;
  }
  // With a delay of 2, the first two polls count down to 0 and the third one reports the reply.
  f.framesLeft = f.reply.delayFrames;
  flights_.push_back(std::move(f));
  maxInFlight_ = std::max(maxInFlight_, flights_.size());
  return true;
}

bool FakeWebTransport::Release(int id, std::optional<FakeWebReply> reply) {
  for (auto& f : flights_) {
    if (f.id != id || !f.reply.hold || f.released) continue;
    // The replacement only changes what arrives; it is released all the same.
    if (reply) f.reply = std::move(*reply);
    f.released = true;
    f.releaseSeq = nextReleaseSeq_++;
    return true;
  }
  return false;
}

int FakeWebTransport::ReleaseAll() {
  int n = 0;
  // Held returns a list of its own, so releasing flights while walking it does not disturb the
  // loop.
  for (int id : Held()) n += Release(id) ? 1 : 0;
  return n;
}

WebTransportReply FakeWebTransport::ToReply(const Flight& f) {
  WebTransportReply r;
  r.id = f.id;
  if (!f.reply.transportError.empty()) {
    r.error = f.reply.transportError;
  } else {
    r.answered = true;
    r.status = f.reply.status;
    r.body = f.reply.body;
  }
  return r;
}

void FakeWebTransport::Poll(std::vector<WebTransportReply>& finished) {
  std::vector<Flight> released;
  std::vector<Flight> due;
  std::vector<Flight> stay;
  for (auto& f : flights_) {
    if (f.released) {
      released.push_back(std::move(f));
    } else if (f.reply.hold) {
      stay.push_back(std::move(f));
    } else if (f.framesLeft > 0) {
      --f.framesLeft;
      stay.push_back(std::move(f));
    } else {
      due.push_back(std::move(f));
    }
  }
  flights_ = std::move(stay);
  // flights_ is in start order, so the sequence number restores the order of the Release calls.
  // Released replies come ahead of the due ones, which keep their start order.
  std::sort(released.begin(), released.end(),
            [](const Flight& a, const Flight& b) { return a.releaseSeq < b.releaseSeq; });
  for (const auto& f : released) finished.push_back(ToReply(f));
  for (const auto& f : due) finished.push_back(ToReply(f));
}

void FakeWebTransport::Cancel(int id) {
  auto it = std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.id == id; });
  if (it == flights_.end()) return;
  flights_.erase(it);
  cancelled_.push_back(id);
}

const FakeWebRecord* FakeWebTransport::Find(int id) const {
  for (const auto& r : records_) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

std::vector<int> FakeWebTransport::Held() const {
  std::vector<int> ids;
  for (const auto& f : flights_) {
    if (f.reply.hold && !f.released) ids.push_back(f.id);
  }
  return ids;
}

}  // namespace sl
