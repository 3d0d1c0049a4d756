#pragma once
// Routines: functions that run a little every frame, written as C++20
// coroutines.
//
//   sl::Routine Blink(Lamp* lamp) {
//     for (int i = 0; i < 3; ++i) {
//       lamp->Toggle();
//       co_await sl::WaitSeconds{0.5};
//     }
//   }
//   behaviour->StartRoutine(Blink(lamp));
//
// Starting a routine runs its body up to its first wait inside the start call.
// Every later part resumes in the Routines phase of a later frame (end-of-frame
// waits after all the others), and a routine never runs two parts in one frame.
// A routine started on a behaviour stops when the behaviour's object is
// deactivated or destroyed, or by StopRoutine / StopAllRoutines.
//
// Only the waits below can be awaited. Write routines as functions or member
// functions that take their parameters by value: a lambda coroutine keeps its
// captures in the lambda object, which must outlive the routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sl {

class Clock;

// Resumes in the next frame.
struct WaitNextFrame {};
// Resumes in the end-of-frame pass of the next frame.
struct WaitEndOfFrame {};
// Resumes once this many seconds of scaled game time have passed (never while
// the time scale is 0). Zero or less waits one frame.
struct WaitSeconds {
  double seconds = 0.0;
};
// Resumes once this many seconds of real time have passed, whatever the time
// scale. Zero or less waits one frame.
struct WaitRealSeconds {
  double seconds = 0.0;
};
// Resumes in the first later frame in which the condition is true (checked
// once per frame; a condition that throws is logged and ends the routine).
struct WaitUntil {
  std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::function<bool()> condition;
    const Clock* clock = nullptr;  // set by the scene before the first part runs
    std::exception_ptr error;

    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always await_transform(WaitNextFrame) noexcept;
    std::suspend_always await_transform(WaitEndOfFrame) noexcept;
    std::suspend_always await_transform(WaitSeconds w) noexcept;
    std::suspend_always await_transform(WaitRealSeconds w) noexcept;
    std::suspend_always await_transform(WaitUntil w) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // False for a default-made or already started routine.
  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names one started routine; empty when the start was refused.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace sl
