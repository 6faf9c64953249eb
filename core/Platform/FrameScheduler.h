#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/FrameTask.h"

namespace cardroom {

class Clock;
class FrameScheduler;

// Anything that owns frame tasks. Destroying the owner stops its tasks: they are destroyed and never resumed.
class TaskOwner {
public:
    TaskOwner();
    virtual ~TaskOwner();
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;

    // Starts a task owned by this object; it runs at once up to its first wait.
    void StartTask(FrameTask task);
    void StopTasks();
    std::size_t RunningTasks() const;

private:
    FrameScheduler* _scheduler;
    std::shared_ptr<bool> _schedulerAlive;
};

enum class WaitKind : std::uint8_t { None, Seconds, Until, NextFrame, EndOfFrame, FixedStep };

// One started task: its outermost coroutine frame and what its innermost awaiting frame waits for.
struct TaskState {
    FrameTask::Handle root;
    std::coroutine_handle<> leaf;
    const TaskOwner* owner = nullptr;
    WaitKind wait = WaitKind::None;
    std::uint64_t readyFrame = 0;  // the first frame (or fixed step) in which the wait may end
    double deadline = 0;
    bool (*condition)(const void*) = nullptr;
    const void* conditionContext = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Runs one device's frame tasks. Each Tick is one frame:
//   1. every fixed-rate step that fits into the time since the last frame resumes the tasks that awaited
//      FixedStep() before that step;
//   2. the update phase resumes, in start order, the tasks whose WaitSeconds elapsed, whose WaitUntil
//      condition holds, and those that awaited NextFrame() in an earlier frame;
//   3. the end-of-frame phase resumes the tasks that awaited EndOfFrame(), also those that began to wait in
//      this same frame.
// Every wait suspends until a later phase, with one exception: WaitUntil whose condition already holds
// continues at once without yielding. A task awaiting another FrameTask continues in the same phase in which
// the awaited one ends. A task started while a frame runs runs at once up to its first wait.
class FrameScheduler {
public:
    explicit FrameScheduler(const Clock& clock, double fixedDeltaTime = 0.02);
    ~FrameScheduler();
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // Runs one frame at the clock's current time.
    void Tick();

    void Start(const TaskOwner* owner, FrameTask task);
    void StopTasks(const TaskOwner* owner);
    std::size_t CountTasks(const TaskOwner* owner) const;
    std::size_t TaskCount() const;

    // The time of the current frame, in seconds since the device started.
    double Time() const { return _time; }
    // The length of the last update step (the time between the last two frames).
    double DeltaTime() const { return _deltaTime; }
    double FixedDeltaTime() const { return _fixedDeltaTime; }
    std::uint64_t FrameCount() const { return _frame; }

    // Awaitables; use them only inside a FrameTask.
    struct WaitAwaiter {
        FrameScheduler* scheduler;
        WaitKind kind;
        double seconds = 0;
        bool (*condition)(const void*) = nullptr;
        const void* context = nullptr;
        bool await_ready() const noexcept { return false; }
        void await_suspend(FrameTask::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    template <class Predicate>
    struct UntilAwaiter {
        Predicate predicate;
        FrameScheduler* scheduler;
        static bool Check(const void* self) { return static_cast<const UntilAwaiter*>(self)->predicate(); }
        bool await_ready() const { return predicate(); }
        void await_suspend(FrameTask::Handle h) const noexcept {
            WaitAwaiter{scheduler, WaitKind::Until, 0, &Check, this}.await_suspend(h);
        }
        void await_resume() const noexcept {}
    };

    WaitAwaiter WaitSeconds(double seconds) { return {this, WaitKind::Seconds, seconds}; }
    WaitAwaiter NextFrame() { return {this, WaitKind::NextFrame}; }
    WaitAwaiter EndOfFrame() { return {this, WaitKind::EndOfFrame}; }
    WaitAwaiter FixedStep() { return {this, WaitKind::FixedStep}; }
    // Waits until the predicate holds; it is tested once now and then once in every update phase. It is
    // kept inside the waiting coroutine's frame, so waiting allocates nothing.
    template <class Predicate>
    UntilAwaiter<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate) {
        return {std::forward<Predicate>(predicate), this};
    }

private:
    friend struct FrameTask::promise_type::FinalAwaiter;

    void Register(TaskState& task, const WaitAwaiter& wait);
    void Resume(TaskState& task);
    void AfterResume(TaskState& task);
    void Destroy(TaskState& task);
    void RunFixedStep();
    void RunPhase(WaitKind phase);
    bool IsDue(const TaskState& task, WaitKind phase) const;
    void Compact();

    const Clock& _clock;
    double _fixedDeltaTime;
    double _time = 0;
    double _deltaTime = 0;
    double _fixedAccumulator = 0;
    std::uint64_t _frame = 0;
    std::uint64_t _fixedSteps = 0;
    std::vector<std::unique_ptr<TaskState>> _tasks;
    int _depth = 0;  // nested Tick/Start calls that iterate _tasks; compaction waits for zero
    bool _needsCompaction = false;
    bool _inEndOfFrame = false;
};

}  // namespace cardroom
