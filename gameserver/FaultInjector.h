#pragma once
// Faults a test can put on an endpoint, and a count of the requests each
// endpoint received. Endpoints are named by their path without the trailing
// slash ("saveData", "codeFlag", "list"); a name given with the slash means
// the same.
//
// A faulted request changes nothing on the server, except a stalled one,
// which is handled normally once its hold ends (and answered HTTP 503
// without being handled when the server stops while holding it).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace gameserver {

enum class FaultMode {
  None,
  Fail,       // HTTP 500 with a short text body
  Stall,      // the reply is held for `stallMs`, or until released when that is negative
  WrongCode,  // HTTP 200 with the endpoint's reply record carrying Code 0 (CodeFlag 0, time "0")
  BadBody,    // HTTP 200 with a body that is not JSON (not a number for the time)
};

struct Fault {
  FaultMode mode = FaultMode::None;
  int stallMs = -1;
  // How many of the next requests the fault applies to; negative: all of
  // them until it is cleared.
  int count = -1;
};

class FaultInjector {
 public:
  struct Decision {
    FaultMode mode = FaultMode::None;
    int stallMs = -1;
  };

  static std::string Normalise(std::string_view endpoint);

  void Set(std::string_view endpoint, Fault fault);
  void Clear(std::string_view endpoint);
  void ClearAll();

  // Counts a request to `endpoint` and says which fault, if any, it meets.
  Decision Take(std::string_view endpoint);

  // Holds the calling request thread: for `stallMs` when it is not negative,
  // else until ReleaseStalled. Returns false when Shutdown ended the hold
  // (or had already begun): the request is then not to be handled.
  bool Hold(std::string_view endpoint, int stallMs);
  // Lets every reply held now go on; requests that stall later are held anew.
  void ReleaseStalled();
  // Waits (at most `limit`) until `count` requests to `endpoint` are held;
  // true when they are.
  bool WaitUntilHeld(std::string_view endpoint, int count, std::chrono::milliseconds limit);
  int HeldCount(std::string_view endpoint) const;

  // Ends all holds and makes later holds return at once, until Reset.
  void Shutdown();
  void Reset();

  int RequestCount(std::string_view endpoint) const;
  void ResetCounts();

 private:
  struct Entry {
    Fault fault;
    int requests = 0;
    int held = 0;
  };

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry, std::less<>> entries_;
  uint64_t releaseGeneration_ = 0;
  bool shuttingDown_ = false;
};

}  // namespace gameserver
