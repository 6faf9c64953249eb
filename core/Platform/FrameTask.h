#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace cardroom {

class FrameScheduler;
struct TaskState;

// A frame task: a lazy C++20 coroutine run by a device's FrameScheduler. It runs until it waits (see the
// awaitables in FrameScheduler.h) and continues on a later frame. Awaiting another FrameTask starts it and
// resumes the awaiting task at once, in the same frame, when it ends; its exception is rethrown there.
class [[nodiscard]] FrameTask {
public:
    struct promise_type {
        TaskState* state = nullptr;            // the root task this frame belongs to
        std::coroutine_handle<> continuation;  // the task awaiting this one, if any
        std::exception_ptr error;

        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() & noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    friend class FrameScheduler;
    explicit FrameTask(Handle h) : _handle(h) {}
    Handle Release() { return std::exchange(_handle, {}); }
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    Handle _handle;
};

}  // namespace cardroom
