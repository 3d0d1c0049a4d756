#pragma once
// How a test scripts one operation of a scripted SDK: answer with given
// values, fail with a code and message, or stay silent; once, twice or more
// often; after a number of steps. A slot holds a standing reply used for
// every call, and one-time replies queued in front of it.
//
//   sdk.InitScript().Set(Reply<SdkInitInfo>::Fail(-1, "no network"));
//   sdk.AdLoadScript().Queue(Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Loaded)}).Twice());
//   sdk.RealNameScript().Set(Reply<RealNameInfo>::Silent());
#include <deque>
#include <string>
#include <utility>

#include "platform/sdk/SdkTypes.h"

namespace sl::sdk {

enum class ReplyMode { Answer, Fail, Silent };

template <class T>
struct Reply {
  ReplyMode mode = ReplyMode::Answer;
  T value{};
  SdkError error{};
  int times = 1;       // deliveries, one step apart
  int afterSteps = 1;  // steps from the call to the first delivery

  static Reply Answer(T value = T{}) {
    Reply r;
    r.value = std::move(value);
    return r;
  }
  static Reply Fail(int code, std::string message) {
    Reply r;
    r.mode = ReplyMode::Fail;
    r.error = SdkError{code, std::move(message)};
    return r;
  }
  static Reply Silent() {
    Reply r;
    r.mode = ReplyMode::Silent;
    r.times = 0;
    return r;
  }
  Reply Twice() const { return Times(2); }
  Reply Times(int n) const {
    Reply r = *this;
    r.times = n < 0 ? 0 : n;
    return r;
  }
  Reply AfterSteps(int n) const {
    Reply r = *this;
    r.afterSteps = n < 1 ? 1 : n;
    return r;
  }
  // The number of deliveries this reply makes.
  int Deliveries() const { return mode == ReplyMode::Silent ? 0 : times; }
};

template <class T>
class ScriptSlot {
 public:
  explicit ScriptSlot(Reply<T> standing = Reply<T>::Answer()) : standing_(std::move(standing)) {}

  // The reply for every call not served by a queued one.
  void Set(Reply<T> reply) { standing_ = std::move(reply); }
  // A reply for the next call only; several are used in the order queued.
  void Queue(Reply<T> reply) { queued_.push_back(std::move(reply)); }
  // The reply for the call being made now.
  Reply<T> Next() {
    if (queued_.empty()) return standing_;
    Reply<T> r = std::move(queued_.front());
    queued_.pop_front();
    return r;
  }
  size_t Queued() const { return queued_.size(); }

 private:
  Reply<T> standing_;
  std::deque<Reply<T>> queued_;
};

}  // namespace sl::sdk
