/*
 * Runs coroutine tasks frame by frame. Each started task has one TaskState, whose leaf is the
 * innermost coroutine now suspended or running. A co_await on a wait records the condition there
 * through Register, and a later Tick phase finds it due and resumes the leaf. Finished or stopped
 * tasks lose their coroutine frame at once, or after suspending if they are running, but their
 * slot in _tasks stays until Compact runs at depth zero. TaskOwner reaches the scheduler only
 * while the shared alive flag is true.
 */
#include "Platform/FrameScheduler.h"
#include "Platform/Frames.h"

#include <algorithm>
#include <string>

#include "Platform/Clock.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"

namespace cardroom {

// Returning the awaiting coroutine's handle transfers control straight to it, so it goes on in the
// same phase without a trip through the scheduler. With no continuation this is the root: it is
// marked finished, and the no-op handle returns control to Resume, which then destroys it.
std::coroutine_handle<> FrameTask::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

// The child joins its parent's task and becomes the leaf, so a resume reaches the child and not
// the parent that is waiting for it.
std::coroutine_handle<> FrameTask::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    p.state = parent.promise().state;
    p.continuation = parent;
    if (p.state) p.state->leaf = child;
    return child;
}

// ---- TaskOwner

TaskOwner::TaskOwner()
    : _scheduler(&DeviceContext::Current().Scheduler()),
      _schedulerAlive(DeviceContext::Current().SchedulerAlive()) {}

TaskOwner::~TaskOwner() {
    StopTasks();
}

void TaskOwner::StartTask(FrameTask task) {
    // When the flag is false, the task is dropped unrun; its parameter destroys the coroutine
    // frame.
    if (*_schedulerAlive) _scheduler->Start(this, std::move(task));
}

void TaskOwner::StopTasks() {
    if (*_schedulerAlive) _scheduler->StopTasks(this);
}

std::size_t TaskOwner::RunningTasks() const {
    return *_schedulerAlive ? _scheduler->CountTasks(this) : 0;
}

// ---- FrameScheduler

FrameScheduler::FrameScheduler(const Clock& clock, double fixedDeltaTime)
    : _clock(clock), _fixedDeltaTime(fixedDeltaTime), _time(clock.Now()) {
    _tasks.reserve(64);
}

FrameScheduler::~FrameScheduler() {
    for (auto& task : _tasks)
        if (task->root) Destroy(*task);
}

void FrameScheduler::Start(const TaskOwner* owner, FrameTask task) {
    if (!task.Valid()) return;
    auto state = std::make_unique<TaskState>();
    state->owner = owner;
    // Ownership of the coroutine frame passes to the state here; from now on Destroy frees it.
    state->root = task.Release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    // This reference survives growth of _tasks, because the vector moves the unique_ptrs and not
    // the states. The raised depth keeps Compact from freeing the state during Resume.
    TaskState& started = *state;
    _tasks.push_back(std::move(state));
    ++_depth;
    Resume(started);
    --_depth;
    Compact();
}

void FrameScheduler::StopTasks(const TaskOwner* owner) {
    // Destroying a coroutine runs the destructors of its locals, which may call back into the
    // scheduler, so compaction is held off during the walk.
    ++_depth;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        TaskState& task = *_tasks[i];
        if (task.owner != owner || !task.root || task.stopped) continue;
        task.stopped = true;
        // A task that is running right now (it stopped its own owner) is destroyed once it suspends.
        if (!task.running) Destroy(task);
    }
    --_depth;
    Compact();
}

// A stopped task that is still running is no longer counted, nor is an empty slot awaiting
// compaction.
std::size_t FrameScheduler::CountTasks(const TaskOwner* owner) const {
    return static_cast<std::size_t>(std::count_if(_tasks.begin(), _tasks.end(), [owner](const auto& t) {
        return t->owner == owner && t->root && !t->stopped;
    }));
}

std::size_t FrameScheduler::TaskCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return t->root && !t->stopped; }));
}

