// Routine coroutines, handles, waits and the scheduler that resumes them.
#include "platform/routine/routine.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/time/game_time.h"

namespace quill::platform {

// Runs coroutines as tasks that suspend on waits and are tested again frame by frame. Start takes
// the frame out of a Routine, puts it in a Task and resumes it at once; the wait awaiters then
// record their condition in that Task through BeginWait or BeginWaitOn, and ResumeReady tests it
// in later frames. A Task holds the root frame, whose destruction takes the nested ones with it,
// and the leaf, the frame to resume. Handles share a TaskState whose task pointer Finish sets to
// null; Compact erases the Task later, when nothing is being resumed.
void detail::Ties::Add(const void* p) {
    if (Has(p)) return;
    if (count == Max) {
        log::Error("A routine takes more than {} components and objects; the rest do not stop it", Max);
        return;
    }
    items[count++] = p;
}

// ---- Routine ----

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    detail::Task* task = p.task;
    // A nested routine hands control straight back to its parent. With a kill pending the parent
    // must not continue, so control returns to Resume, which then calls Finish.
    if (task && p.parent && !task->killPending) {
        task->leaf = p.parent;
        return p.parent;
    }
    // Only the root has no parent. Its frame stays suspended at its final point until Finish
    // destroys it.
    if (task && !p.parent) task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        log::Error("Routine ended by an unknown exception");
    }
    // The whole routine ends, not only the nested step that threw.
    if (task) task->killPending = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // The source gives up the frame, or both destructors would destroy it.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    // The nested routine joins the awaiting one's task and becomes its leaf, so a wait inside it
    // suspends the whole chain and Resume continues at the innermost frame. Returning the handle
    // starts it immediately.
    child.task = awaiting.promise().task;
    child.parent = awaiting;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

// ---- RoutineHandle ----

void RoutineHandle::Stop() {
    if (IsRunning()) state_->scheduler->Stop(state_);
}

void RoutineHandle::RequestStop() {
    if (IsRunning()) state_->scheduler->RequestStop(state_);
}

void RoutineHandle::await_suspend(Routine::Handle awaiting) const noexcept {
    detail::Task* task = awaiting.promise().task;
    if (task) task->state->scheduler->BeginWaitOn(*task, state_);
}

// ---- waits ----

bool detail::WaitAwaiter::await_ready() const {
    // What the predicate reads is gone: suspend, and the wait ends the routine instead of calling it.
    if (!reads.Empty() && !reads.Alive()) return false;
    switch (kind) {
        case WaitKind::Until:
            return !predicate || predicate();
        case WaitKind::While:
            return !predicate || !predicate();
        // The other kinds suspend even if their condition already holds, which is why a wait of 0
        // s still lasts until the next frame.
        default:
            return false;
    }
}

bool detail::WaitAwaiter::await_suspend(Routine::Handle awaiting) {
    detail::Task* task = awaiting.promise().task;
    if (!task) return true;
    // Tested before EndAtNextWait, so a routine that waits for a request already made carries on
    // instead of being ended. Returning false resumes it without a suspension.
    if (kind == WaitKind::StopRequested && task->state->stopRequested) return false;
    if (task->stopRequests == StopRequests::EndAtNextWait && task->state->stopRequested) {
        task->killPending = true;  // ended here, once the running step returns
        return true;
    }
    task->state->scheduler->BeginWait(*task, *this);
    return true;
}

bool detail::StopRequestedQuery::await_suspend(Routine::Handle awaiting) noexcept {
    detail::Task* task = awaiting.promise().task;
    requested = task && task->state->stopRequested;
    // The answer is in the promise, which await_ready cannot reach, so it is read here and the
    // coroutine continues at once.
    return false;
}

