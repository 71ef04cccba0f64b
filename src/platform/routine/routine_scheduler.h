// The world's routine scheduler: started routines, their waits, and resumption in start order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/routine.h"

namespace quill::platform {

struct GameTime;

namespace detail {
struct Task {
    uint64_t order = 0;
    Component* owner = nullptr;  // the component that started it
    StopRequests stopRequests = StopRequests::Asked;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one to resume
    std::shared_ptr<TaskState> state;

    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame in which the current wait began
    double until = 0.0;     // target time of a seconds wait
    std::function<bool()> predicate;
    // Components the current wait's predicate reads.
    std::array<const Component*, Owners::Max> watched{};
    size_t watchedCount = 0;
    std::shared_ptr<TaskState> awaited;

    bool executing = false;
    bool finished = false;
    bool killPending = false;  // a hard stop arrived while it was executing
};
}  // namespace detail

class RoutineScheduler {
public:
    static constexpr double Tolerance = 1e-5;

    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine, StopRequests stopRequests = StopRequests::Asked);
    void Stop(const std::shared_ptr<detail::TaskState>& state);
    void StopAllOwnedBy(const Component* owner);
    // Stops every routine that runs in `component` (owned by it, inside one of its member coroutines, or
    // waiting on a predicate that watches it): called when the component is destroyed.
    void StopAllTouching(const Component* component);
    // The same for an object (with its transform) that is destroyed.
    void StopAllTouching(const Object& object);
    // A stop request on `state`, passed on to the routine it awaits.
    void RequestStop(const std::shared_ptr<detail::TaskState>& state);
    void StopAll();

    // Frame step 4: resumes every routine whose wait is over, in start order.
    void ResumeReady();

    size_t RunningCount() const;
    // Routines started by `owner` that still run.
    size_t RunningCountOwnedBy(const Component* owner) const;

    // Used by the waits: the task of the coroutine that is suspending.
    void BeginWait(detail::Task& task, const detail::WaitAwaiter& wait);
    void BeginWaitOn(detail::Task& task, std::shared_ptr<detail::TaskState> awaited);

private:
    void Resume(detail::Task& task);
    bool IsReady(const detail::Task& task) const;
    static bool WatchedGoing(const detail::Task& task);
    void Finish(detail::Task& task);  // destroys frames, marks the handle ended
    void StopAllMatching(const void* a, const void* b);
    void Compact();

    const GameTime& time_;
    std::vector<std::unique_ptr<detail::Task>> tasks_;
    uint64_t nextOrder_ = 1;
    int resumingDepth_ = 0;
};

}  // namespace quill::platform
