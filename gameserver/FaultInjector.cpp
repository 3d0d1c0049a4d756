/*
 * Decides for each request whether its endpoint meets a planted fault, and parks request threads
 * while a stall lasts. One mutex guards the entry table, the release generation and the shutdown
 * flag; one condition variable wakes both parked threads and a test waiting for them to arrive. A
 * request goes through Take first, and a caller told to stall goes on to Hold. Entries are created
 * on first use and kept, so clearing a fault leaves the request count alone.
 */
#include "gameserver/FaultInjector.h"

namespace gameserver {

std::string FaultInjector::Normalise(std::string_view endpoint) {
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.remove_suffix(1);
  while (!endpoint.empty() && endpoint.front() == '/') endpoint.remove_prefix(1);
  return std::string(endpoint);
}

void FaultInjector::Set(std::string_view endpoint, Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_[Normalise(endpoint)].fault = fault;
}

void FaultInjector::Clear(std::string_view endpoint) { Set(endpoint, Fault{}); }

void FaultInjector::ClearAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [name, entry] : entries_) entry.fault = Fault{};
}

FaultInjector::Decision FaultInjector::Take(std::string_view endpoint) {
  std::lock_guard<std::mutex> lock(mutex_);
  Entry& entry = entries_[Normalise(endpoint)];
  ++entry.requests;
  Fault& fault = entry.fault;
  if (fault.mode == FaultMode::None || fault.count == 0) return {};
  Decision decision{fault.mode, fault.stallMs};
  // A count of 2 faults two requests: it falls to 1, then to 0, where the whole fault resets to
  // None. A negative count is not decremented and lasts until cleared.
  if (fault.count > 0 && --fault.count == 0) fault = Fault{};
  return decision;
}

bool FaultInjector::Hold(std::string_view endpoint, int stallMs) {
  std::string name = Normalise(endpoint);
  std::unique_lock<std::mutex> lock(mutex_);
  if (shuttingDown_) return false;
  // The hold remembers the generation it began in, so ReleaseStalled frees only threads already
  // parked; one arriving afterwards sees the new number and waits for the next release.
  uint64_t generation = releaseGeneration_;
  ++entries_[name].held;
  // Wakes WaitUntilHeld, whose condition depends on this count.
  changed_.notify_all();
  auto released = [&] { return shuttingDown_ || releaseGeneration_ != generation; };
  if (stallMs >= 0) {
    changed_.wait_for(lock, std::chrono::milliseconds(stallMs), released);
  } else {
    changed_.wait(lock, released);
  }
  --entries_[name].held;
  changed_.notify_all();
  return !shuttingDown_;
}

void FaultInjector::ReleaseStalled() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++releaseGeneration_;
  changed_.notify_all();
}

bool FaultInjector::WaitUntilHeld(std::string_view endpoint, int count, std::chrono::milliseconds limit) {
  std::string name = Normalise(endpoint);
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, limit, [&] {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.held >= count;
  });
}

int FaultInjector::HeldCount(std::string_view endpoint) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(Normalise(endpoint));
  return it == entries_.end() ? 0 : it->second.held;
}

void FaultInjector::Shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  shuttingDown_ = true;
  changed_.notify_all();
}

void FaultInjector::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  shuttingDown_ = false;
}

int FaultInjector::RequestCount(std::string_view endpoint) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(Normalise(endpoint));
  return it == entries_.end() ? 0 : it->second.requests;
}

void FaultInjector::ResetCounts() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [name, entry] : entries_) entry.requests = 0;
}

}  // namespace gameserver
