// Routines: lazy C++20 coroutines owned by a component, resumed by the frame loop, and their waits.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace quill::platform {

class Component;
class RoutineScheduler;

// Rules (the game's timings depend on them):
// - A routine is lazy: nothing runs until Component::StartRoutine, which runs it at once, up to its
//   first wait, before returning.
// - Waiting routines resume in step 4 of a frame (after each-frame hooks), in the order they were
//   started. A wait never ends in the frame it began.
// - Wait::Seconds(s) counts scaled game time, Wait::RealSeconds(s) real time, from the frame in which the
//   wait began; it ends in the first frame whose accumulated time has grown by s (within 1e-5 s). So a
//   1.5 s wait begun in frame F ends in frame F + 45 at 1/30 s per frame. A wait of 0 s or less ends in
//   the next frame, like Wait::Frame().
// - Wait::Frame() ends in step 4 of the next frame.
// - Wait::Until(p) / Wait::While(p) do not suspend when p already is (not) true; otherwise p is tested
//   once per frame in step 4.
// - `co_await other()` runs another routine inline as a nested step: it starts at once and the awaiting
//   routine continues the moment it returns. `co_await handle` waits until a separately started routine
//   ends or is stopped (tested in step 4).
// - Stopping a routine destroys its coroutine frames, innermost first, so destructors of locals (guards)
//   run. A routine stopped while it is executing (it stopped itself or its owner) runs on to its next
//   wait and is destroyed there.
// - Never write a capturing lambda that is a coroutine, and never take coroutine parameters by reference.
// - g++ 12 destroys some temporaries of a co_await expression twice: give Wait::Until / Wait::While only
//   lambdas whose captures are trivially destructible (pointers, references), or name the awaiter first.

namespace detail {
struct Task;
struct TaskState {
    Task* task = nullptr;  // nullptr once the routine has ended or been stopped
    RoutineScheduler* scheduler = nullptr;
    bool stopped = false;
};
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::Task* task = nullptr;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    Handle await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

// A started routine, seen from outside: ask whether it still runs, stop it, or co_await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const { return state_ && state_->task != nullptr; }
    explicit operator bool() const { return IsRunning(); }
    // Stops the routine where it stands (no-op when it has already ended).
    void Stop();
    void Reset() { state_.reset(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<detail::TaskState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState> state_;
};

namespace detail {
enum class WaitKind { None, Seconds, RealSeconds, Frame, Until, While, Handle };
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const;
    void await_suspend(Routine::Handle awaiting);
    void await_resume() const noexcept {}
};
}  // namespace detail

struct Wait {
    static detail::WaitAwaiter Seconds(double seconds) { return {detail::WaitKind::Seconds, seconds, {}}; }
    static detail::WaitAwaiter RealSeconds(double seconds) {
        return {detail::WaitKind::RealSeconds, seconds, {}};
    }
    static detail::WaitAwaiter Frame() { return {detail::WaitKind::Frame, 0.0, {}}; }
    static detail::WaitAwaiter Until(std::function<bool()> condition) {
        return {detail::WaitKind::Until, 0.0, std::move(condition)};
    }
    static detail::WaitAwaiter While(std::function<bool()> condition) {
        return {detail::WaitKind::While, 0.0, std::move(condition)};
    }
};

}  // namespace quill::platform