// ---- RoutineScheduler ----

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, StopRequests stopRequests) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto task = std::make_unique<detail::Task>();
    task->order = nextOrder_++;
    task->owner = owner;
    task->stopRequests = stopRequests;
    task->root = task->leaf = handle;
    task->state = std::make_shared<detail::TaskState>();
    task->state->task = task.get();
    task->state->scheduler = this;
    handle.promise().task = task.get();
    detail::Task& raw = *task;
    // Copied before Resume, since the routine may already have ended when that returns; the handle
    // is then built without touching the task.
    auto state = task->state;
    // Listed before its first step runs, so a stop issued from within that step finds it. The
    // tasks are held by pointer, so `raw` stays valid when the vector grows.
    tasks_.push_back(std::move(task));
    Resume(raw);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<detail::TaskState>& state) {
    if (!state || !state->task) return;
    detail::Task& task = *state->task;
    state->stopped = true;
    // A frame cannot be destroyed while its code is on the stack. The flag makes Resume call
    // Finish once the coroutine has suspended.
    if (task.executing) {
        task.killPending = true;
    } else {
        Finish(task);
    }
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        detail::Task& task = *tasks_[i];
        if (task.owner == owner && task.state->task) Stop(task.state);
    }
    Compact();
}

namespace {

// Whether the routine runs in `a` (or `b`) at this moment: started by it, inside a coroutine tied to it, or
// waiting on a predicate that reads it.
bool Touches(const detail::Task& task, const void* a, const void* b) {
    // `b` is null when a component is matched, so without the first test a task with no owner
    // would match it.
    if (task.owner && (task.owner == a || task.owner == b)) return true;
    for (size_t i = 0; i < task.watchedCount; ++i) {
        if (task.watched[i] == a || task.watched[i] == b) return true;
    }
    // Walks outwards from the leaf to the root, so a tie of an outer coroutine counts while a
    // nested one is running.
    for (Routine::Handle h = task.leaf; h; h = h.promise().parent) {
        const detail::Ties& ties = h.promise().ties;
        if (ties.Has(a) || (b && ties.Has(b))) return true;
    }
    return false;
}

}  // namespace

void RoutineScheduler::StopAllMatching(const void* a, const void* b) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        detail::Task& task = *tasks_[i];
        if (task.state->task && Touches(task, a, b)) {
            // Tells routines awaiting this one, through ResumeReady, that they must stop as well.
            task.state->diedWithTie = true;
            Stop(task.state);
        }
    }
    Compact();
}

void RoutineScheduler::StopAllTouching(const Component* component) {
    StopAllMatching(component, nullptr);
}

void RoutineScheduler::StopAllTouching(const Object& object) {
    // A coroutine may be tied to the object or to its transform, which have different addresses,
    // so both are matched.
    StopAllMatching(&object, &object.GetTransform());
}

void RoutineScheduler::RequestStop(const std::shared_ptr<detail::TaskState>& state) {
    // Along the chain of handles being awaited: asking a caller to stop asks what it waits for.
    for (detail::TaskState* s = state.get(); s && s->task && !s->stopRequested;) {
        s->stopRequested = true;
        const detail::Task& task = *s->task;
        s = task.wait == detail::WaitKind::Handle && task.awaited ? task.awaited.get() : nullptr;
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->state->task) Stop(tasks_[i]->state);
    }
    Compact();
}

void RoutineScheduler::ResumeReady() {
    // Keeps Compact from erasing tasks while the loop holds indexes and references into the
    // vector.
    ++resumingDepth_;
    // Routines started during this pass are appended and skipped: their waits began this frame.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        detail::Task& task = *tasks_[i];
        if (!task.state->task || task.executing) continue;
        // Comes before the readiness test, so a request made during a wait ends the routine even
        // if the wait is over too.
        if (task.stopRequests == StopRequests::EndAtNextWait && task.state->stopRequested) {
            Stop(task.state);
            continue;
        }
        // Must precede IsReady, which takes any ended routine as a finished wait. If A, started
        // first, awaits B and B awaits C, the death of C stops B in one pass and A in the next.
        if (task.wait == detail::WaitKind::Handle && task.awaited && !task.awaited->task &&
            task.awaited->diedWithTie) {
            // As if it were awaiting a member coroutine of what died: stopped, not resumed.
            task.state->diedWithTie = true;
            Stop(task.state);
            continue;
        }
        if (WatchedGoing(task)) {
            // Queued for destruction: a Ref to it is empty already, so the predicate is not asked.
            task.state->diedWithTie = true;
            Stop(task.state);
            continue;
        }
        if (IsReady(task)) Resume(task);
    }
    --resumingDepth_;
    Compact();
}

