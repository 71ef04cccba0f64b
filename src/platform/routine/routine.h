// Routines: lazy C++20 coroutines owned by a component, resumed by the frame loop, and their waits.
#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/scene/owners.h"

namespace quill::platform {

class Component;
class Object;
class RoutineScheduler;
class Transform;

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
//   ends (tested in step 4) and behaves like awaiting a member coroutine: when the awaited routine was
//   stopped because something it ran in was destroyed, the awaiting routine is stopped too, never resumed;
//   a stop requested of the awaiting routine is passed on to the awaited one.
// - Stopping a routine destroys its coroutine frames, innermost first, so destructors of locals (guards)
//   run. A routine stopped while it is executing (it stopped itself or its owner) runs on to its next
//   wait and is destroyed there.
// - A routine belongs to every component it runs in. The component that starts it owns it (disabling or
//   destroying that one stops it); each coroutine of it is also tied to what it takes: a member coroutine
//   to its component, any coroutine to the components (by reference, pointer or Ref), objects and
//   transforms among its parameters. When a routine is inside such a coroutine (directly or further down)
//   and one of those is destroyed, the whole routine is stopped, never resumed.
// - A wait's predicate names the components it reads: `Wait::Until(Owners{*anim}, [anim] {...})`. The
//   routine is stopped, never resumed, once one of them is destroyed (or when one is already gone as the
//   wait begins). Wait::UntilLocal / WhileLocal are for predicates over the routine's own locals and what
//   it is already tied to.
// - Stops clean up through guards, not through code after the last wait: a routine can be stopped at any
//   wait, so state it changes before a co_await is restored by a named local guard (`Defer`, or
//   `KillOnExit` for tweens) whose destructor runs when the frame is destroyed.
// - RoutineHandle::Stop() is the hard stop. RequestStop() only asks: the routine sees it through
//   `co_await StopRequested()` (no suspension, returns whether a stop was asked) or waits for it with
//   `Wait::UntilStopRequested()`, and ends itself when it is ready. A routine started with
//   StopRequests::EndAtNextWait honours a request by itself: it ends at its next wait (in step 4 of the next
//   frame if it is waiting already), with its guards, as a hard stop would end it.
// - Never write a capturing lambda that is a coroutine, and never take coroutine parameters by reference.
// - g++ 12 destroys some temporaries of a co_await expression twice: give Wait::Until / Wait::While only
//   lambdas whose captures are trivially destructible (pointers, references), or name the awaiter first.

// What a stop request does to a routine.
enum class StopRequests {
    Asked,          // the routine reads the request (StopRequested()) and ends itself
    EndAtNextWait,  // the routine ends at its next wait
};

namespace detail {
struct Task;
struct TaskState {
    Task* task = nullptr;  // nullptr once the routine has ended or been stopped
    RoutineScheduler* scheduler = nullptr;
    bool stopped = false;
    bool stopRequested = false;  // a polite stop was asked for
    bool diedWithTie = false;    // stopped because something it ran in was destroyed
};

// What one coroutine of a routine is tied to: components (as their Component base), objects and transforms.
struct Ties {
    static constexpr size_t Max = 6;
    std::array<const void*, Max> items{};
    uint8_t count = 0;
    void Add(const void* p);
    bool Has(const void* p) const {
        for (uint8_t i = 0; i < count; ++i) {
            if (items[i] == p) return true;
        }
        return false;
    }
};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

template <typename T>
void TieTo(Ties& ties, const T& arg) {
    using A = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<A>) {
        using P = std::remove_cv_t<std::remove_pointer_t<A>>;
        if constexpr (std::is_class_v<P>) {
            if (arg) TieTo(ties, *arg);
        }
    } else if constexpr (IsRef<A>::value) {
        if (auto* target = arg.Get()) TieTo(ties, *target);
    } else if constexpr (std::is_same_v<A, Object> || std::is_same_v<A, Transform>) {
        ties.Add(&arg);
    } else if constexpr (std::is_class_v<A> && std::is_base_of_v<Component, A>) {
        ties.Add(static_cast<const Component*>(&arg));
    }
}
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
        // What this coroutine runs in: a member coroutine's component (its implicit object parameter) and
        // the components, objects and transforms among its parameters.
        detail::Ties ties;

        promise_type() = default;
        template <typename... Args>
        explicit promise_type(const Args&... args) noexcept {
            (detail::TieTo(ties, args), ...);
        }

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
    // Asks the routine to end itself (see the rules above); it runs on until it does.
    void RequestStop();
    bool StopRequested() const { return state_ && state_->stopRequested; }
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
enum class WaitKind { None, Seconds, RealSeconds, Frame, Until, While, Handle, StopRequested };
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    Owners reads = Owners::None();  // the routine stops if one of these is destroyed
    bool await_ready() const;
    bool await_suspend(Routine::Handle awaiting);
    void await_resume() const noexcept {}
};

struct StopRequestedQuery {
    bool requested = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle awaiting) noexcept;  // never suspends
    bool await_resume() const noexcept { return requested; }
};
}  // namespace detail

// `co_await StopRequested()` inside a routine: whether someone asked it to stop (RequestStop()).
inline detail::StopRequestedQuery StopRequested() {
    return {};
}

// Runs `fn` when the scope ends, however it ends: normally, by co_return, or by the routine being stopped
// at a wait (its frame is destroyed then). Name it: `Defer restore{[&] { ... }};`.
template <typename F>
class [[nodiscard]] Defer {
public:
    explicit Defer(F fn) : fn_(std::move(fn)) {}
    ~Defer() {
        if (armed_) fn_();
    }
    Defer(const Defer&) = delete;
    Defer& operator=(const Defer&) = delete;
    // Keeps the function from running (the state it restores has been handed on).
    void Dismiss() { armed_ = false; }

private:
    F fn_;
    bool armed_ = true;
};

struct Wait {
    static detail::WaitAwaiter Seconds(double seconds) { return {detail::WaitKind::Seconds, seconds, {}}; }
    static detail::WaitAwaiter RealSeconds(double seconds) {
        return {detail::WaitKind::RealSeconds, seconds, {}};
    }
    static detail::WaitAwaiter Frame() { return {detail::WaitKind::Frame, 0.0, {}}; }
    // `reads`: every component the condition reads (components, pointers or Refs).
    static detail::WaitAwaiter Until(const Owners& reads, std::function<bool()> condition) {
        return {detail::WaitKind::Until, 0.0, std::move(condition), reads};
    }
    static detail::WaitAwaiter While(const Owners& reads, std::function<bool()> condition) {
        return {detail::WaitKind::While, 0.0, std::move(condition), reads};
    }
    // For conditions over the routine's own locals and what the routine is tied to already (its component,
    // its parameters).
    static detail::WaitAwaiter UntilLocal(std::function<bool()> condition) {
        return {detail::WaitKind::Until, 0.0, std::move(condition)};
    }
    static detail::WaitAwaiter WhileLocal(std::function<bool()> condition) {
        return {detail::WaitKind::While, 0.0, std::move(condition)};
    }
    // Ends when RequestStop() has been called on the routine's handle (at once if it already was).
    static detail::WaitAwaiter UntilStopRequested() { return {detail::WaitKind::StopRequested, 0.0, {}}; }
};

}  // namespace quill::platform