void FrameScheduler::Tick() {
    const double now = _clock.Now();
    _deltaTime = now - _time;
    _time = now;
    ++_frame;
    ++_depth;
    // Time left over carries into the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01.
    _fixedAccumulator += _deltaTime;
    // A small tolerance keeps a frame of exactly one fixed step from losing that step to rounding.
    while (_fixedAccumulator >= _fixedDeltaTime - 1e-9) {
        _fixedAccumulator -= _fixedDeltaTime;
        ++_fixedSteps;
        RunPhase(WaitKind::FixedStep);
    }
    // None stands for the update phase here; IsDue then looks at the task's own wait kind.
    RunPhase(WaitKind::None);
    // While this is set, a new EndOfFrame wait is due next frame. Otherwise a task started in this
    // phase would be appended and resumed by the same walk.
    _inEndOfFrame = true;
    RunPhase(WaitKind::EndOfFrame);
    _inEndOfFrame = false;
    --_depth;
    Compact();
}

void FrameScheduler::Register(TaskState& task, const WaitAwaiter& wait) {
    task.wait = wait.kind;
    task.condition = wait.condition;
    task.conditionContext = wait.context;
    // Counted from the frame's time, not the clock: at frame time 10, a wait of 0.6 ends in the
    // first later update phase whose time is at least 10.6.
    task.deadline = _time + wait.seconds;
    switch (wait.kind) {
        case WaitKind::FixedStep:
            // For this kind readyFrame counts fixed steps, not frames: a wait begun during step 7
            // ends in step 8.
            task.readyFrame = _fixedSteps + 1;
            break;
        case WaitKind::EndOfFrame:
            task.readyFrame = _inEndOfFrame ? _frame + 1 : _frame;
            break;
        default:
            // Even a wait of zero seconds lasts until the next frame, and a task appended during
            // the update walk is not resumed again by it.
            task.readyFrame = _frame + 1;
            break;
    }
}

void FrameScheduler::WaitAwaiter::await_suspend(FrameTask::Handle h) const noexcept {
    TaskState* task = h.promise().state;
    task->leaf = h;
    scheduler->Register(*task, *this);
}

bool FrameScheduler::IsDue(const TaskState& task, WaitKind phase) const {
    if (!task.root || task.stopped || task.running) return false;
    switch (phase) {
        case WaitKind::FixedStep:
            return task.wait == WaitKind::FixedStep && task.readyFrame <= _fixedSteps;
        case WaitKind::EndOfFrame:
            return task.wait == WaitKind::EndOfFrame && task.readyFrame <= _frame;
        default:
            break;
    }
    if (task.readyFrame > _frame) return false;
    switch (task.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return _time >= task.deadline;
        case WaitKind::Until:
            // The context points into the waiting coroutine's frame, so the root check above must
            // come first.
            return task.condition(task.conditionContext);
        default:
            return false;
    }
}

void FrameScheduler::RunPhase(WaitKind phase) {
    // Indexes, not iterators: tasks started meanwhile are appended and must not invalidate the walk.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        TaskState& task = *_tasks[i];
        if (IsDue(task, phase)) Resume(task);
    }
}

void FrameScheduler::Resume(TaskState& task) {
    // Cleared before resuming, because the coroutine may register its next wait during the call.
    task.wait = WaitKind::None;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    AfterResume(task);
}

// Only the root's exception arrives here; a child's is rethrown in the task awaiting it. It must
// be logged before Destroy, since it lives in the coroutine's promise.
void FrameScheduler::AfterResume(TaskState& task) {
    if (task.finished && task.root && task.root.promise().error) {
        try {
            std::rethrow_exception(task.root.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Frame task failed: ") + e.what());
        } catch (...) {
            Log::Error("Frame task failed with an unknown error");
        }
    }
    if (task.finished || task.stopped) Destroy(task);
}

void FrameScheduler::Destroy(TaskState& task) {
    // The root is emptied before the frame is destroyed, so a nested StopTasks skips this task
    // instead of destroying it twice.
    auto root = std::exchange(task.root, {});
    task.finished = true;
    task.wait = WaitKind::None;
    _needsCompaction = true;
    if (root) root.destroy();
}

void FrameScheduler::Compact() {
    // Erasing during a walk would shift the indexes and free states still referenced further up
    // the call stack.
    if (_depth > 0 || !_needsCompaction) return;
    _needsCompaction = false;
    std::erase_if(_tasks, [](const auto& t) { return !t->root; });
}

}  // namespace cardroom

namespace cardroom {
FrameScheduler& CurrentScheduler() {
    return DeviceContext::Current().Scheduler();
}
}  // namespace cardroom