bool RoutineScheduler::WatchedGoing(const detail::Task& task) {
    for (size_t i = 0; i < task.watchedCount; ++i) {
        if (task.watched[i]->IsDestroyed() || task.watched[i]->GetObject().IsDestroyed()) return true;
    }
    return false;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    // Ended tasks can linger until Compact, so the vector's size would count too many.
    for (const auto& t : tasks_) n += t->state->task != nullptr;
    return n;
}

size_t RoutineScheduler::RunningCountOwnedBy(const Component* owner) const {
    size_t n = 0;
    for (const auto& t : tasks_) n += t->state->task != nullptr && t->owner == owner;
    return n;
}

void RoutineScheduler::BeginWait(detail::Task& task, const detail::WaitAwaiter& wait) {
    task.wait = wait.kind;
    task.waitFrame = time_.frameCount;
    task.predicate = wait.predicate;
    task.watchedCount = 0;
    for (size_t i = 0; i < wait.reads.Count(); ++i) {
        const Component* read = wait.reads.IdAt(i) == Owners::GoneId
                                    ? nullptr
                                    : detail::ResolveComponent(wait.reads.World(), wait.reads.IdAt(i), false);
        if (!read) {
            // Reads something already gone: the routine ends here rather than call the predicate.
            task.killPending = true;
            task.watchedCount = 0;
            task.predicate = nullptr;
            break;
        }
        task.watched[task.watchedCount++] = read;
    }
    task.awaited.reset();
    // Stored as an absolute time: 1.5 s begun at 10.0 gives 11.5, and IsReady accepts 11.49999 or
    // later.
    if (wait.kind == detail::WaitKind::Seconds) task.until = time_.time + wait.seconds;
    if (wait.kind == detail::WaitKind::RealSeconds) task.until = time_.unscaledTime + wait.seconds;
}

void RoutineScheduler::BeginWaitOn(detail::Task& task, std::shared_ptr<detail::TaskState> awaited) {
    task.wait = detail::WaitKind::Handle;
    task.waitFrame = time_.frameCount;
    task.predicate = nullptr;
    task.watchedCount = 0;
    task.awaited = std::move(awaited);
    // A request made before this wait had no awaited routine to reach, so it is passed on now.
    if (task.state->stopRequested) RequestStop(task.awaited);
}

bool RoutineScheduler::IsReady(const detail::Task& task) const {
    // A wait begun in frame 10 is first tested in frame 11, whatever its kind.
    if (task.waitFrame >= time_.frameCount) return false;
    switch (task.wait) {
        case detail::WaitKind::Seconds:
            return time_.time >= task.until - Tolerance;
        case detail::WaitKind::RealSeconds:
            return time_.unscaledTime >= task.until - Tolerance;
        case detail::WaitKind::Frame:
            return true;
        case detail::WaitKind::Until:
            return task.predicate && task.predicate();
        case detail::WaitKind::While:
            return !task.predicate || !task.predicate();
        case detail::WaitKind::Handle:
            return !task.awaited || task.awaited->task == nullptr;
        case detail::WaitKind::StopRequested:
            return task.state->stopRequested;
        case detail::WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(detail::Task& task) {
    task.executing = true;
    // The old wait is cleared before resuming because the coroutine records its next one during
    // resume(); clearing afterwards would wipe that.
    task.wait = detail::WaitKind::None;
    task.predicate = nullptr;
    task.watchedCount = 0;
    task.awaited.reset();
    ++resumingDepth_;
    task.leaf.resume();
    --resumingDepth_;
    task.executing = false;
    if (task.finished || task.killPending) Finish(task);
}

void RoutineScheduler::Finish(detail::Task& task) {
    // An empty root means the task was already finished, so a second call does nothing.
    if (!task.root) return;
    Routine::Handle root = task.root;
    task.root = {};
    task.leaf = {};
    task.finished = true;
    task.predicate = nullptr;
    task.watchedCount = 0;
    task.awaited.reset();
    // Cleared before the frames go, so destructors of locals see the routine as ended and a Stop
    // through its handle does nothing.
    task.state->task = nullptr;
    // Destroying the root frame destroys the nested routines it is awaiting, innermost last-created first.
    root.destroy();
}

void RoutineScheduler::Compact() {
    if (resumingDepth_ > 0) return;
    // The remaining tasks keep their relative positions, which preserves the start order.
    std::erase_if(tasks_, [](const std::unique_ptr<detail::Task>& t) { return t->state->task == nullptr; });
}

}  // namespace quill::platform
